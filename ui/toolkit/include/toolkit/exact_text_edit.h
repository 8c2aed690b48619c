// SPDX-License-Identifier: GPL-3.0-or-later
// ExactTextEdit: a multi-line plain-text area that gives back every character exactly as it was
// set, typed, pasted or dropped.
//
// A plain QPlainTextEdit normalises on the way out: CR LF, a lone CR, a lone LF and U+2029 all
// read back as one paragraph break, U+00A0 as a space, U+2028 as LF. A ciphertext holds lone CR
// and LF characters anywhere and lives only in this area, so it must survive unchanged.
//
// The contract, for any QString, that is any sequence of UTF-16 code units:
// - exactText() after setExactText(s) or replaceExactText(s) is s, code unit for code unit. That
//   includes U+0000, U+00A0, U+2028, U+FFFC, noncharacters and lone (unpaired) surrogates, which
//   the document keeps as they are; a lone surrogate is one cursor position of its own.
// - Each of CR LF, a lone CR, a lone LF, U+2029, U+FDD0 and U+FDD1 is shown as one line break and
//   is one cursor position; "LF CR" is two breaks. Every other character is stored as itself.
// - Document positions (textCursor().position(), exactText(from, to)) count a break as one
//   position and every other UTF-16 code unit as one.
// - Enter, keypad Enter and Shift with either type CR LF. Typed text, paste and drop insert
//   exactly the characters they carry, replacing the selection, each as one undo step; copy, cut
//   and drag put exactly the selected characters on the clipboard as text/plain.
// - Undo and redo restore exact text, breaks included. replaceExactText keeps the document it
//   replaces whole, with its own undo history, and shows a fresh one; undo past the start of the
//   shown document's history shows the one before it again, cursor and history as they were
//   (DocumentHistory, which also bounds what is kept). Editing a document that undo went back
//   to drops the documents ahead of it. The shown document's own history is bounded by the same
//   count: past it, the document is kept as one of them and its text goes on in a fresh one,
//   undo and redo passing between the two with no step that changes nothing. Ctrl+Z, the redo keys
//   and the context menu's Deshacer and Rehacer all go through undo() and redo().
// - Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z both redo on every platform and desktop, as do the
//   platform's own redo keys.
// - A break that reaches the document by a path that bypasses this class (the base class's
//   setPlainText, insertPlainText or appendPlainText, or an input method's commit string) reads
//   back as CR LF. Use setExactText and replaceExactText to fill the area.
// - Other programs receive the clipboard as UTF-8, which has no lone surrogates: they arrive
//   there as '?'. Within this program the clipboard carries them unchanged.
// - A paste or drop from another X program inserts every character it offers (offeredTextOf in
//   mime_text.h), a leading U+FEFF and a trailing U+0000 included. It is read without waiting
//   (pending_texts.h), within 3 s and 32 MiB (x11_selection.h), and lands at the place it was
//   asked for (which moves with the edits made meanwhile) once it arrives, if the area still shows
//   that text and takes input; a drop's source is told it was taken only then. Where the text
//   cannot be had in those bounds, the other program answers wrongly, or the area's whole text was
//   replaced meanwhile, nothing is inserted and textRefused says why.
// - Copy, cut and drag offer the selection also as text/plain;charset=utf-8, exactly, so that a
//   drag within the program and to other programs keeps a leading U+FEFF and every U+0000.
//
// Cost: setExactText and replaceExactText make one document edit, with one insertion per
// stretch of lines whose breaks are of one kind (one in all for a text with CR LF breaks only);
// replaceExactText shows a fresh document and fills it there, so it neither removes the old
// text nor records it for undo, and only the blocks that are painted get a layout (showing a
// filled document would make one for every block); the kept document drops its block layouts.
// exactText() reads the document's raw text once and looks up the format of each line break in
// one search of the document's fragments; after setExactText or replaceExactText, or a paste,
// drop or typed text that took the place of the whole text, until the text changes, it gives the
// text they were given without reading the document (and keeps that string alive meanwhile). Typing
// a character costs what it costs in a QPlainTextEdit; nothing here scans the text per keystroke.
#pragma once

#include "toolkit/document_history.h"
#include "toolkit/text_refusal.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class PendingTexts;
struct OfferedText;

class ExactTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ExactTextEdit(QWidget *parent = nullptr);
    ~ExactTextEdit() override;

    // The whole text of the shown document, every UTF-16 code unit as it was entered; line
    // breaks as they were entered.
    QString exactText() const;
    // Replaces the whole text, clears the undo history (kept documents included) and marks the
    // document unmodified; the cursor goes to the start. Shows the area's own text again if
    // showAside() had put another in its place.
    void setExactText(const QString &text);
    // Replaces the whole text as one step that undo (Ctrl+Z) reverts and redo repeats, in a
    // fresh document; the cursor goes to the start. Shows the area's own text again if
    // showAside() had put another in its place.
    void replaceExactText(const QString &text);
    // Drops at once the kept documents that replaceExactText would drop now, so that the memory
    // they hold serves what is computed before it (a command's buffers).
    void makeRoomForReplacement();
    // The exact text between two cursor positions of the document (from <= to). Positions are
    // clamped to the document; a break lies between its position and the next, so a range that
    // holds a break's position holds all of it, both characters of a CR LF.
    QString exactText(int from, int to) const;

    // Shows the given text in place of the area's own, which stays as it is, history included,
    // until showOwnText(). While it shows, undo and redo act on the shown text alone.
    void showAside(const QString &text);
    void showOwnText();
    bool isShowingAside() const;

    // Whether undo() and redo() would change anything, kept documents included.
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // What undo keeps of the documents replaced by replaceExactText.
    const DocumentHistory &history() const { return history_; }
    void setHistoryLimits(DocumentHistory::Limits limits) { history_.setLimits(limits); }

