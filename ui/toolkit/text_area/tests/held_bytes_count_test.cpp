// SPDX-License-Identifier: GPL-3.0-or-later
// What the shown document holds, counted edit by edit: the blocks an edit adds and removes.
#include "area_documents.h"
#include "cipher_test_support/printers.h"
#include "text_area/document_history.h"

#include <QObject>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// A document whose edits the count follows, as the text area's own document is followed.
struct CountedDocument {
    explicit CountedDocument(const QString &text) {
        // A document reports its edits once it has a layout, as every document of the area has.
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
        count.countFill(document);
        QObject::connect(&document, &QTextDocument::contentsChange,
                         [this](int from, int, int added) {
                             if (counting) {
                                 count.edited(document, from, added);
                             }
                         });
    }

    // Puts text in place of [from, to) in one edit.
    void replace(int from, int to, const QString &text) {
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertText(text);
        cursor.endEditBlock();
    }

    QTextDocument document;
    HeldBytesCount count;
    // Off for a step, which the area does not count either.
    bool counting = true;
};

struct EditCase {
    const char *name;
    QString text;
    int from;
    int to;
    QString inserted;
    bool undoRecorded;
    // What the edit adds, as DocumentHistory::editedBytes counts it; nothing when undo is off.
    qsizetype added;
    qsizetype blocksAdded;
    qsizetype blocksRemoved;
};
void PrintTo(const EditCase &row, std::ostream *out) {
    *out << row.name;
}

class HeldBytesEdit : public testing::TestWithParam<EditCase> {};

TEST_P(HeldBytesEdit, AddsWhatTheEditsUndoRecordsAndNewTextHold) {
    const EditCase &row = GetParam();
    CountedDocument counted(row.text);
    counted.document.setUndoRedoEnabled(row.undoRecorded);
    const qsizetype before = counted.count.bytes();
    EXPECT_EQ(before, DocumentHistory::estimatedBytes(counted.document));

    counted.replace(row.from, row.to, row.inserted);

    const qsizetype expected =
        row.undoRecorded
            ? DocumentHistory::editedBytes(row.added, row.blocksAdded, row.blocksRemoved)
            : 0;
    EXPECT_EQ(counted.count.bytes() - before, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, HeldBytesEdit,
    testing::Values(
        EditCase{"OneLetter", QStringLiteral("abc"), 3, 3, QStringLiteral("d"), true, 1, 0, 0},
        EditCase{"OneBreak", QStringLiteral("abc"), 1, 1, QStringLiteral("\n"), true, 1, 1, 0},
        EditCase{"TwoBreaksAmidLetters", QStringLiteral("abc"), 3, 3, QStringLiteral("d\ne\nf"),
                 true, 5, 2, 0},
        EditCase{"DeletionAcrossTwoBreaks", QStringLiteral("ab\ncd\nef"), 1, 7, QString(), true, 0,
                 0, 2},
        EditCase{"OneBreakInPlaceOfTwo", QStringLiteral("ab\ncd\nef"), 1, 7, QStringLiteral("x\ny"),
                 true, 3, 1, 2},
        EditCase{"DeletionWithoutUndo", QStringLiteral("ab\ncd\nef"), 1, 7, QString(), false, 0, 0,
                 0},
        EditCase{"BreakWithoutUndo", QStringLiteral("abc"), 1, 1, QStringLiteral("\n\n"), false, 0,
                 0, 0}),
    cipher::test_support::RowName());

// An undo step is not counted; once the count takes the blocks as they are again, the next edit
// is counted on its own, not as the removal of the block the step took away.
TEST(HeldBytesStep, AnEditAfterARebaseCountsOnlyItsOwnBlocks) {
    CountedDocument counted(QStringLiteral("ab"));
    counted.replace(1, 1, QStringLiteral("\n"));
    counted.counting = false;
    counted.document.undo();
    counted.counting = true;
    counted.count.rebase(counted.document);
    const qsizetype before = counted.count.bytes();

    counted.replace(2, 2, QStringLiteral("c"));

    EXPECT_EQ(counted.count.bytes() - before, DocumentHistory::editedBytes(1, 0, 0));
}

// What a document holds beyond its text's estimate is its history: nothing after a fill of a
// fresh document, and all it held before after a refill of one in use.
TEST(HeldBytesFill, HistoryBytesAreWhatTheDocumentHeldBeyondItsText) {
    CountedDocument counted(QStringLiteral("ab\ncd"));
    EXPECT_EQ(counted.count.historyBytes(counted.document), 0);

    counted.replace(5, 5, QStringLiteral("\nef"));
    const qsizetype afterEdit = counted.count.bytes();
    EXPECT_GT(counted.count.historyBytes(counted.document), 0);

    counted.document.setUndoRedoEnabled(false);
    counted.document.setPlainText(QStringLiteral("x"));
    counted.count.countRefill(counted.document);
    EXPECT_EQ(counted.count.historyBytes(counted.document), afterEdit);
}

} // namespace
