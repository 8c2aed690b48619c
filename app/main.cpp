// SPDX-License-Identifier: GPL-3.0-or-later
#include "allocator/allocator.h"
#include "application/application.h"
#include "ui/form1.h"

// Sets up the allocator first, creates the application before its window, and returns the event
// loop's exit code.
int main(int argc, char *argv[]) {
    allocator::keepFreedMemoryForTheNextCommand();
    auto app = createApplication(argc, argv);
    Form1 window;
    window.show();
    return app->exec();
}
