// SPDX-License-Identifier: GPL-3.0-or-later
// What undo keeps of replaced texts: exact texts back and forth, within the bound.
#include "cipher_test_support/printers.h"
#include "text_area/exact_text_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <malloc.h>
#include <ostream>
#include <string>

namespace {

void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Texts of one length that differ in every step, with breaks of every kind.
QString stepText(int step, int length) {
    QString text = QStringLiteral("%1:\r\n\r\n").arg(step);
    while (text.size() < length) {
        text += QChar(static_cast<char16_t>(u'a' + (text.size() + step) % 26));
    }
    text.truncate(length);
    return text;
}

// What the history counts for a document of one of those texts.
qsizetype bytesOfStepText(int length) {
    QTextDocument probe;
    probe.setPlainText(stepText(1, length));
    return DocumentHistory::estimatedBytes(probe);
}

struct BoundCase {
    const char *name;
    int steps;                // negative: the default limits
    double budgetInDocuments; // the byte budget, in documents of these texts; 0 for none
    int replacements;
    int length;
    int kept; // the documents undo still reaches
};
void PrintTo(const BoundCase &row, std::ostream *out) {
    *out << row.name;
}

// The row's limits: the default ones, or its step limit and its byte budget.
DocumentHistory::Limits limitsOf(const BoundCase &row) {
    DocumentHistory::Limits limits = DocumentHistory::kDefaultLimits;
    if (row.steps >= 0) {
        limits.steps = row.steps;
        limits.bytes =
            row.budgetInDocuments > 0
                ? static_cast<qsizetype>(row.budgetInDocuments *
                                         static_cast<double>(bytesOfStepText(row.length)))
                : qsizetype(1) << 40;
    }
    return limits;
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
    const DocumentHistory::Limits limits = limitsOf(row);
    edit.setHistoryLimits(limits);
    edit.setExactText(stepText(0, row.length));
    for (int step = 1; step <= row.replacements; ++step) {
        edit.replaceExactText(stepText(step, row.length));
        ASSERT_LE(edit.history().keptDocuments(), std::max(1, limits.steps));
    }
    EXPECT_EQ(edit.history().keptDocuments(), row.kept);
    if (row.kept > 1) {
        EXPECT_LE(edit.history().keptBytes(), limits.bytes);
    }

    // Back through exactly the kept documents, newest first, and no further.
    for (int step = row.replacements - 1; step >= row.replacements - row.kept; --step) {
        ASSERT_TRUE(edit.isUndoAvailable()) << step;
        sendKey(&edit, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(edit.exactText(), stepText(step, row.length)) << step;
    }
    EXPECT_FALSE(edit.isUndoAvailable());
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

INSTANTIATE_TEST_SUITE_P(
    Limits, HistoryBound,
    testing::Values(BoundCase{"StepLimitDropsTheOldest", 3, 0, 7, 40, 3},
                    BoundCase{"ByteBudgetDropsTheOldest", 10, 2.5, 6, 100, 2},
                    BoundCase{"TheLastStepIsKeptWhateverItsSize", 10, 0.5, 4, 100, 1},
                    BoundCase{"FewerStepsThanTheLimitAreAllKept", 10, 0, 4, 30, 4},
                    // The README's figure: undo keeps at most 16 replaced texts.
                    BoundCase{"DefaultStepLimitIsSixteen", -1, 0, 20, 10, 16}),
    cipher::test_support::RowName());

// Making room before a replacement drops what the replacement would drop, and no more: after
// it, the step leaves the same documents, counted the same, as a plain replacement does.
TEST_P(HistoryBound, MakingRoomFirstDropsWhatTheStepWouldDrop) {
    const BoundCase &row = GetParam();
    const DocumentHistory::Limits limits = limitsOf(row);
    ExactTextEdit roomFirst;
    for (ExactTextEdit *area : {&edit, &roomFirst}) {
        area->setHistoryLimits(limits);
        area->setExactText(stepText(0, row.length));
    }
    for (int step = 1; step <= row.replacements; ++step) {
        edit.replaceExactText(stepText(step, row.length));
        roomFirst.makeRoomForReplacement();
        // The step adds the document it replaces, as the most recent one.
        ASSERT_EQ(roomFirst.history().keptDocuments() + 1, edit.history().keptDocuments()) << step;
        roomFirst.replaceExactText(stepText(step, row.length));
        ASSERT_EQ(roomFirst.history().keptDocuments(), edit.history().keptDocuments()) << step;
        ASSERT_EQ(roomFirst.history().keptBytes(), edit.history().keptBytes()) << step;
    }
    // Room made after undo drops the documents ahead, as the step does.
    roomFirst.undo();
    ASSERT_TRUE(roomFirst.isRedoAvailable());
    roomFirst.makeRoomForReplacement();
    EXPECT_FALSE(roomFirst.isRedoAvailable());
}

// The README's figure: undo keeps at most 64 MiB of replaced texts, whatever the code's default
// says.
TEST(HistoryBoundDefault, KeepsAtMost64MiB) {
    ExactTextEdit edit;
    const DocumentHistory::Limits limits{16, qsizetype(64) << 20};
    // Texts of which four and a half fill the budget: four fit and five do not.
    const qsizetype perCharacter = (bytesOfStepText(2000) - bytesOfStepText(1000)) / 1000;
    const qsizetype fixed = bytesOfStepText(1000) - 1000 * perCharacter;
    const auto length =
        static_cast<int>((static_cast<double>(limits.bytes) / 4.5 - static_cast<double>(fixed)) /
                         static_cast<double>(perCharacter));
    for (int step = 0; step < 8; ++step) {
        edit.replaceExactText(stepText(step, length));
    }
    EXPECT_EQ(edit.history().keptDocuments(), 4);
    EXPECT_LE(edit.history().keptBytes(), limits.bytes);
}

// Whether the heap is the sanitizer's, whose allocator does not report to mallinfo2.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerHeap = true;
#else
constexpr bool kSanitizerHeap = false;
#endif

// What the program's allocations hold on the heap, whatever the allocator keeps around them.
qsizetype heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qsizetype>(info.uordblks + info.hblkhd);
}

// A round of work on a large text: paste it, select all, delete, type a letter, then a step that
// replaces the whole text. The document it leaves shows one letter, and its own history holds
// the whole pasted text, which undo brings back.
void pasteDeleteTypeAndReplace(ExactTextEdit &edit, int round) {
    sendKey(&edit, Qt::Key_V, Qt::ControlModifier);
    sendKey(&edit, Qt::Key_A, Qt::ControlModifier);
    sendKey(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_X);
    edit.replaceExactText(QStringLiteral("paso %1").arg(round));
}

// A shown area, a large text on the clipboard and undo's bound lowered to 12 MiB, with the heap
// measured from an empty area on which a short paste has set up what Qt sets up once.
class HistoryBoundInMemory : public testing::Test {
protected:
    void SetUp() override {
        if (kSanitizerHeap) {
            GTEST_SKIP() << "the sanitizer's allocator does not report to mallinfo2";
        }
        edit.resize(300, 200);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        while (pasted.size() < 200'000) {
            pasted +=
                QStringLiteral("%1 abcdefghijklmnopqrstuvwxyz áéíóú ABCDEFGHIJKLMNOPQRSTUVW\r\n")
                    .arg(pasted.size(), 7);
        }
        QApplication::clipboard()->setText(QStringLiteral("ab\r\ncd"));
        pasteDeleteTypeAndReplace(edit, 0);
        QApplication::clipboard()->setText(pasted);
        edit.setHistoryLimits(limits);
        edit.setExactText(QString());
        QApplication::processEvents();
        start = heapInUse();
    }

    // What the heap grew by since the start.
    qsizetype grown() const { return heapInUse() - start; }

    ExactTextEdit edit;
    QString pasted;
    const DocumentHistory::Limits limits{16, qsizetype(12) << 20};
    // The shown document, the layouts of its painted lines and what Qt allocates on the way.
    const qsizetype slack = qsizetype(3) << 20;
    qsizetype start = 0;
};

// What a kept document holds counts against the bound, its own history included.
TEST_F(HistoryBoundInMemory, HoldsForDocumentsWhoseHistoryHoldsLargeTexts) {
    for (int round = 1; round <= 16; ++round) {
        pasteDeleteTypeAndReplace(edit, round);
        QApplication::processEvents();
        ASSERT_LE(grown(), limits.bytes + slack)
            << "round " << round << ", " << edit.history().keptDocuments() << " kept documents";
    }
    // The bound keeps more than the last document, and the last one comes back with its
    // history: its letter, then the empty text, then the pasted one before the text the round
    // began with.
    EXPECT_GE(edit.history().keptDocuments(), 2);
    for (const QString &text :
         {QStringLiteral("x"), QString(), pasted + QStringLiteral("paso 15")}) {
        sendKey(&edit, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(edit.exactText() == text) << edit.exactText().size() << " characters";
    }
}

// The shown text's own history counts against the same bound: rounds of pasting a large text and
// deleting it, with no step between them, do not grow memory without limit, and undo still goes
// back through them, one edit at a time.
TEST_F(HistoryBoundInMemory, HoldsForTheShownTextsOwnHistory) {
    for (int round = 1; round <= 40; ++round) {
        sendKey(&edit, Qt::Key_V, Qt::ControlModifier);
        sendKey(&edit, Qt::Key_A, Qt::ControlModifier);
        sendKey(&edit, Qt::Key_Delete);
        QApplication::processEvents();
        // The shown document may hold the bound and one round more before it is kept.
        ASSERT_LE(grown(), 2 * limits.bytes + slack)
            << "round " << round << ", " << edit.history().keptDocuments() << " kept documents";
    }
    ASSERT_GE(edit.history().keptDocuments(), 1);
    // Undo brings the rounds back in turn, the deletion then the paste of each, across the
    // document the bound kept, with no step that changes nothing; then redo goes forward again.
    // (The paste that would take the shown history past the bound fills a fresh document, the
    // one before kept as it stood: either way undo goes back across a kept document.)
    const QTextDocument *shown = edit.document();
    bool crossed = false;
    int steps = 0;
    while (edit.isUndoAvailable()) {
        sendKey(&edit, Qt::Key_Z, Qt::ControlModifier);
        ++steps;
        crossed = crossed || edit.document() != shown;
        ASSERT_TRUE(edit.exactText() == (steps % 2 == 1 ? pasted : QString())) << "step " << steps;
    }
    EXPECT_TRUE(crossed) << "undo went back across the document the bound kept";
    EXPECT_GT(steps, 2);
    for (int step = steps - 1; step >= 0; --step) {
        sendKey(&edit, Qt::Key_Y, Qt::ControlModifier);
        ASSERT_TRUE(edit.exactText() == (step % 2 == 1 ? pasted : QString())) << "redo " << step;
    }
    EXPECT_FALSE(edit.isRedoAvailable());
}

int documentsKeptWhole(const ExactTextEdit &edit) {
    int whole = 0;
    edit.history().forEachDocument([&](const QTextDocument &) { ++whole; });
    return whole;
}

// A shown area, as the window's is.
class KeptAsText : public testing::Test {
protected:
    void SetUp() override {
        edit.resize(300, 200);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }

    ExactTextEdit edit;
};

// A replaced document with no history of its own is kept as its text alone, and comes back
// exactly, with its cursor and selection, as does one kept whole with the typing in it.
TEST_F(KeptAsText, DocumentsWithoutAHistoryOfTheirOwnKeepTheirTextAlone) {
    const QString filled = QStringLiteral("uno\r\ndos\rtres\n\U0001F600");
    edit.setExactText(filled);
    QTextCursor selection(edit.document());
    selection.setPosition(2);
    selection.setPosition(6, QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
    edit.replaceExactText(QStringLiteral("cuatro"));
    EXPECT_EQ(edit.history().keptDocuments(), 1);
    EXPECT_EQ(documentsKeptWhole(edit), 0);

    // Typed into, the next one keeps its document and its history.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_X);
    edit.replaceExactText(QStringLiteral("cinco"));
    EXPECT_EQ(edit.history().keptDocuments(), 2);
    EXPECT_EQ(documentsKeptWhole(edit), 1);

    edit.undo();
    EXPECT_EQ(edit.exactText(), QStringLiteral("cuatrox"));
    edit.undo();
    EXPECT_EQ(edit.exactText(), QStringLiteral("cuatro"));
    edit.undo();
    EXPECT_EQ(edit.exactText(), filled);
    EXPECT_EQ(edit.textCursor().anchor(), 2);
    EXPECT_EQ(edit.textCursor().position(), 6);
    EXPECT_FALSE(edit.isUndoAvailable());
    // Going back and forth keeps the texts alone again, and each comes back exactly.
    EXPECT_EQ(documentsKeptWhole(edit), 1);
    edit.redo();
    edit.redo();
    EXPECT_EQ(edit.exactText(), QStringLiteral("cuatrox"));
    edit.redo();
    EXPECT_EQ(edit.exactText(), QStringLiteral("cinco"));
    EXPECT_FALSE(edit.isRedoAvailable());
    edit.undo();
    edit.undo();
    edit.undo();
    EXPECT_EQ(edit.exactText(), filled);
}

// A paste in place of the whole text leaves the text known as it is and a step of its own to
// undo: the document a command then leaves is kept whole, with that step, and two undos go back
// past the command and then past the paste.
TEST_F(KeptAsText, AWholeTextPasteThenACommandUndoesBackPastThePaste) {
    const QString before = QStringLiteral("antes\r");
    const QString pasted = QStringLiteral("pegado\r\n\n");
    edit.setExactText(before);
    edit.selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    ASSERT_EQ(edit.exactText(), pasted);
    edit.replaceExactText(QStringLiteral("cifrado"));
    EXPECT_EQ(documentsKeptWhole(edit), 1);

    edit.undo();
    EXPECT_EQ(edit.exactText(), pasted);
    edit.undo();
    EXPECT_EQ(edit.exactText(), before);
    EXPECT_FALSE(edit.isUndoAvailable());
    QGuiApplication::clipboard()->clear();
}

TEST(HistoryLimits, LoweringThemDropsTheOldestAtOnce) {
    ExactTextEdit edit;
    for (int step = 1; step <= 5; ++step) {
        edit.replaceExactText(stepText(step, 20));
    }
    ASSERT_EQ(edit.history().keptDocuments(), 5);
    edit.setHistoryLimits({2, qsizetype(1) << 40});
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
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(objectName)) {
                chosen = action;
            }
        }
        ASSERT_NE(chosen, nullptr) << objectName;
        EXPECT_TRUE(chosen->isEnabled()) << objectName;
        chosen->trigger();
        menu->close();
    };

    chooseFromMenu("edit-undo");
    EXPECT_EQ(edit.exactText(), QStringLiteral("antes"));
    chooseFromMenu("edit-redo");
    EXPECT_EQ(edit.exactText(), QStringLiteral("después"));
}

// A replacement fills the shown document in two edits, split after its first character,
// break or surrogate pair; whatever the text starts with, it reads back whole, the cursor at
// the start with nothing selected, and undo gives the text before it.
struct StartCase {
    const char *name;
    std::u16string text;
};

std::ostream &operator<<(std::ostream &out, const StartCase &row) {
    return out << row.name;
}

class ReplacementStart : public testing::TestWithParam<StartCase> {};

TEST_P(ReplacementStart, ReadsBackWholeWithTheCursorAtTheStart) {
    const QString text = QString::fromStdU16String(GetParam().text);
    ExactTextEdit edit;
    edit.setExactText(QStringLiteral("antes\r\nde"));
    edit.replaceExactText(text);
    EXPECT_EQ(edit.exactText(), text);
    EXPECT_EQ(edit.textCursor().position(), 0);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    edit.undo();
    EXPECT_EQ(edit.exactText(), QStringLiteral("antes\r\nde"));
    edit.redo();
    EXPECT_EQ(edit.exactText(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplacementStart,
    testing::Values(StartCase{"Empty", u""}, StartCase{"OneCharacter", u"x"},
                    StartCase{"CrLfFirst", u"\r\nab\rc\n"},
                    StartCase{"LoneCrThenParagraphSeparator", u"\r\u2029a\n"},
                    StartCase{"LfThenLoneCr", u"\n\rb"},
                    StartCase{"SurrogatePairFirst", u"\U0001F600\r\nz\r"},
                    StartCase{"LoneHighSurrogateFirst", std::u16string{u'\xD83D', u'a', u'\r'}},
                    StartCase{"ShortFirstLineLongLast", u"ab\r\n" + std::u16string(5000, u'c')}),
    cipher::test_support::RowName());

} // namespace
