// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/allocator.h"
#include "ui/form1.h"
#include "ui/toolkit/application.h"

int main(int argc, char *argv[]) {
    allocator::keepFreedMemoryForTheNextCommand();
    auto app = createApplication(argc, argv);
    Form1 window;
    window.show();
    return app->exec();
}
