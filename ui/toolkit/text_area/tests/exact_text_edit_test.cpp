// SPDX-License-Identifier: GPL-3.0-or-later
// ExactTextEdit: every character set, typed, pasted or dropped reads back exactly.
#include "cipher_test_support/printers.h"
#include "code_units.h"
#include "text_area/exact_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives a shown ExactTextEdit with key, clipboard and drag events and compares what it reads back
// with the expected text, one UTF-16 code unit at a time. A test usually fills the area with
// setExactText, puts the cursor at a document position, sends events and then checks the text, the
// cursor or the undo history. Positions are not text offsets: a break takes one position even when
// it is CR LF, so the two drift apart after each CR LF. Tables of cases cover single behaviours,
// and a random script applies the same actions to the area and to a plain model of the text,
// comparing both after each step.
void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = QString()) {
    // sendEvent delivers at once and does not take the event over, so the events can live on the
    // stack and a test can check the result as soon as this returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// The key code is only a carrier: the text decides what is typed, and one press may carry several
// characters, breaks included.
void typeText(QWidget *widget, const QString &text) {
    sendKey(widget, Qt::Key_A, Qt::NoModifier, text);
}

// The clipboard belongs to the whole application, not to this fixture, so a test that pastes sets
// its contents first.
class ExactTextEditTest : public testing::Test {
protected:
    // The fixed size gives the layout a width to wrap at, and the drop tests need a laid-out area
    // to turn a text position into a point.
    ExactTextEditTest() {
        edit.resize(400, 300);
        edit.show();
    }

    // Both arguments are document positions, and an anchor of -1 means no selection. The anchor
    // has to be set first, since KeepAnchor then moves the cursor's end alone: placeCursor(1, 6)
    // selects positions 1 to 6 with the cursor at the left end.
    void placeCursor(int position, int anchor = -1) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        // A QTextCursor made from the document is separate from the one the area shows, so it
        // takes effect only when handed back.
        edit.setTextCursor(cursor);
    }

    // Key events go to the area itself, while the drag events below go to its viewport.
    QWidget *keys() { return &edit; }

    ExactTextEdit edit;
};

// ---------------------------------------------------------------------------------------------
// Round trip of whole texts

struct RoundTripCase {
    const char *name;
    QString text;
    int lines; // the lines the area shows the text in, one more than its breaks
};
void PrintTo(const RoundTripCase &row, std::ostream *out) {
    *out << row.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RoundTrip : public ExactTextEditTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, SetExactTextReadsBackEveryCodeUnit) {
    edit.setExactText(GetParam().text);
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().text);
    // The line count catches what the text alone would hide: a CR LF held as two breaks could
    // still read back as the same code units.
    EXPECT_EQ(edit.blockCount(), GetParam().lines);
}

TEST_P(RoundTrip, ReplaceExactTextReadsBackEveryCodeUnit) {
    // The text being replaced has breaks of its own, a lone CR and a lone LF, so any trace of
    // their kind left in the area would show in the new text.
    edit.setExactText(units(u"previous\rtext\n"));
    edit.replaceExactText(GetParam().text);
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().text);
    EXPECT_EQ(edit.blockCount(), GetParam().lines);
}

// A paste in place of the whole text is given back as pasted, which the document holds too, until
// the next edit, after which the document is read.
TEST_P(RoundTrip, PasteInPlaceOfTheWholeTextReadsBackEveryCodeUnit) {
    if (GetParam().text.isEmpty()) {
        GTEST_SKIP() << "an empty clipboard offers no text to paste";
    }
    edit.setExactText(units(u"previous\rtext\n"));
    QApplication::clipboard()->setText(GetParam().text);
    // Select all, then paste: the pasted text takes the place of everything, even where it is a
    // single break.
    sendKey(keys(), Qt::Key_A, Qt::ControlModifier);
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().text);
    // characterCount() also counts the separator that ends the last block, so this range reaches
    // one past the last cursor position. It must give the whole text with nothing added for that
    // separator.
    EXPECT_SAME_TEXT(edit.exactText(0, edit.document()->characterCount()), GetParam().text);
    EXPECT_EQ(edit.blockCount(), GetParam().lines);
    // The typed letter is the next edit. From here on the answer must include it, so a remembered
    // copy of the pasted text would fail.
    sendKey(keys(), Qt::Key_End, Qt::ControlModifier);
    typeText(keys(), units(u"x"));
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().text + units(u"x"));
}