signals:
    // A paste or drop brought nothing, for the reason given, although the source offers text.
    void textRefused(TextRefusal reason);

public slots:
    // Hide QPlainTextEdit's, which know only the shown document's own history.
    void undo();
    void redo();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // A drop from another X program at globalPosition, whose source answer tells whether its
    // text was taken: read without waiting, it lands where it was dropped.
    bool takeX11Drop(QPoint globalPosition, std::uint32_t time,
                     std::function<void(bool taken)> answer);
    // Puts a text from another program in at its place, if it came and the place is still in
    // the text shown and editable (after a drop the cursor then stands after it); otherwise says
    // why nothing was put in. Whether it went in.
    bool landPending(QTextCursor &place, const OfferedText &offered, bool dropped);
    // Inserts text at the widget's cursor, replacing its selection, as one undo step, and keeps
    // the cursor in view. Given as a QString, the text is shared, not copied, when it takes the
    // place of the whole text (filled_).
    void typeExact(QStringView text);
    void typeExact(const QString &text);
    // Inserts text at the cursor, replacing its selection, as one undo step; text that takes the
    // place of all of the shown own document is then kept as its text (filled_).
    void insertExact(QTextCursor &cursor, const QString &text);
    // Keeps the cursor's insertion format free of break marks, so that text reaching the
    // document past this class never marks its breaks as another kind.
    void clearInheritedBreakMark();
    // A document set up as the shown one is (font, text options, margin), empty.
    std::unique_ptr<QTextDocument> newDocument() const;
    // Shows one of the area's own documents, with the cursor it had.
    void showOwn(DocumentHistory::Entry entry);
    DocumentHistory::Entry leaveOwn();
    // Fills the shown own document, fresh and empty, with a kept text, and puts the cursor back.
    void refillShown(const QString &text, int anchor, int position);
    // Once a document has been shown, its layout holds a QTextLayout for every block, several
    // times the memory of the text itself; a kept document that is not shown needs none. The
    // kept documents are compacted first, kept perhaps among them.
    void dropLayouts(QTextDocument &kept);

    // The one place that gives the base class a document (own_, aside_ or none), with the
    // cursor to show in it. Only the own document, and only while it shows, is watched for
    // edits (ownDocumentEdited); so an edit of a kept document or of the aside text is never
    // taken for one of the shown text.
    void showDocument(QTextDocument *shown, const QTextCursor &cursor);
    // An undo or redo step of the base class, within the shown document's own history, made
    // unwatched: a step is not an edit.
    void stepShown(void (QPlainTextEdit::*step)());
    void watchOwnDocument();
    // An edit of the shown own document, the user's or a fill of this class: the documents
    // ahead no longer follow it (a fill has dropped them already), and what it adds to what
    // the document holds is counted.
    void ownDocumentEdited(int from, int removed, int added);
    // Once the shown document's own history holds more than kept documents may hold together,
    // keeps that document as a kept one (DocumentHistory::Entry::continued) and goes on with its
    // text in a fresh document; undo and redo pass between the two as one line of steps. Waits
    // while a text from another program is on its way to the shown document.
    void boundOwnHistory();

    // The area's own text; shown unless aside_ is. The base class never owns either.
    std::unique_ptr<QTextDocument> own_;
    std::unique_ptr<QTextDocument> aside_;
    // Where the cursor stood in own_ while aside_ is shown.
    QTextCursor ownCursor_;
    DocumentHistory history_;
    // What own_ holds (DocumentHistory::Entry::heldBytes) and its block count after its last
    // change, so that an edit's removed blocks can be told.
    qsizetype ownHeldBytes_ = 0;
    int ownBlocks_ = 1;
    // The text setExactText or replaceExactText last filled own_ with, shared with the caller's,
    // or that typeExact put in place of all of own_, or that own_ was shown again with, until
    // own_ changes or leaves: exactText() gives it without reading the document out.
    std::optional<QString> filled_;
    // Whether own_ was left to bound its history, once (DocumentHistory::Entry::continued).
    bool ownContinued_ = false;
    bool boundQueued_ = false;
    // Set while the shown document is swapped for one with the same text.
    bool quietSwap_ = false;
    // Pastes and drops from other programs on their way.
    std::unique_ptr<PendingTexts> pending_;
};
