// SPDX-License-Identifier: GPL-3.0-or-later
// ExactTextEdit: a plain-text area that gives back every UTF-16 code unit exactly as it was set,
// typed, pasted or dropped. QPlainTextEdit would turn lone CR and LF, U+2029, U+2028 and U+00A0
// into its own breaks and spaces, and a ciphertext holds them anywhere.
//
// - exactText() after setExactText(s) or replaceExactText(s) is s, lone surrogates, U+0000 and
//   noncharacters included. CR LF, a lone CR or LF, U+2029, U+FDD0 and U+FDD1 each show as one
//   line break and count as one position ("LF CR" is two); every other code unit, a lone
//   surrogate too, counts as one. Undo and redo restore the text as exactly.
// - Enter and Shift+Enter (keypad too) type CR LF. Typing, paste and drop insert exactly what they
//   carry in place of the selection, each as one undo step; copy, cut and drag offer exactly the
//   selection as text/plain and text/plain;charset=utf-8 (under X11 text/plain alone,
//   exact_text_mime_data.h). Other programs get a lone surrogate as
//   '?', this one gets it unchanged. A break that comes in past this class (setPlainText, an
//   input method) reads as CR LF.
// - Ctrl+Z undoes; Ctrl+Y, Ctrl+Shift+Z and the platform's redo keys redo. These keys and the
//   context menu's Deshacer and Rehacer step across the documents replaceExactText kept
//   (area_documents.h), within history()'s limits.
// - A paste or drop from another X program brings every character it offers (x11_offered_text.h),
//   read without waiting, within 3 s and 32 MiB (pending_texts.h, x11_selection.h). It lands at the
//   place it was asked for, which moves with the edits made meanwhile, if the area still shows
//   that text and takes input, and only then is a drop's source told it was taken; otherwise, or
//   when the text cannot be had, nothing goes in and textRefused says why.
// - Cost: a fill is one document edit; replaceExactText lays out only the blocks painted; after a
//   fill, or typing in place of the whole text, exactText() shares that text until the text
//   changes, and after edits reads out only the stretch they changed (exact_text::readWhole).
//   Nothing scans the text per keystroke.
#pragma once

#include "other_programs/text_refusal.h"
#include "text_area/document_history.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <memory>

class AreaDocuments;
class PendingTexts;
struct OfferedText;

class ExactTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ExactTextEdit(QWidget *parent = nullptr);
    ~ExactTextEdit() override;

    // The shown document's whole text.
    QString exactText() const;
    // The text between two positions (from <= to), clamped to the document; a range that holds a
    // break's position holds all of it.
    QString exactText(int from, int to) const;
    // Replaces the whole text and clears undo, kept documents included; the document is
    // unmodified and the cursor at the start. Shows the own text again in place of an aside one.
    void setExactText(const QString &text);
    // Replaces the whole text as one undo step, in a fresh document; the cursor at the start.
    // Shows the own text again in place of an aside one.
    void replaceExactText(const QString &text);
    // Drops at once the kept documents that replaceExactText would drop now, so that the memory
    // they hold serves what a command computes before it.
    void makeRoomForReplacement();

    // Shows text in place of the area's own, which stays as it is, history included, until
    // showOwnText(). Meanwhile undo and redo act on the aside text alone.
    void showAside(const QString &text);
    void showOwnText();
    bool isShowingAside() const;

    // Whether undo() and redo() would change anything, kept documents included.
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // What undo keeps of the documents replaced by replaceExactText.
    const DocumentHistory &history() const;
    void setHistoryLimits(DocumentHistory::Limits limits);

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
    // A drop from another X program; its source is answered whether its text was taken.
    bool takeX11Drop(QPoint globalPosition, std::uint32_t time,
                     std::function<void(bool taken)> answer);
    // Puts a text from another program in at place if it came and place is still in the own text
    // shown and editable (after a drop the cursor then stands after it); otherwise says why not.
    bool landPending(QTextCursor &place, const OfferedText &offered, bool dropped);
    // Inserts text at the view's cursor in place of its selection, as one undo step, and keeps
    // the cursor in view.
    void typeExact(QStringView text);
    void typeExact(const QString &text);
    // Inserts text at cursor in place of its selection, as one undo step; text that takes the
    // place of all of the own text is remembered as it, shared.
    void insertExact(QTextCursor &cursor, const QString &text);
    // Keeps the cursor's insertion format free of break marks, so that text reaching the
    // document past this class never marks its breaks as another kind.
    void clearInheritedBreakMark();

    // Pastes and drops from other programs on their way; made before documents_, which asks it.
    std::unique_ptr<PendingTexts> pending_;
    std::unique_ptr<AreaDocuments> documents_;
};