// Line counts follow Qt's blocks: U+2029, U+FDD0 and U+FDD1 each start a new line, while U+2028
// stays inside one. MixedBreaksInARow splits into CR LF, CR LF, CR, CR LF, LF, CR, which is six
// breaks and seven lines. EverythingTogether has eight breaks and so nine lines.
INSTANTIATE_TEST_SUITE_P(
    TrickyTexts, RoundTrip,
    testing::Values(
        RoundTripCase{"Empty", QString(), 1}, RoundTripCase{"PlainWords", units(u"hola mundo"), 1},
        RoundTripCase{"CrLf", units(u"a\r\nb"), 2}, RoundTripCase{"LoneCr", units(u"a\rb"), 2},
        RoundTripCase{"LoneLf", units(u"a\nb"), 2},
        RoundTripCase{"LfCrIsTwoBreaks", units(u"a\n\rb"), 3},
        RoundTripCase{"CrBeforeCrLf", units(u"a\r\r\nb"), 3},
        RoundTripCase{"CrLfBeforeLf", units(u"a\r\n\nb"), 3},
        RoundTripCase{"MixedBreaksInARow", units(u"\r\n\r\n\r\r\n\n\r"), 7},
        RoundTripCase{"LineSeparator2028", units(u"a\u2028b"), 1},
        RoundTripCase{"ParagraphSeparator2029", units(u"a\u2029b"), 2},
        RoundTripCase{"NoBreakSpace", units(u"a\u00A0b\u00A0"), 1},
        RoundTripCase{"FrameMarkersFdd0Fdd1", units(u"a\uFDD0b\uFDD1c"), 3},
        RoundTripCase{"ObjectReplacementFffc", units(u"a\uFFFCb"), 1},
        RoundTripCase{"Nul", units(u"a\u0000b\u0000"), 1},
        RoundTripCase{"Tabs", units(u"\ta\t\tb\t"), 1},
        RoundTripCase{"CombiningMarks", units(u"e\u0301a\u0300\u0323"), 1},
        RoundTripCase{"EmojiSurrogatePairs", units(u"\U0001F600\U0001F469\u200D\U0001F4BB"), 1},
        RoundTripCase{"RightToLeft",
                      units(u"abc \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627"), 1},
        RoundTripCase{"StartsWithBreak", units(u"\rab"), 2},
        RoundTripCase{"EndsWithBreak", units(u"ab\n"), 2},
        RoundTripCase{"OnlyOneCrLf", units(u"\r\n"), 2},
        RoundTripCase{"LoneHighSurrogate", lone(0xD800) + units(u"a"), 1},
        RoundTripCase{"LoneLowSurrogate", units(u"a") + lone(0xDC00), 1},
        RoundTripCase{"ReversedSurrogates", lone(0xDC00) + lone(0xD800), 1},
        RoundTripCase{"SurrogateHalvesAroundABreak", lone(0xD83D) + units(u"\r") + lone(0xDE00), 2},
        RoundTripCase{"EverythingTogether",
                      units(u"\u0000\t\u00A0\r\u2028\n\uFFFC\r\n\u2029e\u0301\uFDD0\U0001F600"
                            u"\u05D0\uFDD1\n\r") +
                          lone(0xDBFF),
                      9}),
    cipher::test_support::RowName());

TEST_F(ExactTextEditTest, ReplaceExactTextOfALongTextWithManyBreaksReadsBackExactly) {
    QString text;
    const QString pieces[] = {units(u"abc"),  units(u"\r"),     units(u"\n"),
                              units(u"\r\n"), units(u"\u00A0"), units(u"\u2029")};
    // A fixed seed and a plain remainder give the same text on every run and with every standard
    // library, where a standard distribution may differ between libraries.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Pieces also meet: a lone CR drawn just before a lone LF makes a CR LF in the finished
        // text, so breaks arise that no single draw put there.
        text += pieces[random() % std::size(pieces)];
    }
    edit.setExactText(units(u"x"));
    edit.replaceExactText(text);
    // Compared as a plain bool, because the text averages 1.5 units a piece, about 30,000 units,
    // and hex at five characters a unit would print some 150,000 characters for each side.
    EXPECT_TRUE(edit.exactText() == text);
}

// ---------------------------------------------------------------------------------------------
// Typing

struct EnterCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
};
void PrintTo(const EnterCase &row, std::ostream *out) {
    *out << row.name;
}

class EnterKey : public ExactTextEditTest, public testing::WithParamInterface<EnterCase> {};

// The press carries a CR as its text, but CR LF is what must go in. The cursor moves from 1 to 2,
// one position for the whole break, and a single undo takes both characters away.
TEST_P(EnterKey, TypesCrLfAsOneStep) {
    edit.setExactText(units(u"ab\ncd"));
    placeCursor(1);
    sendKey(keys(), GetParam().key, GetParam().modifiers, units(u"\r"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\r\nb\ncd"));
    EXPECT_EQ(edit.textCursor().position(), 2);
    EXPECT_EQ(edit.blockCount(), 3);
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"ab\ncd"));
}

