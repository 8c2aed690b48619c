// SPDX-License-Identifier: GPL-3.0-or-later
// What undo keeps of replaced texts: exact texts back and forth, within the bound.
#include "ui/toolkit/exact_text_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Drives an ExactTextEdit through replacements, undo and redo, and compares its text with strings
// that stepText can rebuild from a step number. The parameterised test covers the step limit and
// the character budget with small figures, and the tests after it cover the default budget, limits
// lowered afterwards and the context menu. Key events go straight to the widget, so the tests do
// not depend on which window has the keyboard focus.
void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Texts of one length that differ in every step, with breaks of every kind.
QString stepText(int step, int length) {
    // For step 0 and length 10 the prefix takes 6 units and the letters g, h, i, j follow; step 1
    // starts its letters at h, so neighbouring texts differ after the prefix as well.
    QString text = QStringLiteral("%1:\r\n\r\n").arg(step);
    while (text.size() < length) {
        text += QChar(static_cast<char16_t>(u'a' + (text.size() + step) % 26));
    }
    // Cuts the prefix itself when length is shorter than it, so the result has exactly length
    // units.
    text.truncate(length);
    return text;
}

struct BoundCase {
    const char *name;
    DocumentHistory::Limits limits;
    int replacements;
    int length;
    int kept; // the documents undo still reaches
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const BoundCase &row, std::ostream *out) {
    *out << row.name;
}

class HistoryBound : public testing::TestWithParam<BoundCase> {
protected:
    HistoryBound() {
        edit.resize(300, 200);
        edit.show();
    }
    ExactTextEdit edit;
};

TEST_P(HistoryBound, KeepsTheNewestDocumentsWithinTheBoundAndStepsThroughThemExactly) {
    const BoundCase &row = GetParam();
    edit.setHistoryLimits(row.limits);
    // The starting text is step 0 and puts no document into the history: with four replacements
    // and room for ten, four are kept, texts 0 to 3.
    edit.setExactText(stepText(0, row.length));
    for (int step = 1; step <= row.replacements; ++step) {
        edit.replaceExactText(stepText(step, row.length));
        // The floor of 1 allows for the newest document, which is kept whatever the limits.
        ASSERT_LE(edit.history().keptDocuments(), std::max(1, row.limits.steps));
    }
    EXPECT_EQ(edit.history().keptDocuments(), row.kept);
    // A single kept document may exceed the budget, so the budget is checked only from two
    // upwards.
    if (row.kept > 1) {
        EXPECT_LE(edit.history().keptCharacters(), row.limits.characters);
    }

    // Back through exactly the kept documents, newest first, and no further.
    for (int step = row.replacements - 1; step >= row.replacements - row.kept; --step) {
        ASSERT_TRUE(edit.isUndoAvailable()) << step;
        sendKey(&edit, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(edit.exactText(), stepText(step, row.length)) << step;
    }
    EXPECT_FALSE(edit.isUndoAvailable());
    // One undo too many must leave the oldest reachable text in place. The count stays the same
    // too, since documents stepped back through are still held for redo.
    sendKey(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.exactText(), stepText(row.replacements - row.kept, row.length));
    EXPECT_EQ(edit.history().keptDocuments(), row.kept);

    // And forward again to the last text.
    for (int step = row.replacements - row.kept + 1; step <= row.replacements; ++step) {
        sendKey(&edit, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(edit.exactText(), stepText(step, row.length)) << step;
    }
    EXPECT_FALSE(edit.isRedoAvailable());
}

// At 101 characters a document, a budget of 250 holds two (202) but not three (303). A budget of
// 50 holds none, yet the newest stays.
INSTANTIATE_TEST_SUITE_P(
    Limits, HistoryBound,
    testing::Values(BoundCase{"StepLimitDropsTheOldest", {3, 1'000'000}, 7, 40, 3},
                    // Each document counts its 100 characters and the closing separator.
                    BoundCase{"CharacterBudgetDropsTheOldest", {10, 250}, 6, 100, 2},
                    BoundCase{"TheLastStepIsKeptWhateverItsSize", {10, 50}, 4, 100, 1},
                    BoundCase{"FewerStepsThanTheLimitAreAllKept", {10, 1'000'000}, 4, 30, 4},
                    BoundCase{"DefaultStepLimit", DocumentHistory::kDefaultLimits, 20, 10,
                              DocumentHistory::kDefaultLimits.steps}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(HistoryBoundDefault, KeepsAtMostItsCharacterBudget) {
    ExactTextEdit edit;
    const DocumentHistory::Limits limits = DocumentHistory::kDefaultLimits;
    // A little over a fifth of the budget, so that four fit and five do not.
    const int length = static_cast<int>(limits.characters / 5) + 10;
    for (int step = 0; step < 8; ++step) {
        edit.replaceExactText(stepText(step, length));
    }
    EXPECT_EQ(edit.history().keptDocuments(), 4);
    EXPECT_LE(edit.history().keptCharacters(), limits.characters);
}

// After five replacements the history holds the initial empty text and texts 1 to 4. Lowering the
// limit to 2 leaves 3 and 4, so two undos from text 5 end at 3.
TEST(HistoryLimits, LoweringThemDropsTheOldestAtOnce) {
    ExactTextEdit edit;
    for (int step = 1; step <= 5; ++step) {
        edit.replaceExactText(stepText(step, 20));
    }
    ASSERT_EQ(edit.history().keptDocuments(), 5);
    edit.setHistoryLimits({2, 1'000'000});
    EXPECT_EQ(edit.history().keptDocuments(), 2);
    edit.undo();
    edit.undo();
    EXPECT_EQ(edit.exactText(), stepText(3, 20));
}

// The standard menu's Deshacer and Rehacer step through kept documents too.
TEST(ContextMenu, UndoAndRedoReachKeptDocuments) {
    ExactTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setExactText(QStringLiteral("antes"));
    edit.replaceExactText(QStringLiteral("después"));

    const auto chooseFromMenu = [&](const char *objectName) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                edit.viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(edit.viewport(), &event);
        // The menu is looked up as soon as sendEvent returns, so this relies on it opening without
        // blocking.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // A failed ASSERT leaves only this lambda; the test body goes on to its own text
        // comparison.
        ASSERT_NE(menu, nullptr);
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // Matching by object name keeps the lookup independent of the translated labels.
            if (action->objectName() == QLatin1String(objectName)) {
                chosen = action;
            }
        }
        ASSERT_NE(chosen, nullptr) << objectName;
        EXPECT_TRUE(chosen->isEnabled()) << objectName;
        chosen->trigger();
        // Triggering the action directly does not close the popup, and the next call must find its
        // own menu as the active one.
        menu->close();
    };

    chooseFromMenu("edit-undo");
    EXPECT_EQ(edit.exactText(), QStringLiteral("antes"));
    chooseFromMenu("edit-redo");
    EXPECT_EQ(edit.exactText(), QStringLiteral("después"));
}

} // namespace
