// SPDX-License-Identifier: GPL-3.0-or-later
// A bare program's start up to its window's first paint (first_paint.h), the yardstick of the
// program's start in ui_bench: the toolkit alone, with the bare window of bare_window.h.
#include "bare_window.h"
#include "first_paint.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const std::unique_ptr<QMainWindow> window = bareWindow();
    first_paint::reportOn(*window);
    window->show();
    return app.exec();
}