TEST_P(EnterKey, ReplacesTheSelection) {
    edit.setExactText(units(u"a\rb\nc"));
    // In "a, CR, b, LF, c" the positions 1 to 4 hold the CR, the b and the LF, so the new CR LF
    // replaces two breaks of other kinds and must take on neither.
    placeCursor(4, 1);
    sendKey(keys(), GetParam().key, GetParam().modifiers, units(u"\r"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\r\nc"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterKey,
    testing::Values(EnterCase{"Return", Qt::Key_Return, Qt::NoModifier},
                    EnterCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                    EnterCase{"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier},
                    EnterCase{"ShiftKeypadEnter", Qt::Key_Enter,
                              Qt::ShiftModifier | Qt::KeypadModifier}),
    cipher::test_support::RowName());

TEST_F(ExactTextEditTest, TypedTextKeepsTheBreaksItCarries) {
    edit.setExactText(units(u"[]"));
    placeCursor(1);
    typeText(keys(), units(u"x\ny\rz\u2029w\r\n\uFDD0"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"[x\ny\rz\u2029w\r\n\uFDD0]"));
    // Ten code units go in at position 1, but their CR LF is one position, so the cursor moves by
    // nine and stands at 10.
    EXPECT_EQ(edit.textCursor().position(), 10);
}

TEST_F(ExactTextEditTest, ControlReturnTypesNothing) {
    edit.setExactText(units(u"ab"));
    placeCursor(1);
    // The press still carries a CR as its text, so it is the modifier that must stop the typing,
    // not a lack of text.
    sendKey(keys(), Qt::Key_Return, Qt::ControlModifier, units(u"\r"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"ab"));
}

TEST_F(ExactTextEditTest, ReadOnlyAreaTypesNothing) {
    edit.setExactText(units(u"ab"));
    edit.setReadOnly(true);
    // Placing the cursor is not an edit and works in a read-only area. Both ways of typing are
    // then tried, Enter and a press whose text holds a break.
    placeCursor(1);
    sendKey(keys(), Qt::Key_Return, Qt::NoModifier, units(u"\r"));
    typeText(keys(), units(u"x\ny"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"ab"));
}

TEST_F(ExactTextEditTest, BreaksArrivingPastTheClassReadAsCrLf) {
    // A cursor in the empty line after a lone CR or LF reports that break's format, and Qt
    // gives it to what it inserts there; the breaks it inserts must not become lone ones.
    edit.setExactText(units(u"a\r"));
    // Position 2 is the empty line after the CR. The letter typed there gives that line text, and
    // the break that insertPlainText adds next must read as CR LF, not as another lone CR.
    placeCursor(2);
    typeText(keys(), units(u"b"));
    edit.insertPlainText(units(u"\nc"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\rb\r\nc"));

    edit.setExactText(units(u"a\n"));
    placeCursor(2);
    edit.insertPlainText(units(u"d\ne"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\nd\r\ne"));

    // Inside and after the text of a stretch of lone breaks.
    edit.setExactText(units(u"a\rbc\rd"));
    // Position 3 lies between b and c. The new break goes inside a line that is ended by a lone
    // CR, and that CR must stay as it is after the c.
    placeCursor(3);
    edit.insertPlainText(units(u"\nx"));
    // The last cursor position is one less than characterCount(), which includes the separator
    // ending the last block.
    placeCursor(edit.document()->characterCount() - 1);
    edit.insertPlainText(units(u"\ny"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\rb\r\nxc\rd\r\ny"));
}

// ---------------------------------------------------------------------------------------------
// Deleting

struct DeleteCase {
    // The position counts a whole CR LF as one, and the key is pressed there with nothing
    // selected.
    const char *name;
    QString text;
    int position;
    int key;
    QString expected;
};
void PrintTo(const DeleteCase &row, std::ostream *out) {
    *out << row.name;
}

class DeleteKey : public ExactTextEditTest, public testing::WithParamInterface<DeleteCase> {};

// Undo and redo are checked as well as the deletion, since a break that is deleted and brought
// back must return as the same kind, not just as some break.
TEST_P(DeleteKey, RemovesOneUnitAndUndoRestoresIt) {
    edit.setExactText(GetParam().text);
    placeCursor(GetParam().position);
    sendKey(keys(), GetParam().key);
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().expected);
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().text);
    sendKey(keys(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), GetParam().expected);
}

// Two rows remove the same break from two sides. In "a, CR LF, CR, b" the CR LF sits at position 1
// and the CR at 2, so Delete at 2 and Backspace at 3 both take the CR and must leave the CR LF. An
// emoji takes two positions, so the cursor after "a" and the pair stands at 3.
INSTANTIATE_TEST_SUITE_P(
    AcrossBreaks, DeleteKey,
    testing::Values(DeleteCase{"BackspaceJoinsAtALoneCr", units(u"a\rb\nc"), 2, Qt::Key_Backspace,
                               units(u"ab\nc")},
                    DeleteCase{"DeleteJoinsAtALoneLf", units(u"a\rb\nc"), 3, Qt::Key_Delete,
                               units(u"a\rbc")},
                    DeleteCase{"BackspaceRemovesAWholeCrLf", units(u"a\r\nb"), 2, Qt::Key_Backspace,
                               units(u"ab")},
                    // Qt keeps the later block's own format when an empty block is deleted whole;
                    // the break that stays must still be the one before the empty line.
                    DeleteCase{"DeleteInAnEmptyLineKeepsTheBreakBeforeIt", units(u"a\r\n\rb"), 2,
                               Qt::Key_Delete, units(u"a\r\nb")},
                    DeleteCase{"BackspaceAfterAnEmptyLineKeepsTheBreakBeforeIt", units(u"a\r\n\rb"),
                               3, Qt::Key_Backspace, units(u"a\r\nb")},
                    DeleteCase{"BackspaceInAnEmptyLineRemovesTheBreakBeforeIt", units(u"a\n\r\nb"),
                               2, Qt::Key_Backspace, units(u"a\r\nb")},
                    DeleteCase{"DeleteAtTheStartRemovesALeadingBreak", units(u"\rab\n"), 0,
                               Qt::Key_Delete, units(u"ab\n")},
                    DeleteCase{"BackspaceAtTheEndRemovesATrailingBreak", units(u"ab\n\r"), 4,
                               Qt::Key_Backspace, units(u"ab\n")},
                    DeleteCase{"BackspaceRemovesAWholeSurrogatePair", units(u"a\U0001F600\r"), 3,
                               Qt::Key_Backspace, units(u"a\r")}),
    cipher::test_support::RowName());

TEST_F(ExactTextEditTest, DeletingASelectionAcrossBreaksKeepsTheBreaksAroundIt) {
    const QString text = units(u"ab\rcd\nef\r\ngh\u2029ij");
    edit.setExactText(text);
    // From just after the CR to the middle of "gh": the breaks on either side must stay.
    placeCursor(10, 3);
    // The CR LF is position 8, so g is at 9 and h at 10. The selection from 3 to 10 therefore
    // holds "cd", LF, "ef", CR LF and "g", and the CR at 2 and the U+2029 after h lie just outside
    // it.
    sendKey(keys(), Qt::Key_Delete);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"ab\rh\u2029ij"));
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), text);
}

// ---------------------------------------------------------------------------------------------
// Clipboard and drag and drop

TEST_F(ExactTextEditTest, CopyPutsTheExactSelectionOnTheClipboard) {
    edit.setExactText(units(u"a\rb\nc\r\nd\u00A0e\u2028f\u2029g"));
    // Positions 1 to 12 take in everything but the first and last letters, so the copy both starts
    // and ends with a break.
    placeCursor(12, 1);
    sendKey(keys(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard keeps ownership of this object, so the test must not delete it.
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    // Qt's own selected text gives each break as U+2029, which would lose the difference between
    // CR, LF and CR LF. The no-break space must not come back as a plain space either.
    EXPECT_SAME_TEXT(data->text(), units(u"\rb\nc\r\nd\u00A0e\u2028f\u2029"));
}

// A copy of all of the text is the whole exact text however it was edited: after a deletion that
// makes a lone CR and a lone LF neighbours, and after typing at its end.
TEST_F(ExactTextEditTest, CopyOfAllOfTheTextAfterEditsIsTheWholeExactText) {
    edit.setExactText(units(u"a\rX\nb\u2029c"));
    // Selects the X alone. With it gone, the CR and the LF are neighbours but still two breaks in
    // the document, and they read as the code units CR, LF.
    placeCursor(3, 2);
    sendKey(keys(), Qt::Key_Delete);
    const auto copyAll = [&] {
        sendKey(keys(), Qt::Key_A, Qt::ControlModifier);
        sendKey(keys(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        // With no clipboard data the lambda gives an empty text, so the comparison fails with a
        // message instead of the test crashing.
        return data != nullptr ? data->text() : QString();
    };
    EXPECT_SAME_TEXT(copyAll(), units(u"a\r\nb\u2029c"));
    // The letter goes in after a full copy was already made, so the second copy must be built from
    // the text as it is now.
    edit.moveCursor(QTextCursor::End);
    typeText(keys(), QStringLiteral("z"));
    EXPECT_SAME_TEXT(copyAll(), units(u"a\r\nb\u2029cz"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\r\nb\u2029cz"));
}

// The copy as a platform's clipboard hands it on. Qt's Wayland clipboard adds the text's UTF-8
// bytes as text/plain;charset=utf-8 before it offers a copy, and writes text/plain from
// QMimeData::text(), which then reads those bytes back: that must still be every character
// copied, as the bytes are.
class CopyingEdit : public ExactTextEdit {
public:
    using ExactTextEdit::createMimeDataFromSelection;
};

TEST(ExactTextEditCopy, TextStaysExactOnceTheUtf8FormIsAdded) {
    const QString texts[] = {units(u"\uFEFFab f    cde"), units(u"\uFEFF"), units(u"bac x    de\0"),
                             units(u"a\uFEFFb\r\nc")};
    for (const QString &text : texts) {
        // Names the text in hex in a failure message, as a byte order mark or U+0000 would not be
        // visible in it.
        SCOPED_TRACE(hex(text));
        // A new area for each text, so that nothing carries over from the one before.
        CopyingEdit edit;
        edit.setExactText(text);
        edit.selectAll();
        // The caller owns the returned data, hence the unique_ptr.
        const std::unique_ptr<QMimeData> data(edit.createMimeDataFromSelection());
        ASSERT_NE(data, nullptr);
        // Plays the platform's part: the bytes offered as text/plain are stored again under the
        // UTF-8 name before text() is read.
        data->setData(QStringLiteral("text/plain;charset=utf-8"),
                      data->data(QStringLiteral("text/plain")));
        EXPECT_EQ(data->data(QStringLiteral("text/plain;charset=utf-8")), text.toUtf8());
        EXPECT_SAME_TEXT(data->text(), text);
    }
}

TEST_F(ExactTextEditTest, CutPutsTheExactSelectionOnTheClipboardAsOneUndoStep) {
    const QString text = units(u"x\ny\r\nz\rw");
    edit.setExactText(text);
    // Positions 1 to 6 hold everything between x and w: LF, y, CR LF, z and CR, three breaks of
    // three kinds in one cut.
    placeCursor(6, 1);
    sendKey(keys(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_SAME_TEXT(QApplication::clipboard()->text(), units(u"\ny\r\nz\r"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"xw"));
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), text);
}

TEST_F(ExactTextEditTest, PasteInsertsExactlyInPlaceOfTheSelectionAsOneUndoStep) {
    const QString text = units(u"ab\rcd");
    edit.setExactText(text);
    // Positions 1 to 4 hold b, the CR and c, so the paste removes a break as well as adding four.
    placeCursor(4, 1);
    const QString pasted = units(u"1\n2\r\n3\r\u00A0\n");
    QApplication::clipboard()->setText(pasted);
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a") + pasted + units(u"d"));
    // The pasted text has nine code units, but its CR LF is one position, so the cursor moves on
    // by eight from position 1.
    EXPECT_EQ(edit.textCursor().position(), 1 + 8);
    // One undo must both take the pasted text out and bring the selection back; two steps would
    // leave "ad" here.
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), text);
    sendKey(keys(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a") + pasted + units(u"d"));
}

TEST_F(ExactTextEditTest, PasteKeepsLoneSurrogatesWithinTheProgram) {
    edit.setExactText(units(u"ab"));
    placeCursor(1);
    // The break keeps the halves apart, and low comes before high, so they cannot join into a
    // pair. A trip through UTF-8 would not bring them back, as lone halves have no valid form
    // there.
    const QString pasted = lone(0xDC00) + units(u"\n") + lone(0xD800);
    QApplication::clipboard()->setText(pasted);
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a") + pasted + units(u"b"));
}

TEST_F(ExactTextEditTest, DropInsertsExactlyWhereItLandsAsOneUndoStep) {
    const QString text = units(u"abcdef");
    edit.setExactText(text);
    QMimeData data;
    data.setText(units(u"x\ny\r"));
    QTextCursor at(edit.document());
    at.setPosition(3);
    // cursorRect gives viewport coordinates, the ones the drag events use, so the middle of the
    // cursor at position 3 is a point that lands between c and d.
    const QPoint point = edit.cursorRect(at).center();

    // Enter, move and drop are sent in the order a real drag delivers them, all to the viewport
    // and all with the same data. The data must outlive the three events, which hold only a
    // pointer to it.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    EXPECT_SAME_TEXT(edit.exactText(), units(u"abcx\ny\rdef"));
    // The drop must be a single step: one undo removes the dropped text with both of its breaks.
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), text);
}

TEST_F(ExactTextEditTest, MimeDataWithoutTextIsRefused) {
    edit.setExactText(units(u"ab"));
    QMimeData data;
    // The bytes are a line break, but they are offered under a type that is not text, and the type
    // is what must count.
    data.setData(QStringLiteral("application/octet-stream"), QByteArray("\r\n"));
    const QPoint point = edit.viewport()->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Other programs offer UTF-8 bytes, some under text/plain;charset=utf-8 alone. Every character of
// them arrives, through a drop and through a paste.
struct OfferedUtf8Case {
    // The bytes are what another program would offer; the text is what must arrive, with the line
    // breaks and any U+0000 in their places.
    const char *name;
    QByteArray bytes;
    QString text;
};
void PrintTo(const OfferedUtf8Case &row, std::ostream *out) {
    *out << row.name;
}

class OfferedUtf8 : public ExactTextEditTest, public testing::WithParamInterface<OfferedUtf8Case> {
protected:
    // Returns a new object that the caller must take over: the drop test holds it in a unique_ptr,
    // and the paste test gives it to the clipboard.
    static QMimeData *offering(const QByteArray &bytes) {
        auto *data = new QMimeData;
        data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
        return data;
    }
};

TEST_P(OfferedUtf8, DropInsertsEveryCharacter) {
    edit.setExactText(units(u"abcdef"));
    // Kept until the end of the test, because the events hold a plain pointer to the data.
    const std::unique_ptr<QMimeData> data(offering(GetParam().bytes));
    QTextCursor at(edit.document());
    at.setPosition(3);
    const QPoint point = edit.cursorRect(at).center();
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QDropEvent drop(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"abc") + GetParam().text + units(u"def"));
}

TEST_P(OfferedUtf8, PasteInsertsEveryCharacter) {
    edit.setExactText(units(u"ab"));
    placeCursor(1);
    // setMimeData takes ownership, so the data is not freed here.
    QApplication::clipboard()->setMimeData(offering(GetParam().bytes));
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a") + GetParam().text + units(u"b"));
}

// Rows with a zero byte pass their length, 3 or 8, since QByteArray would otherwise stop at the
// first zero. Two literals are split after a hex escape because the next letter, a or b, is itself
// a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    FromOtherPrograms, OfferedUtf8,
    testing::Values(
        OfferedUtf8Case{"LeadingByteOrderMark",
                        QByteArray("\xEF\xBB\xBF"
                                   "ab f"),
                        units(u"\uFEFFab f")},
        OfferedUtf8Case{"OnlyAByteOrderMark", QByteArray("\xEF\xBB\xBF"), units(u"\uFEFF")},
        OfferedUtf8Case{"TrailingNul", QByteArray("de\0", 3), units(u"de\u0000")},
        OfferedUtf8Case{"NulsAndBreaks", QByteArray("\0a\r\n\0\rb\n", 8),
                        units(u"\u0000a\r\n\u0000\rb\n")},
        OfferedUtf8Case{"FourByteCharacter", QByteArray("\xF0\x9F\x98\x80"), units(u"\U0001F600")},
        OfferedUtf8Case{"InvalidByteBecomesReplacementCharacter",
                        QByteArray("a\xFF"
                                   "b"),
                        units(u"a\uFFFDb")}),
    cipher::test_support::RowName());

// ---------------------------------------------------------------------------------------------
// Undo history

TEST_F(ExactTextEditTest, ReplaceExactTextIsOneUndoStep) {
    const QString before = units(u"a\rb\nc\r\n\u2029");
    const QString after = units(u"\n\nx\r\r");
    edit.setExactText(before);
    typeText(keys(), units(u"t"));
    // Read from the area rather than written out, so the test does not depend on where the cursor
    // stood when the letter was typed.
    const QString typed = edit.exactText();
    edit.replaceExactText(after);
    EXPECT_EQ(edit.textCursor().position(), 0);

    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), typed);
    sendKey(keys(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), after);
    // The first undo goes back across the replacement to the text with the letter. The second
    // undoes the letter inside that document, which shows that its own edits came back with it.
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), before);
}

TEST_F(ExactTextEditTest, SetExactTextClearsTheUndoHistory) {
    edit.setExactText(units(u"a\rb"));
    typeText(keys(), units(u"x"));
    edit.replaceExactText(units(u"c\nd"));
    // Makes sure there is something to clear: both a typed letter and a replaced document are
    // behind the shown text at this point. Without this the checks below could pass on an area
    // that never had a history.
    ASSERT_TRUE(edit.isUndoAvailable());

    edit.setExactText(units(u"e\r\nf"));
    EXPECT_FALSE(edit.isUndoAvailable());
    EXPECT_EQ(edit.history().keptDocuments(), 0);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_EQ(edit.textCursor().position(), 0);
    // An undo with nothing behind it must leave the new text alone and not bring back any earlier
    // one.
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"e\r\nf"));
}

