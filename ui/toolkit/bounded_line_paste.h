// SPDX-License-Identifier: GPL-3.0-or-later
// Pastes into a one-line field from other X programs without waiting for them, within a size that
// fits the field.
//
// QLineEdit pastes through QClipboard::text(), which waits inside the call for the other program,
// up to several seconds for each request and with no size limit, and its context menu asks the
// clipboard for its text before it shows. On X11 this takes over the field's paste keys
// (QKeySequence::Paste), its middle click (the primary selection) and its context menu: where
// another program holds the clipboard or the selection, its text is read without waiting
// (x11_selection_read.h) within 3 s and sizeLimit bytes, and goes in at the field's cursor once
// it arrives, replacing the selection, if the field still takes input; otherwise refused() is
// told why. At most one read is on its way; a paste asked for meanwhile is refused (TooMany).
// The context menu holds the stock field's items but Copy and Cut, which a field that echoes no
// plain text has not, with Qt's own captions; its Pegar is always offered and asks nobody. Where
// the program holds the clipboard, and off X11, the field pastes as before.
#pragma once

#include "toolkit/text_refusal.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class QLineEdit;
class X11SelectionRead;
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
    void arrived(const OfferedText &offered);
    void showContextMenu(QPoint globalPosition);

    QLineEdit *field_;
    qsizetype sizeLimit_;
    Refused refused_;
    std::unique_ptr<X11SelectionRead> read_;
};
