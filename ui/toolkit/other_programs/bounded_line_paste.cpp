// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/bounded_line_paste.h"

#include "other_programs/x11_offered_text.h"
#include "selection_reads.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

namespace {

// Which of another X program's selections a paste would read: none where this program holds it,
// or off X11.
std::optional<X11Selection> otherProgramsSelection(bool primary) {
    const QClipboard::Mode mode = primary ? QClipboard::Selection : QClipboard::Clipboard;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data ? otherProgramsX11Selection(*data) : std::nullopt;
}

// Puts text into the field as typed text goes in. A field that shows what is typed only while it
// is edited (PasswordEchoOnEdit, the key prompt's) would mask a text inserted with insert() at
// once, as Qt's own paste does. Given as an input method's committed text, the text shows as a
// typed key does: the field starts afresh where it hid what it held, as typing does, and then
// shows what it holds until it loses the focus. That QLineEdit enters that state on an input
// method's text as on a key's is not spelt out in its documentation; key_field_paste_test and
// dialogs_tests fail if a release stops doing so.
void insertAsTyped(QLineEdit &field, const QString &text) {
    if (field.echoMode() != QLineEdit::PasswordEchoOnEdit) {
        field.insert(text);
        return;
    }
    QInputMethodEvent entered;
    entered.setCommitString(text);
    QCoreApplication::sendEvent(&field, &entered);
}

// The stock field's caption, in Qt's own translation.
QString qtCaption(const char *text) {
    return QCoreApplication::translate("QLineEdit", text);
}

} // namespace

BoundedLinePaste::BoundedLinePaste(QLineEdit *field, qsizetype sizeLimit, Refused refused)
    : QObject(field)
    , field_(field)
    , refused_(std::move(refused))
    , reads_(std::make_unique<SelectionReads>(1, sizeLimit, this)) {
    field->installEventFilter(this);
}

BoundedLinePaste::~BoundedLinePaste() = default;

// The field is looked at only for the events taken over: others come also while it is being
// destroyed (its focus going).
bool BoundedLinePaste::eventFilter(QObject *watched, QEvent *event) {
    if (watched != field_) {
        return false;
    }
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    switch (event->type()) {
    case QEvent::KeyPress:
        // The paste keys on every platform: what this program holds, and off X11 what Qt reads,
        // goes in as typed text does too.
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) ||
            field_->isReadOnly()) {
            return false;
        }
        if (!pasteFromOtherProgram(false)) {
            pasteAsQtReadsIt(false);
        }
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!x11 || mouse->button() != Qt::MiddleButton || field_->isReadOnly()) {
            return false;
        }
        if (!pasteFromOtherProgram(true)) {
            // As Qt's own middle click: at the place clicked.
            field_->setCursorPosition(field_->cursorPositionAt(mouse->position().toPoint()));
            pasteAsQtReadsIt(true);
        }
        return true;
    }
    case QEvent::ContextMenu:
        if (!x11) {
            return false;
        }
        showContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

bool BoundedLinePaste::pasteFromOtherProgram(bool primary) {
    if (field_->isReadOnly()) {
        return false;
    }
    const std::optional<X11Selection> selection = otherProgramsSelection(primary);
    if (!selection) {
        return false;
    }
    reads_->start(*selection, 0, [this](const OfferedText &offered) { arrived(offered); });
    return true;
}

void BoundedLinePaste::pasteAsQtReadsIt(bool primary) {
    const QString text =
        QGuiApplication::clipboard()->text(primary ? QClipboard::Selection : QClipboard::Clipboard);
    if (!text.isEmpty()) {
        insertAsTyped(*field_, text);
    }
}

void BoundedLinePaste::arrived(const OfferedText &offered) {
    if (offered.refusal) {
        refused_(*offered.refusal == TextRefusal::TooLarge ? TextRefusal::TooLongForField
                                                           : *offered.refusal);
    } else if (!field_->isEnabled() || field_->isReadOnly() || !field_->isVisible()) {
        refused_(TextRefusal::Superseded);
    } else if (!offered.text.isEmpty()) {
        insertAsTyped(*field_, offered.text);
    }
}

void BoundedLinePaste::showContextMenu(QPoint globalPosition) {
    auto *menu = new QMenu(field_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !field_->isReadOnly();
    QAction *undo = menu->addAction(qtCaption("&Undo"), field_, &QLineEdit::undo);
    undo->setEnabled(editable && field_->isUndoAvailable());
    QAction *redo = menu->addAction(qtCaption("&Redo"), field_, &QLineEdit::redo);
    redo->setEnabled(editable && field_->isRedoAvailable());
    menu->addSeparator();
    QAction *paste = menu->addAction(qtCaption("&Paste"), this, [this] {
        if (!pasteFromOtherProgram(false)) {
            pasteAsQtReadsIt(false);
        }
    });
    paste->setEnabled(editable);
    QAction *remove = menu->addAction(qtCaption("Delete"), field_, &QLineEdit::del);
    remove->setEnabled(editable && field_->hasSelectedText());
    menu->addSeparator();
    QAction *all = menu->addAction(qtCaption("Select All"), field_, &QLineEdit::selectAll);
    all->setEnabled(!field_->text().isEmpty() && field_->selectedText() != field_->text());
    menu->popup(globalPosition);
}