// ---------------------------------------------------------------------------------------------
// Layout and documents

TEST_F(ExactTextEditTest, ALongWordWrapsAtTheWidgetsWidth) {
    // One word of 400 letters has no space to break at, so more than one line means that wrapping
    // inside a word is on.
    edit.setExactText(QString(400, QLatin1Char('x')));
    const QTextBlock block = edit.document()->firstBlock();
    // Called for its effect, not its result: Qt's plain text layout works a block out only when
    // asked for it, and before that lineCount() would have nothing to count.
    edit.document()->documentLayout()->blockBoundingRect(block);
    EXPECT_GT(block.layout()->lineCount(), 1);
}

TEST_F(ExactTextEditTest, TextShownAsideLeavesTheOwnTextAndItsHistoryAlone) {
    edit.setExactText(units(u"a\rb\n"));
    // Position 4 is the end of the text, so the Enter that follows adds an undoable step and
    // leaves the cursor at 5.
    placeCursor(4);
    sendKey(keys(), Qt::Key_Return, Qt::NoModifier, units(u"\r"));
    const QString own = edit.exactText();
    ASSERT_SAME_TEXT(own, units(u"a\rb\n\r\n"));

    edit.showAside(units(u"x\ny"));
    EXPECT_TRUE(edit.isShowingAside());
    EXPECT_SAME_TEXT(edit.exactText(), units(u"x\ny"));
    // The text shown aside must wrap like the area's own, so the wrap mode is checked on the
    // document now shown.
    EXPECT_EQ(edit.document()->defaultTextOption().wrapMode(),
              QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A second text aside replaces the first. Going back must then lead to the area's own text,
    // not to "x, LF, y".
    edit.showAside(units(u"z"));
    EXPECT_SAME_TEXT(edit.exactText(), units(u"z"));

    edit.showOwnText();
    EXPECT_FALSE(edit.isShowingAside());
    EXPECT_SAME_TEXT(edit.exactText(), own);
    // Position 5 is where the cursor stood after the Enter, and the undo below must still find
    // that Enter as the last step.
    EXPECT_EQ(edit.textCursor().position(), 5);
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), units(u"a\rb\n"));
}

