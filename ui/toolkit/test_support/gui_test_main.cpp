// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest main for every GUI test: one QApplication, made as the program makes its own, so in
// Spanish and leaving no runtime folder behind.
#include "application/application.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // The offscreen platform's one screen is 800 x 600 by default, which the window's designed
    // place reaches past; the tests run on a screen of a usual desktop's size instead.
    QTemporaryFile screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280,
                          "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    auto app = createApplication(argc, argv);
    return RUN_ALL_TESTS();
}
