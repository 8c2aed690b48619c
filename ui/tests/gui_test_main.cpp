// GoogleTest main for every GUI test: one QApplication, in Spanish as the program runs.
#include "ui/toolkit/application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    installSpanishTranslation(app);
    return RUN_ALL_TESTS();
}
