// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style is the one the application would have had, whose menu and tool bars'
// extension button icons are read only once asked for: asked for, each is the base style's own, at
// every size and scale, and so is every other standard icon.
#include "cipher_test_support/printers.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QStyle *baseStyle() {
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    return proxy != nullptr ? proxy->baseStyle() : nullptr;
}

// The same pictures at the sizes and scales a bar's button asks for.
void expectSameIcon(const QIcon &icon, const QIcon &expected) {
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
    for (const int size : {16, 24, 32}) {
        EXPECT_EQ(icon.actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)))
            << size << " px";
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(size, size), scale);
            const QPixmap expectedPixmap = expected.pixmap(QSize(size, size), scale);
            EXPECT_EQ(pixmap.devicePixelRatio(), expectedPixmap.devicePixelRatio())
                << size << " px at scale " << scale;
            EXPECT_EQ(pixmap.toImage(), expectedPixmap.toImage())
                << size << " px at scale " << scale;
        }
    }
}

TEST(ApplicationStyle, IsTheStyleTheApplicationWouldHaveHad) {
    // ULBERA_EXPECTED_STYLE: Fusion, Qt's own without a desktop, or the one QT_STYLE_OVERRIDE
    // names where the test sets it.
    QStyle *base = baseStyle();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->name().toLower(), qEnvironmentVariable("ULBERA_EXPECTED_STYLE").toLower());
}

struct IconCase {
    const char *name;
    QStyle::StandardPixmap which;
};
void PrintTo(const IconCase &row, std::ostream *out) {
    *out << row.name;
}

class StandardIcon : public testing::TestWithParam<IconCase> {};

TEST_P(StandardIcon, IsTheBaseStylesOwn) {
    QStyle *base = baseStyle();
    ASSERT_NE(base, nullptr);
    const QIcon expected = base->standardIcon(GetParam().which);
    ASSERT_FALSE(expected.isNull());
    expectSameIcon(QApplication::style()->standardIcon(GetParam().which), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, StandardIcon,
    testing::Values(IconCase{"horizontal_extension", QStyle::SP_ToolBarHorizontalExtensionButton},
                    IconCase{"vertical_extension", QStyle::SP_ToolBarVerticalExtensionButton},
                    IconCase{"not_deferred_critical", QStyle::SP_MessageBoxCritical}),
    cipher::test_support::RowName());

TEST(MenuBarExtension, ShowsTheBaseStylesIcon) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Archivo"));
    const QList<QToolButton *> buttons = window.menuBar()->findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 1);
    QStyle *base = baseStyle();
    ASSERT_NE(base, nullptr);
    expectSameIcon(buttons.front()->icon(),
                   base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
}

} // namespace
