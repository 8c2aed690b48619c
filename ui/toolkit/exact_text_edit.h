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
// - Undo and redo restore exact text, breaks included. Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z
//   both redo on every platform and desktop, as do the platform's own redo keys.
// - A break that reaches the document by a path that bypasses this class (the base class's
//   setPlainText, insertPlainText or appendPlainText, or an input method's commit string) reads
//   back as CR LF. Use setExactText and replaceExactText to fill the area.
// - Other programs receive the clipboard as UTF-8, which has no lone surrogates: they arrive
//   there as '?'. Within this program the clipboard carries them unchanged.
//
// Cost: setExactText and replaceExactText make one document edit, with one insertion per line;
// exactText() reads the document's raw text once and looks up one format per line. Typing a
// character costs what it costs in a QPlainTextEdit; nothing here scans the text per keystroke.
#pragma once

#include <QPlainTextEdit>

class ExactTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ExactTextEdit(QWidget *parent = nullptr);

    // The whole text, every UTF-16 code unit as it was entered; line breaks as they were entered.
    QString exactText() const;
    // Replaces the whole text, clears the undo history and marks the document unmodified; the
    // cursor goes to the start.
    void setExactText(const QString &text);
    // Replaces the whole text as one step that undo (Ctrl+Z) reverts and redo (Ctrl+Y) repeats;
    // the cursor goes to the start.
    void replaceExactText(const QString &text);
    // The exact text between two cursor positions of the document (from <= to). Positions are
    // clamped to the document; a break lies between its position and the next, so a range that
    // holds a break's position holds all of it, both characters of a CR LF.
    QString exactText(int from, int to) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Inserts text at the widget's cursor, replacing its selection, as one undo step, and keeps
    // the cursor in view.
    void typeExact(QStringView text);
    // Keeps the cursor's insertion format free of break marks, so that text reaching the
    // document past this class never marks its breaks as another kind.
    void clearInheritedBreakMark();
};