// ---------------------------------------------------------------------------------------------
// Random edit scripts against a model

// The text as the document holds it: one unit per cursor step, which is a code point or one
// whole break. A lone CR followed by a lone LF stays two units, as in the document.
struct UnitModel {
    // Holds no empty unit, as split never makes one. Cursor and anchor are indexes into this list
    // from 0 to its size, and must go through position() before they are compared with the area's.
    std::vector<QString> units;
    std::size_t cursor = 0;
    std::size_t anchor = 0;

    // A break is tried first so that CR LF stays whole, then a surrogate pair, then a single code
    // unit. The length is never 0, so the loop always moves on. "a, CR, LF, emoji" gives three
    // units from five code units.
    static std::vector<QString> split(const QString &text) {
        std::vector<QString> out;
        for (qsizetype i = 0; i < text.size();) {
            qsizetype length = breakLength(text, i);
            if (length == 0) {
                length =
                    text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                        ? 2
                        : 1;
            }
            out.push_back(text.mid(i, length));
            i += length;
        }
        return out;
    }
    // True when the unit is a break from end to end; it expects a unit that is not empty.
    static bool isBreak(const QString &unit) { return breakLength(unit, 0) == unit.size(); }

    QString text() const {
        QString out;
        for (const QString &unit : units) {
            out += unit;
        }
        return out;
    }
    // The document position before unit k: a break is one position, a code point one per
    // code unit.
    int position(std::size_t k) const {
        int out = 0;
        for (std::size_t i = 0; i < k; ++i) {
            // For "a", CR LF and an emoji, the position after all three is 1 + 1 + 2 = 4, although
            // the text has five code units.
            out += isBreak(units[i]) ? 1 : static_cast<int>(units[i].size());
        }
        return out;
    }
    // The units a user's cursor can stand before: both sides of every break and the grapheme
    // boundaries of the lines between them.
    std::vector<std::size_t> stops() const {
        std::vector<std::size_t> out;
        // Finds the grapheme boundaries of the units from "from" up to "to", a line without its
        // breaks, and adds the unit index of each. The line is joined into one string because a
        // grapheme can span units: "e" and U+0301 are two units with stops before and after both,
        // none between.
        const auto addLine = [&](std::size_t from, std::size_t to) {
            QString line;
            std::vector<std::size_t> unitAt; // unit index of each code unit offset of line
            for (std::size_t k = from; k < to; ++k) {
                for (qsizetype i = 0; i < units[k].size(); ++i) {
                    unitAt.push_back(k);
                }
                line += units[k];
            }
            // The boundary at the end of the line lies one past its last code unit and needs an
            // entry too. It also serves the empty line, whose only boundary is offset 0.
            unitAt.push_back(to);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
            // toNextBoundary() returns -1 once past the last boundary, which ends the loop. The
            // start is added by hand through the first value, 0.
            for (qsizetype at = 0; at != -1; at = finder.toNextBoundary()) {
                out.push_back(unitAt[static_cast<std::size_t>(at)]);
            }
        };
        std::size_t lineStart = 0;
        for (std::size_t k = 0; k < units.size(); ++k) {
            if (isBreak(units[k])) {
                // Closing the line at the break gives a stop before it, and the next line, begun
                // at k + 1, gives the stop after it. The list therefore comes out in rising order,
                // which deleteForward's search needs.
                addLine(lineStart, k);
                lineStart = k + 1;
            }
        }
        addLine(lineStart, units.size());
        return out;
    }

