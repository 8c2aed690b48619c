// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps what is not on screen away from assistive technology.
//
// Qt puts every child widget on the accessibility bus, hidden or not: a hidden control is there
// with its contents (a hidden list with its items, each saying it is showing and focusable), and
// any program on the bus can read it, while no one sees it on screen.
//
// Once installed: a container of the plain QWidget class shows assistive technology only the
// children that are not hidden, so a hidden control and all it holds cannot be reached from the
// window; and a hidden control's reports (its model filled, its state changed) are not passed on,
// but for the one that says it has been hidden. Its object keeps its accessible name, role and
// contents for the program itself, and shows again on the bus once it is shown. The menu bar's
// menus stay, closed, as every toolkit offers them (a screen reader learns a menu's items from
// them); the widgets Qt's own controls are made of stay as Qt shows them.
#pragma once

class QApplication;

// Installs the rule for the application's lifetime; once only, before the other rules for
// assistive technology.
void keepHiddenWidgetsFromAssistiveTechnology(QApplication &app);
