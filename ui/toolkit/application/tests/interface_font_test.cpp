// SPDX-License-Identifier: GPL-3.0-or-later
// The interface font on a machine whose only fonts are those the package depends on: run with
// FONTCONFIG_FILE naming tests/dependency_fonts.conf.
#include "application/interface_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// The fonts are changed once for the whole process before the first test, so a test that sets
// another application font must put the earlier one back.
class InterfaceFont : public testing::Test {
protected:
    static void SetUpTestSuite() { keepInterfaceFontProportional(); }
};

TEST_F(InterfaceFont, OnlyThePackagesFontsAreOffered) {
    const QStringList families = QFontDatabase::families();
    // An empty list would let the loop below pass without checking a family.
    ASSERT_FALSE(families.isEmpty());
    // Besides fontconfig's generic names, which Qt lists as families of their own.
    const QStringList generic{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                              QStringLiteral("Monospace")};
    for (const QString &family : families) {
        EXPECT_TRUE(family.startsWith(QStringLiteral("Liberation ")) || generic.contains(family))
            << family.toStdString();
    }
}

TEST_F(InterfaceFont, MenusAndDialogsAreDrawnInAProportionalFont) {
    QMenuBar bar;
    QMenu menu;
    QMessageBox box;
    // Each of these classes can have a font of its own, which is replaced separately, so the
    // application's font is checked apart from them.
    for (const QWidget *widget :
         {static_cast<const QWidget *>(&bar), static_cast<const QWidget *>(&menu),
          static_cast<const QWidget *>(&box)}) {
        const QFontInfo resolved(widget->font());
        EXPECT_FALSE(resolved.fixedPitch())
            << widget->metaObject()->className() << ": " << resolved.family().toStdString();
    }
    EXPECT_FALSE(QFontInfo(QApplication::font()).fixedPitch())
        << QFontInfo(QApplication::font()).family().toStdString();
}

TEST_F(InterfaceFont, AFixedPitchFamilyChosenByNameIsKept) {
    const QFont chosen = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    // The family resolves to itself, so the call leaves it alone although it is of fixed pitch.
    keepInterfaceFontProportional();
    const QFontInfo resolved(QApplication::font());
    // Restored before the expectation, from values already read, so later tests start from the
    // suite's font.
    QApplication::setFont(chosen);
    EXPECT_EQ(resolved.family(), QStringLiteral("Liberation Mono"));
}

TEST_F(InterfaceFont, AMissingFamilyGetsAProportionalStandIn) {
    const QFont chosen = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Cantarell"), 11));
    // Cantarell resolves to another family here; if that one is of fixed pitch, only the family
    // and style hint are replaced, so the 11 points stay.
    keepInterfaceFontProportional();
    const QFontInfo resolved(QApplication::font());
    const double points = QApplication::font().pointSizeF();
    QApplication::setFont(chosen);
    EXPECT_FALSE(resolved.fixedPitch()) << resolved.family().toStdString();
    EXPECT_EQ(points, 11);
}

// This font is never set on the application: the test checks how the request itself resolves,
// after the suite's replacement has run.
TEST_F(InterfaceFont, AskedForTypewriterFontsStayFixedPitch) {
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    const QFontInfo resolved(courier);
    EXPECT_TRUE(resolved.fixedPitch()) << resolved.family().toStdString();
}

} // namespace