    void replaceSelection(const QString &with) {
        const std::size_t from = std::min(anchor, cursor);
        const std::size_t to = std::max(anchor, cursor);
        // Split by itself before it joins the rest, so a CR inserted in front of an existing LF
        // stays a unit of its own, as it does in the document. An empty text with nothing selected
        // changes nothing.
        const std::vector<QString> inserted = split(with);
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(from),
                    units.begin() + static_cast<std::ptrdiff_t>(to));
        units.insert(units.begin() + static_cast<std::ptrdiff_t>(from), inserted.begin(),
                     inserted.end());
        // As in the area, the cursor ends after the inserted text with nothing selected.
        cursor = anchor = from + inserted.size();
    }
    QString selectedText() const {
        QString out;
        for (std::size_t k = std::min(anchor, cursor); k < std::max(anchor, cursor); ++k) {
            out += units[k];
        }
        return out;
    }
    // Backspace takes one unit: Qt deletes a code point, or one break.
    void backspace() {
        // With nothing selected, the unit before the cursor is selected and then removed. After
        // "e" and U+0301 this takes the accent and leaves the letter. At the start of the text
        // there is nothing to take.
        if (anchor == cursor && cursor > 0) {
            --anchor;
        }
        replaceSelection(QString());
    }
    // Delete takes a whole grapheme, or one break.
    void deleteForward() {
        if (anchor == cursor && cursor < units.size()) {
            const std::vector<std::size_t> all = stops();
            // The first stop past the cursor. The end of the text is always a stop and the cursor
            // is before it, so the search finds one, even when an earlier edit left the cursor
            // inside a grapheme. Before "e" and U+0301 this takes both.
            anchor = *std::upper_bound(all.begin(), all.end(), cursor);
        }
        replaceSelection(QString());
    }
};

// Characters the random scripts use. Lone surrogates stay out: two of them typed next to each
// other become one pair in the document, which the model does not track. The first list holds
// characters Qt types when a key press starts with them.
const QString kTypeable[] = {units(u"a"),      units(u"Z"),      units(u"\u00F1"),
                             units(u" "),      units(u"\t"),     units(u"\u00A0"),
                             units(u"\u2028"), units(u"\uFFFC"), units(u"\U0001F600"),
                             units(u"\u05D0"), units(u"\u0645"), units(u"\u2029")};
