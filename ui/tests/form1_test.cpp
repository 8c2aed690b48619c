// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/twips.h"
#include "form1_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cstdlib>
#include <ostream>

namespace {

using Window = Form1Test;

TEST_F(Window, StateAtStart) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zarvento :: Ulbera"));
    EXPECT_EQ(text1->exactText(), QString());
    EXPECT_TRUE(text1->isEnabled());
    EXPECT_FALSE(text1->isReadOnly());
    // The window's own focusWidget() names the child that would take the keys even while the
    // window is inactive, so no activation is needed first.
    EXPECT_EQ(window.focusWidget(), text1);
    EXPECT_EQ(list1->model()->rowCount(), 0);
    EXPECT_EQ(list2->model()->rowCount(), 0);
    EXPECT_TRUE(picture1->isHidden());
    EXPECT_FALSE(picture1->pixmap().isNull());
    EXPECT_EQ(picture1->pixmap().size(), QSize(96, 65));
    for (const char *name : {"codificar", "decodificar", "cerrar", "visible", "invisible"}) {
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    }
}

TEST_F(Window, DesignedClientAreaAndListsInPlace) {
    // The pixel numbers below hold only at 96 DPI, where 15 twips make a pixel; at another
    // resolution the test stops here.
    ASSERT_EQ(window.logicalDpiX(), 96);
    ASSERT_EQ(window.logicalDpiY(), 96);
    EXPECT_EQ(window.centralWidget()->size(), QSize(673, 426));
    EXPECT_EQ(window.centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(196, 175));
    EXPECT_EQ(list1->geometry(), QRect(32, 216, 81, 94));
    EXPECT_EQ(list2->geometry(), QRect(128, 216, 81, 94));
    EXPECT_EQ(picture1->size(), QSize(97, 65));
}

TEST_F(Window, StackingAndTabOrder) {
    // Later siblings are drawn above earlier ones.
    const QObjectList children = window.centralWidget()->children();
    // Qt keeps sibling widgets in their parent's child list from bottom to top, so a lower index
    // means drawn further below.
    const auto place = [&](QObject *child) { return children.indexOf(child); };
    EXPECT_LT(place(list1), place(list2));
    EXPECT_LT(place(list2), place(text1));
    EXPECT_LT(place(text1), place(picture1));
    QList<QWidget *> order;
    // The focus chain is a ring that also passes through other widgets, so the walk skips those
    // and ends by count, never by a null pointer.
    for (QWidget *w = text1; order.size() < 4; w = w->nextInFocusChain()) {
        if (w == text1 || w == list1 || w == list2 || w == picture1) {
            order << w;
        }
    }
    EXPECT_EQ(order, (QList<QWidget *>{text1, list1, list2, picture1}));
}

// How a drawing of text splits into the background, the ink and the antialiased edges between
// them; any other colour is foreign.
struct InkCount {
    int background = 0;
    int ink = 0;
    int edge = 0;
    int foreign = 0;
};

// Sorts each pixel by its place on the straight line between the two colours. From black to green
// (0, 255, 0), a pixel (0, 128, 0) lies 0.50 along and counts as edge; (10, 128, 0) lies as far
// along, but its red is 10 off, more than the 2 allowed, and counts as foreign.
InkCount countInk(const QImage &image, const QColor &background, const QColor &ink) {
    const int from[] = {background.red(), background.green(), background.blue()};
    const int to[] = {ink.red(), ink.green(), ink.blue()};
    // The channel that differs most between the two gives how far a pixel is from the background
    // to the ink; the others must lie as far along, within rounding.
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
        if (std::abs(to[c] - from[c]) > std::abs(to[widest] - from[widest])) {
            widest = c;
        }
    }
    InkCount count;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int at[] = {pixel.red(), pixel.green(), pixel.blue()};
            if (pixel == background) {
                ++count.background;
                continue;
            }
            if (pixel == ink) {
                ++count.ink;
                continue;
            }
            // With equal colours there is no line to measure along; 0.0 avoids dividing by zero
            // and makes any other pixel foreign.
            const double along =
                to[widest] == from[widest]
                    ? 0.0
                    : static_cast<double>(at[widest] - from[widest]) / (to[widest] - from[widest]);
            // The ends are left out: exact background and ink are already counted, so a pixel at
            // or beyond either end is no blend.
            bool blend = along > 0.0 && along < 1.0;
            for (int c = 0; c < 3; ++c) {
                blend = blend && std::abs(at[c] - (from[c] + along * (to[c] - from[c]))) <= 2.0;
            }
            ++(blend ? count.edge : count.foreign);
        }
    }
    return count;
}

