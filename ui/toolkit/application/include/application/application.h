// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the toolkit: the one way the program, its tests and its tools make their application.
#pragma once

#include <QApplication>

#include <memory>

// Creates the application with its name and Qt's own Spanish translation (dialog buttons,
// the text area's context menu). Where the toolkit's platform cannot start, it prints one line in
// Spanish instead of letting the toolkit abort, and ends the process with status 1: where there is
// no display, that there is none, with how to run the program under a virtual display; otherwise
// that the platform could not start, with the toolkit's own reason. argc must outlive the
// application, as for QApplication. It leaves nothing behind in any session: without a D-Bus
// session bus it starts none (the program then runs without one), and a runtime folder that the
// toolkit makes at start is removed.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv);