// These never start a typed text, but may follow in one, and they do start the pasted ones.
const QString kAnywhere[] = {units(u"\r"),     units(u"\n"),     units(u"\r\n"),   units(u"\uFDD0"),
                             units(u"\uFDD1"), units(u"\u0000"), units(u"\u0301"), units(u"\n\r")};

TEST_F(ExactTextEditTest, RandomEditScriptsAgreeWithAModelOfTheText) {
    std::mt19937 random(20240611);
    // Gives an index from 0 to count - 1, so count must not be 0. That holds for the stops too, as
    // even an empty text has one.
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    // Joins one to five pieces. A CR piece followed by an LF piece becomes one CR LF break, and
    // the model sees the same, because it splits the finished text and not the pieces.
    const auto randomText = [&](bool startTypeable) {
        QString text = startTypeable ? kTypeable[pick(std::size(kTypeable))]
                                     : kAnywhere[pick(std::size(kAnywhere))];
        for (std::size_t more = pick(5); more > 0; --more) {
            text += pick(2) == 0 ? kTypeable[pick(std::size(kTypeable))]
                                 : kAnywhere[pick(std::size(kAnywhere))];
        }
        return text;
    };

    UnitModel model;
    // The start text is 20 code units but 19 units and 19 positions, because its first break is a
    // CR LF. All three kinds of break are there from the first step on.
    model.units = UnitModel::split(units(u"inicio\r\nuno\rdos\ntres"));
    model.cursor = model.anchor = model.units.size();
    edit.setExactText(model.text());
    placeCursor(model.position(model.cursor));

    for (int step = 0; step < 400; ++step) {
        std::string action;
        switch (pick(9)) {
        case 0: // keys, each carrying one or several characters
            for (std::size_t presses = 1 + pick(3); presses > 0; --presses) {
                const QString text = randomText(true);
                typeText(keys(), text);
                model.replaceSelection(text);
                action += "type " + hex(text) + "; ";
            }
            break;
        case 1: {
            // The four variants are Return and keypad Enter, each with and without Shift: odd ones
            // hold Shift, 2 and 3 use the keypad.
            const std::size_t variant = pick(4);
            Qt::KeyboardModifiers modifiers;
            modifiers.setFlag(Qt::ShiftModifier, variant % 2 == 1);
            modifiers.setFlag(Qt::KeypadModifier, variant >= 2);
            sendKey(keys(), variant >= 2 ? Qt::Key_Enter : Qt::Key_Return, modifiers, units(u"\r"));
            model.replaceSelection(units(u"\r\n"));
            action = "enter";
            break;
        }
        case 2: {
            const QString text = randomText(false);
            QApplication::clipboard()->setText(text);
            sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
            model.replaceSelection(text);
            action = "paste " + hex(text);
            break;
        }
        case 3:
            sendKey(keys(), Qt::Key_Backspace);
            model.backspace();
            action = "backspace";
            break;
        case 4:
            sendKey(keys(), Qt::Key_Delete);
            model.deleteForward();
            action = "delete";
            break;
        case 5:
        case 6:
        case 7: { // move the cursor, or select a range, from 3 steps in 9
            // Worked out anew each time, since the edits before have moved the stops. Positions
            // inside a grapheme are left out, as a user could not put the cursor there.
            const std::vector<std::size_t> stops = model.stops();
            model.cursor = stops[pick(stops.size())];
            // One time in three there is no selection. Otherwise the anchor may fall on either
            // side of the cursor, so selections made backwards are covered too.
            model.anchor = pick(3) == 0 ? model.cursor : stops[pick(stops.size())];
            placeCursor(model.position(model.cursor), model.position(model.anchor));
            action = "select";
            break;
        }
        case 8: {
            // Taken before the key press, as the cut removes it from both the area and the model.
            const QString selected = model.selectedText();
            sendKey(keys(), Qt::Key_X, Qt::ControlModifier);
            // With nothing selected a cut does nothing and the clipboard still holds an older
            // text, so there is nothing to compare.
            if (!selected.isEmpty()) {
                EXPECT_SAME_TEXT(QApplication::clipboard()->text(), selected) << "step " << step;
            }
            model.replaceSelection(QString());
            action = "cut";
            break;
        }
        }
        // Stops at the first step that differs, since later ones would only repeat the difference;
        // the message gives the step and the action that caused it.
        ASSERT_SAME_TEXT(edit.exactText(), model.text()) << "step " << step << ": " << action;
        ASSERT_EQ(edit.textCursor().position(), model.position(model.cursor))
            << "step " << step << ": " << action;
        // The anchor is compared too, so a selection that should have closed after an edit, or one
        // turned the wrong way round, does not pass unseen.
        ASSERT_EQ(edit.textCursor().anchor(), model.position(model.anchor))
            << "step " << step << ": " << action;
    }
}

// ---------------------------------------------------------------------------------------------
// A paste past what undo may keep

// A text whose insertion as an edit undo would keep past the limit goes in by filling a fresh
// document once, where an edit would have been kept whole and its text then filled again: the
// document kept for undo holds the text from before, unedited, and each position moves as the
// edit would move it.
struct LargePasteCase {
    // Position and anchor are document positions in the test's fixed text, with -1 for no
    // selection. The two expected parts are what must stay on either side of the pasted text.
    const char *name;
    int position;
    int anchor;
    QString expectedBefore; // the text before the pasted one
    QString expectedAfter;  // and after it
};
void PrintTo(const LargePasteCase &row, std::ostream *out) {
    *out << row.name;
}

class LargePaste : public ExactTextEditTest, public testing::WithParamInterface<LargePasteCase> {
protected:
    // Within the limit, the same paste is an edit of the shown document.
    static constexpr qsizetype kLimitBytes = 4096;
};