// Whether a font is drawn in the family the system draws Courier New in: itself, or the
// metric-compatible stand-in that fontconfig gives for it.
bool isCourierNew(const QFontInfo &font) {
    // QFontInfo gives the family really used, where QFont gives only the one asked for.
    const QString courierNew = QFontInfo(QFont(QStringLiteral("Courier New"))).family();
    // Matching alone is not enough: if the system fell back to some unrelated family for both
    // fonts, they would be equal and still be refused here.
    return font.family() == courierNew && (courierNew == QStringLiteral("Courier New") ||
                                           courierNew == QStringLiteral("Liberation Mono"));
}

TEST_F(Window, Text1ShowsGreenTextOnTheMenuTextColourInCourierNewAndWrapsLongLines) {
    const QColor menuText = QApplication::palette("QMenu").color(QPalette::WindowText);
    const QColor green(0, 255, 0);
    // With equal colours each text pixel would count as background and the ink checks below would
    // mean nothing.
    ASSERT_NE(menuText, green);

    // Only the vertical scroll bar, there even with nothing to scroll.
    EXPECT_TRUE(text1->verticalScrollBar()->isVisible());
    EXPECT_FALSE(text1->horizontalScrollBar()->isVisible());

    QString line;
    for (int word = 0; word < 20; ++word) {
        // Twenty times 11 characters give 220, meant to be wider than the area.
        line += QStringLiteral("HOLA MUNDO ");
    }
    text1->setFocus();
    QTest::keyClicks(text1, line);
    // Wrapping must put no line breaks into the text itself.
    ASSERT_EQ(text1->exactText(), line);

    const QFontInfo font(text1->font());
    EXPECT_TRUE(isCourierNew(font)) << font.family().toStdString();
    EXPECT_TRUE(font.fixedPitch());
    // At 96 DPI, 9.75 points are 13 pixels.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
    EXPECT_FALSE(font.bold());
    EXPECT_EQ(font.weight(), QFont::Normal);

    // The one line is laid out on several, none wider than the area.
    int lines = 0;
    for (QTextBlock block = text1->document()->firstBlock(); block.isValid();
         block = block.next()) {
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            EXPECT_LE(block.layout()->lineAt(i).naturalTextWidth(), text1->viewport()->width());
        }
        lines += block.layout()->lineCount();
    }
    EXPECT_EQ(text1->document()->blockCount(), 1);
    // One block on several lines shows that the breaks come from the layout and not from the text.
    EXPECT_GT(lines, text1->document()->blockCount());
    EXPECT_TRUE(text1->verticalScrollBar()->isVisible());
    EXPECT_FALSE(text1->horizontalScrollBar()->isVisible());

    // The text cursor is drawn in colours of its own.
    text1->clearFocus();
    const InkCount typed = countInk(text1->viewport()->grab().toImage(), menuText, green);
    // A blank viewport would have no foreign pixels either, so some ink must be present, on more
    // background than ink.
    EXPECT_GT(typed.ink, 0);
    EXPECT_GT(typed.background, typed.ink);
    EXPECT_EQ(typed.foreign, 0) << typed.ink << " ink, " << typed.edge << " edge";

    // Disabled, as in the help view, the text keeps its colours.
    action("visible")->trigger();
    // The grab below proves something about the disabled colours only if the area really is
    // disabled.
    ASSERT_FALSE(text1->isEnabled());
    const InkCount help = countInk(text1->viewport()->grab().toImage(), menuText, green);
    EXPECT_GT(help.ink, 0);
    EXPECT_GT(help.background, help.ink);
    EXPECT_EQ(help.foreign, 0) << help.ink << " ink, " << help.edge << " edge";
    // Back to the work view, since a disabled area would not take the typing below.
    action("invisible")->trigger();

    // Even a line that is not wrapped brings no horizontal scroll bar.
    text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QTest::keyClicks(text1, line);
    QApplication::processEvents();
    // A maximum above 0 means there is something to scroll sideways, so the bar stays hidden by
    // policy and not for want of need.
    EXPECT_GT(text1->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(text1->horizontalScrollBar()->isVisible());

    for (QListView *list : {list1, list2}) {
        const QFontInfo listFont(list->font());
        EXPECT_TRUE(isCourierNew(listFont)) << listFont.family().toStdString();
        EXPECT_TRUE(listFont.fixedPitch());
        EXPECT_DOUBLE_EQ(listFont.pointSizeF(), 12.0);
    }
}

