// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard goes: the focus through the help view, opened from the keyboard or by its
// commands, and the keys that undo and redo in the text area.
#include "form1_fixture.h"

#include <QApplication>
#include <QMenu>

#include <ostream>

namespace {

class FocusThroughHelp : public Form1Test {
protected:
    FocusThroughHelp() {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        text1->setFocus();
    }
};

TEST_F(FocusThroughHelp, HelpViewFocusesTheLogoAndTheWorkViewTheTextArea) {
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hola"));
    ASSERT_EQ(text1->exactText(), QStringLiteral("hola"));

    action("visible")->trigger();
    ASSERT_TRUE(picture1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), picture1);

    action("invisible")->trigger();
    ASSERT_FALSE(picture1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), text1);
    // The keys reach the text area at once: Ctrl+Z brings the message back, typing lands in it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), QStringLiteral("hola"));
    text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" a"));
    EXPECT_EQ(text1->exactText(), QStringLiteral("hola a"));
}

TEST_F(FocusThroughHelp, HelpViewTwiceKeepsTheFocusOffTheHiddenLists) {
    action("visible")->trigger();
    action("visible")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), picture1);
    action("invisible")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), text1);
}

TEST_F(FocusThroughHelp, TabInTheHelpViewPassesOverTheHiddenLists) {
    const Qt::FocusPolicy listPolicy = list1->focusPolicy();
    action("visible")->trigger();
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), picture1) << "Tab " << press + 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), picture1) << "Shift+Tab " << press + 1;
    }
    // The work view gives the lists back their place in the tab order.
    action("invisible")->trigger();
    EXPECT_EQ(list1->focusPolicy(), listPolicy);
    EXPECT_EQ(list2->focusPolicy(), listPolicy);
}

// In the work view the text area is the one control that takes the focus; without it, as when the
// window has just been activated with no control focused, Ocultar Ayuda gives it back.
TEST_F(FocusThroughHelp, OcultarAyudaInTheWorkViewTakesTheFocusBackFromNowhere) {
    text1->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    action("invisible")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), text1);
}

struct RedoKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
void PrintTo(const RedoKey &row, std::ostream *out) {
    *out << row.name;
}

class RedoKeys : public Form1Test, public testing::WithParamInterface<RedoKey> {};

TEST_P(RedoKeys, RedoWhatCtrlZUndid) {
    text1->setFocus();
    QTest::keyClicks(text1, QStringLiteral("uno"));
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::keyClicks(text1, QStringLiteral("dos"));
    const QString typed = QStringLiteral("uno\r\ndos");
    ASSERT_EQ(text1->exactText(), typed);

    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    const QString undone = text1->exactText();
    ASSERT_NE(undone, typed);
    QTest::keyClick(text1, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(text1->exactText(), typed);
    // Nothing left to redo: the key changes nothing more.
    QTest::keyClick(text1, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(text1->exactText(), typed);
}

TEST_P(RedoKeys, RedoesACommandsReplacementOfTheText) {
    text1->setExactText(QStringLiteral("mensaje"));
    text1->replaceExactText(QStringLiteral("cifrado\r\n"));
    text1->setFocus();
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(text1->exactText(), QStringLiteral("mensaje"));
    QTest::keyClick(text1, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(text1->exactText(), QStringLiteral("cifrado\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Keys, RedoKeys,
                         testing::Values(RedoKey{"ctrl_y", Qt::Key_Y, Qt::ControlModifier},
                                         RedoKey{"ctrl_shift_z", Qt::Key_Z,
                                                 Qt::ControlModifier | Qt::ShiftModifier}),
                         cipher::test_support::RowName());

using ContextMenu = Form1Test;

TEST_F(ContextMenu, RehacerRedoesWhatDeshacerUndid) {
    text1->setFocus();
    QTest::keyClicks(text1, QStringLiteral("texto"));
    std::unique_ptr<QMenu> menu(text1->createStandardContextMenu());
    const auto find = [&](const QString &caption) -> QAction * {
        for (QAction *a : menu->actions()) {
            if (a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == caption) {
                return a;
            }
        }
        return nullptr;
    };
    QAction *deshacer = find(QStringLiteral("Deshacer"));
    ASSERT_NE(deshacer, nullptr);
    deshacer->trigger();
    ASSERT_EQ(text1->exactText(), QString());
    // The menu shows what can be done now: a fresh one offers Rehacer.
    menu.reset(text1->createStandardContextMenu());
    QAction *rehacer = find(QStringLiteral("Rehacer"));
    ASSERT_NE(rehacer, nullptr);
    ASSERT_TRUE(rehacer->isEnabled());
    rehacer->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("texto"));
}

} // namespace
