// SPDX-License-Identifier: GPL-3.0-or-later
// AreaDocuments: which document a text area shows, and undo across the documents it replaced.
//
// The area's own text lives in a document of this class's; replaceOwn() keeps that document
// whole in a DocumentHistory, with its own undo history, and shows a fresh one. undo() past the
// start of the shown document's history shows the one before it again, cursor and history as
// they were; redo() goes forward likewise; editing a document that undo went back to drops the
// documents ahead of it. Once the shown document's own history holds more than kept documents
// may hold together, it is kept as one of them and its text goes on in a fresh document (after
// the edit, and not while a text is on its way to it); undo and redo pass between the two with no
// step that changes nothing.
//
// showAside() shows another text in place of the own one, which stays as it was, history
// included, until showOwnText(); meanwhile undo and redo act on the aside text alone.
//
// Every change of the view's document goes through one function: it calls Hooks::shownReplaced,
// tells assistive technology the whole text was replaced (not when a document is swapped for one
// with the same text), and watches the own document for edits only while it is shown.
#pragma once

#include "text_area/document_history.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <optional>

// HeldBytesCount: what the shown document of a text area holds, by DocumentHistory's count
// (Entry::heldBytes), brought up to date edit by edit, so that the area can tell when the
// document's own undo history outgrows what kept documents may hold.
//
// Fills that undo does not record are counted by the caller (countFill, countRefill); every
// other edit by edited(), which adds DocumentHistory::editedBytes for the text it adds and the
// blocks it adds or removes, and nothing when the document records no undo. resume, countFill,
// countRefill and rebase take the document's blocks as they are as the base for the next edit.
class HeldBytesCount {
public:
    qsizetype bytes() const { return bytes_; }
    // Counts on from what a kept document held.
    void resume(qsizetype heldBytes, const QTextDocument &document);
    // After a fill of a fresh document: its estimate alone.
    void countFill(const QTextDocument &document);
    // After a fill of a document that was in use: emptying it may keep the tables its history
    // grew, so what it held stays counted, and its estimate is added.
    void countRefill(const QTextDocument &document);
    // Takes the document's block count as the base again, once edits went uncounted (an undo or
    // redo step: a step adds nothing to what the document holds).
    void rebase(const QTextDocument &document) { blocks_ = document.blockCount(); }
    // An edit of document, as QTextDocument::contentsChange gives it.
    void edited(const QTextDocument &document, int from, int added);
    // What the document holds beyond its text's own estimate: what its undo history holds.
    qsizetype historyBytes(const QTextDocument &document) const;

private:
    qsizetype bytes_ = 0;
    // The block count after the last edit, so that an edit's removed blocks can be told.
    int blocks_ = 1;
};

class AreaDocuments final : public QObject {
public:
    struct Hooks {
        // The view is given another document: what was on its way to the old one goes nowhere.
        std::function<void()> shownReplaced;
        // Whether a text is on its way to the shown document.
        std::function<bool()> textOnItsWay;
    };

    // Gives view an empty own document, set up as view's document was.
    AreaDocuments(QPlainTextEdit &view, Hooks hooks);
    // Leaves view with a document of its own.
    ~AreaDocuments() override;

    QTextDocument &own() { return *own_; }
    bool isShowingAside() const { return view_.document() != own_.get(); }

    // Shows the own document, emptied and filled with text, with its cursor at the start; kept
    // documents are dropped. The text is then remembered as the own text.
    void fillOwn(const QString &text);
    // Keeps the own document and shows a fresh one filled with text, the cursor at its start, as
    // one step of undo. The text is then remembered as the own text.
    void replaceOwn(const QString &text);
    // Whether putting text in place of a part of the own document, as an edit, would make the
    // document's own history outgrow what kept documents may hold: its text would then go on in
    // a fresh document, filled again once the edit is over.
    bool editOutgrowsHistory(QStringView text) const;
    // Puts text in place of from..to of the own document (positions of it, from <= to) as one
    // step of undo, filling a fresh document once with the result, as replaceOwn does: the own
    // document is kept as it was. The view's cursor moves as the edit would move it (after the
    // text where it stood within or at from..to), and the returned cursor stands after the text.
    QTextCursor replaceOwnPart(int from, int to, const QString &text);
    // Drops at once the kept documents that replaceOwn would drop now, so that the memory they
    // hold serves what is computed before it (a command's buffers).
    void makeRoomForReplacement();
    // The own document's text, while it shows and since it was filled or rememberOwnText()
    // was told it, until it changes: shared, not read out of the document. Otherwise null. The
    // text is also kept beside the document through its edits (exact_text::keep), until it
    // leaves to be kept for undo.
    const QString *rememberedOwnText() const;
    void rememberOwnText(const QString &text);

    void showAside(const QString &text);
    void showOwnText();

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    void undo();
    void redo();

    const DocumentHistory &history() const { return history_; }
    void setHistoryLimits(DocumentHistory::Limits limits) { history_.setLimits(limits); }

    // Gives every document the view's font (the view gives it only to the shown one).
    void followFont(const QFont &font);

private:
    // A document set up as the shown one is (font, text options, margin), empty.
    std::unique_ptr<QTextDocument> newDocument() const;
    // Shows one of the own documents, with the cursor it had.
    void showOwn(DocumentHistory::Entry entry);
    DocumentHistory::Entry leaveOwn();
    // Keeps the own document as the most recent behind (continued: to bound its history) and
    // shows a fresh one.
    void keepOwnAndShowFresh(bool continued);
    // A kept document that is not shown needs no layout, which holds a QTextLayout for every
    // block once shown: several times the memory of the text.
    void dropLayouts(QTextDocument &kept);
    // Fills the shown own document, fresh and empty, laying out only the blocks painted; the
    // view's cursor is then at the start.
    void fillShownOwn(const QString &text);
    // A cursor on the own document selecting from anchor to position.
    QTextCursor ownSelection(int anchor, int position) const;
    // Fills the shown own document, fresh and empty, with a kept text, and puts the cursor back.
    void refillShown(const QString &text, int anchor, int position);
    // The one place that gives the view a document (own_, aside_ or none) and a cursor in it.
    void showDocument(QTextDocument *shown, const QTextCursor &cursor);
    // An undo or redo step of the view within the shown document's own history, unwatched: a
    // step is not an edit.
    void stepShown(void (QPlainTextEdit::*step)());
    void watchOwnDocument();
    void ownDocumentEdited(int from, int removed, int added);
    void boundOwnHistory();

    QPlainTextEdit &view_;
    Hooks hooks_;
    // The view never owns either.
    std::unique_ptr<QTextDocument> own_;
    std::unique_ptr<QTextDocument> aside_;
    // Where the cursor stood in own_ while aside_ is shown.
    QTextCursor ownCursor_;
    DocumentHistory history_;
    HeldBytesCount ownHeld_;
    std::optional<QString> remembered_;
    // Whether own_ was left to bound its history, once (DocumentHistory::Entry::continued).
    bool ownContinued_ = false;
    bool boundQueued_ = false;
    // Set while the shown document is swapped for one with the same text.
    bool quietSwap_ = false;
};