TEST_P(LargePaste, FillsAFreshDocumentOnceAndUndoesToTheTextBefore) {
    const LargePasteCase &row = GetParam();
    const QString text = units(u"ab\r\ncd\ref");
    edit.setHistoryLimits({16, kLimitBytes});
    edit.setExactText(text);
    placeCursor(row.position, row.anchor);
    // Seven code units repeated 400 times make 2,800, or 5,600 bytes as UTF-16 alone, which is
    // already past the limit of 4,096. Each round starts with a letter and ends with an LF, so no
    // break joins another where the pasted text meets the old.
    const QString pasted = units(u"x\r\ny\u00A0z\n").repeated(400);
    QApplication::clipboard()->setText(pasted);
    // Kept only to compare addresses after the paste; the test never reads through it.
    QTextDocument *before = edit.document();
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);

    const QString expected = row.expectedBefore + pasted + row.expectedAfter;
    EXPECT_SAME_TEXT(edit.exactText(), expected);
    EXPECT_NE(edit.document(), before) << "a fresh document";
    EXPECT_FALSE(edit.document()->isUndoAvailable()) << "filled, not edited";
    // Must stop the test on failure, because nearestBehind() below needs a kept document to refer
    // to.
    ASSERT_EQ(edit.history().keptDocuments(), 1);
    const DocumentHistory::Entry &kept = edit.history().nearestBehind();
    EXPECT_FALSE(kept.continued) << "a step of its own";
    EXPECT_FALSE(kept.canUndoWithin()) << "the document before holds no edit";
    // The cursor stands after the pasted text: 400 CR LFs are one position each.
    const int beforePositions =
        int(row.expectedBefore.size() - row.expectedBefore.count(units(u"\r\n")));
    EXPECT_EQ(edit.textCursor().position(), beforePositions + pasted.size() - 400);
    EXPECT_FALSE(edit.textCursor().hasSelection());

    // Crosses into the kept document and back again, so both texts must survive the exchange of
    // documents.
    sendKey(keys(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), text);
    sendKey(keys(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_SAME_TEXT(edit.exactText(), expected);
}

// In "ab, CR LF, cd, CR, ef" the CR LF is at position 2 and the CR at 5, so 3 is the start of the
// second line and 8 the end. Positions 1 to 6 cover "b", both breaks and "cd", and are selected
// once in each direction with the same result.
INSTANTIATE_TEST_SUITE_P(
    Places, LargePaste,
    testing::Values(
        LargePasteCase{"at_the_start", 0, -1, QString(), units(u"ab\r\ncd\ref")},
        LargePasteCase{"after_a_cr_lf", 3, -1, units(u"ab\r\n"), units(u"cd\ref")},
        LargePasteCase{"at_the_end", 8, -1, units(u"ab\r\ncd\ref"), QString()},
        LargePasteCase{"in_place_of_a_selection_across_breaks", 6, 1, units(u"a"), units(u"ef")},
        LargePasteCase{"in_place_of_a_selection_made_backwards", 1, 6, units(u"a"), units(u"ef")},
        LargePasteCase{"in_place_of_all", 8, 0, QString(), QString()}),
    cipher::test_support::RowName());

// Within the limit a paste stays an edit of the shown document, as before.
TEST_F(ExactTextEditTest, PasteWithinWhatUndoKeepsIsAnEditOfTheShownDocument) {
    // The pasted text is 1,200 code units, about 2,400 bytes, far below this limit of 1 MiB.
    edit.setHistoryLimits({16, 1 << 20});
    edit.setExactText(units(u"ab"));
    placeCursor(1);
    QTextDocument *before = edit.document();
    QApplication::clipboard()->setText(units(u"x\r\n").repeated(400));
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.document(), before);
    // The counterpart of the large paste: the step to undo lies in the shown document itself, and
    // no document is kept.
    EXPECT_TRUE(edit.document()->isUndoAvailable());
    EXPECT_EQ(edit.history().keptDocuments(), 0);
}

// While a large text goes in, the pointer shows that the window is busy, and afterwards no
// longer; a small one goes in with the pointer as it was.
struct BusyCase {
    // The size is counted in UTF-16 code units of the pasted text.
    const char *name;
    qsizetype units;
    bool busy;
};
void PrintTo(const BusyCase &row, std::ostream *out) {
    *out << row.name;
}

class PasteCursor : public ExactTextEditTest, public testing::WithParamInterface<BusyCase> {};

TEST_P(PasteCursor, ShowsBusyWhileALargeTextGoesIn) {
    edit.setExactText(units(u"ab"));
    placeCursor(1);
    // Stays empty if the document never reports a change, which tells a paste that did not reach
    // it from one made with the ordinary pointer.
    std::optional<Qt::CursorShape> during;
    // The signal comes while the text is going in, the only time the busy pointer can be seen, as
    // it is gone again once sendKey returns. It is tied to the document shown now, so the paste
    // has to be an edit of that one.
    QObject::connect(edit.document(), &QTextDocument::contentsChange, &edit, [&] {
        const QCursor *shown = QGuiApplication::overrideCursor();
        // No override cursor means the pointer is as it was, recorded here as the arrow.
        during = shown ? shown->shape() : Qt::ArrowCursor;
    });
    // In lines of 1,024 units: no line longer than a pasted text may hold.
    const QString line = QString(1023, u'x') + u'\n';
    // One line more than needed is repeated and the rest cut off, which gives the exact size:
    // 1,000 units come from one line of 1,024, and 262,143 from 256 lines less one unit.
    QApplication::clipboard()->setText(
        line.repeated(GetParam().units / line.size() + 1).left(GetParam().units));
    sendKey(keys(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(*during, GetParam().busy ? Qt::WaitCursor : Qt::ArrowCursor);
    // The override must be taken off again whatever the size, or the whole application would keep
    // the busy pointer.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The limit itself counts as large: 262,144 units show the busy pointer and one unit fewer does
// not.
INSTANTIATE_TEST_SUITE_P(Sizes, PasteCursor,
                         testing::Values(BusyCase{"small", 1000, false},
                                         BusyCase{"just_below_large", 256 * 1024 - 1, false},
                                         BusyCase{"large", 256 * 1024, true}),
                         cipher::test_support::RowName());

} // namespace
