// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps what is not on screen away from assistive technology.
//
// Qt puts every child widget on the accessibility bus, hidden or not, contents and all. Once
// installed, a plain QWidget container shows assistive technology only its children that are not
// hidden, and a hidden control's reports are dropped, but the one that says it was hidden. The
// control keeps its name, role and contents for the program, and is on the bus again once shown.
// Left as Qt offers them: the menu bar's closed menus (a screen reader learns their items from
// them) and the widgets Qt's own controls are made of.
#pragma once

class QApplication;

// Installs the rule for the application's lifetime; once only, before the other rules for
// assistive technology.
void keepHiddenWidgetsFromAssistiveTechnology(QApplication &app);