TEST_F(Window, MenusWithTheirTitlesAndItemsInOrder) {
    QStringList titles;
    for (QAction *a : window.menuBar()->actions()) {
        titles << a->text();
    }
    // The ampersands mark the letters that open the menus from the keyboard, Alt+A and Alt+Y.
    EXPECT_EQ(titles, (QStringList{"&Archivo", "A&yuda"}));
    const auto items = [&](const char *menu) {
        QStringList texts;
        for (QAction *a : window.findChild<QMenu *>(QString::fromLatin1(menu))->actions()) {
            // A separator is written as a dash, so its place is checked along with the order of
            // the items.
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
            EXPECT_TRUE(a->isEnabled());
        }
        return texts;
    };
    EXPECT_EQ(items("archivo"), (QStringList{"Codificar", "Decodificar", "-", "Cerrar"}));
    EXPECT_EQ(items("ayuda"), (QStringList{"Ver Ayuda", "Ocultar Ayuda"}));
    EXPECT_TRUE(action("espacio2")->isSeparator());
}

TEST_F(Window, ContextMenuInSpanish) {
    // The caller owns the menu that createStandardContextMenu() returns.
    std::unique_ptr<QMenu> menu(text1->createStandardContextMenu());
    QStringList texts;
    for (QAction *a : menu->actions()) {
        // Leaves the bare caption: a text such as "&Deshacer", a tab and "Ctrl+Z" becomes
        // "Deshacer".
        texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    // Only the presence of these entries is checked; the menu may hold others, in any order. The
    // captions are Spanish because the test main installs the translation.
    for (const char *expected : {"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << texts.join('|').toStdString();
    }
}

struct SizeCase {
    const char *name;
    QSize window; // the window's outer size in pixels, its frame included
    QSize text1;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// bytes.
void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

class Layout : public Form1Test, public testing::WithParamInterface<SizeCase> {};

TEST_P(Layout, Text1FollowsTheOuterSizeAndThePictureGoesBackToItsPlace) {
    // Taken before the resize, since the lists must keep both place and size through it.
    const QRect lists[] = {list1->geometry(), list2->geometry()};
    // resize() takes the size without the frame, while the rows give it with the frame, so the
    // difference is measured here and subtracted.
    const QSize frame = window.frameGeometry().size() - window.size();
    window.resize(GetParam().window - frame);
    QApplication::processEvents();
    // If the window did not get the size asked for, the expected sizes below would not apply.
    ASSERT_EQ(window.frameGeometry().size(), GetParam().window);
    EXPECT_EQ(text1->pos(), QPoint(0, 0));
    // The outer size less 8 and 53.33 pixels, rounded and never below 0: 1000 x 700 leaves 992 and
    // 646.67, so 647; a height of 40 would leave -13.33 and gives 0.
    EXPECT_EQ(text1->size(), GetParam().text1);
    EXPECT_EQ(picture1->pos(), QPoint(2, 1));
    EXPECT_EQ(list1->geometry(), lists[0]);
    EXPECT_EQ(list2->geometry(), lists[1]);
}

// 120 twips are 8 pixels and 800 twips 53.33 at 96 DPI.
INSTANTIATE_TEST_SUITE_P(Sizes, Layout,
                         testing::Values(SizeCase{"enlarged", {1000, 700}, {992, 647}},
                                         SizeCase{"shrunk", {300, 200}, {292, 147}},
                                         SizeCase{"smaller_than_the_margins", {100, 40}, {92, 0}}),
                         cipher::test_support::RowName());

} // namespace
