// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as main runs it, up to the window's first paint (first_paint.h): what
// ui_bench times against start_bare.
#include "allocator/allocator.h"
#include "application/application.h"
#include "first_paint.h"
#include "ui/form1.h"

int main(int argc, char *argv[]) {
    allocator::keepFreedMemoryForTheNextCommand();
    auto app = createApplication(argc, argv);
    Form1 window;
    first_paint::reportOn(window);
    window.show();
    return app->exec();
}
