// SPDX-License-Identifier: GPL-3.0-or-later
// Pastes into a one-line field from other X programs without waiting, within a size that fits the
// field.
//
// QLineEdit pastes through QClipboard::text(), which waits for the other program with no size
// limit, and its context menu asks for the text before it shows. On X11 this takes over the
// field's paste keys, its middle click (the primary selection) and its context menu: another
// program's text is read without waiting (x11_selection_read.h) within sizeLimit bytes and goes in
// at the cursor, in place of the selection, when it arrives if the field still takes input;
// otherwise refused() says why. It goes in as typed text does: a field that shows its text only
// while edited (PasswordEchoOnEdit) shows it, as it shows a typed key. One read at a time
// (selection_reads.h); a paste meanwhile is refused (TooMany). The menu has the stock items but
// Copy and Cut (the field echoes no plain text), with Qt's captions, and its Pegar is always
// offered and asks nobody. Where this program holds the clipboard, and off X11 (the paste keys
// alone), the field pastes the text Qt's clipboard gives, as Qt does, but as typed text goes in.
#pragma once

#include "other_programs/text_refusal.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class QLineEdit;
class SelectionReads;
struct OfferedText;

class BoundedLinePaste final : public QObject {
public:
    using Refused = std::function<void(TextRefusal reason)>;

    // Installs itself on field, which owns it.
    BoundedLinePaste(QLineEdit *field, qsizetype sizeLimit, Refused refused);
    ~BoundedLinePaste() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the clipboard (or the primary selection) if another program holds it; false when the
    // field should paste it as Qt does.
    bool pasteFromOtherProgram(bool primary);
    // Pastes the text Qt's clipboard gives, as Qt's own paste does, but as typed text goes in.
    void pasteAsQtReadsIt(bool primary);
    void arrived(const OfferedText &offered);
    void showContextMenu(QPoint globalPosition);

    QLineEdit *field_;
    Refused refused_;
    std::unique_ptr<SelectionReads> reads_;
};
