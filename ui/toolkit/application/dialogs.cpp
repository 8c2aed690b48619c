// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/dialogs.h"

#include "accessibility/key_field_accessibility.h"
#include "other_programs/bounded_line_paste.h"

#include <QEvent>
#include <QInputDialog>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {
const QString kApplicationTitle = QStringLiteral("Ulbera");
const QString kOk = QStringLiteral("Aceptar");
const QString kCancel = QStringLiteral("Cancelar");

// A plain modal dialog to the window manager: a title and a close button, nothing to minimise
// or maximise. Window managers that honour these hints show just that; others, openbox among
// them, decide the buttons themselves, and offer maximising only to a window that can be
// resized, which the prompt's fixed size settles.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Wide enough for a prompt of a few short lines, but never wider than most of the screen.
int promptWidth(const QLabel &label) {
    const int wanted = label.fontMetrics().averageCharWidth() * 64;
    const QScreen *screen = label.screen();
    return screen ? std::min(wanted, screen->availableGeometry().width() * 3 / 4) : wanted;
}
// What an input method is told of the key field: that what is typed is sensitive, so that it
// neither learns nor stores it, and that it is not words, so that it neither predicts, corrects
// nor capitalises it.
constexpr Qt::InputMethodHints kKeyFieldHints =
    Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;

// The platform's input context asks the focused field for the text around the cursor, which it
// hands to the input method (on Wayland through the compositor, as text-input's surrounding
// text), whatever the hints say. For the key field it gets none of the key: the surrounding text
// and the selection are empty, and the positions are those in that empty text. Every other
// answer, the hints among them, is the field's own, so typing through an input method works.
class KeyWithheldFromInputMethod final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field == nullptr || event->type() != QEvent::InputMethodQuery) {
            return false;
        }
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        const Qt::InputMethodQueries queries = query->queries();
        for (int bit = 0; bit < 32; ++bit) {
            const auto what = static_cast<Qt::InputMethodQuery>(int(queries & (1U << bit)));
            if (what != 0) {
                query->setValue(what, answer(*field, what));
            }
        }
        query->accept();
        return true;
    }

private:
    static QVariant answer(const QLineEdit &field, Qt::InputMethodQuery what) {
        switch (what) {
        case Qt::ImSurroundingText:
        case Qt::ImCurrentSelection:
        case Qt::ImTextBeforeCursor:
        case Qt::ImTextAfterCursor:
            return QString();
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition:
        case Qt::ImAbsolutePosition:
            return 0;
        case Qt::ImEnabled: {
            // As QWidget answers it for a field that does not itself.
            const QVariant enabled = field.inputMethodQuery(what);
            return enabled.isValid() ? enabled : QVariant(field.isEnabled());
        }
        default:
            return field.inputMethodQuery(what);
        }
    }
};
} // namespace

QString QtDialogs::askText(QWidget *parent, const QString &prompt, const QString &title) {
    QInputDialog dialog(parent, kDialogFlags);
    dialog.setObjectName(QStringLiteral("promptDialog"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    // The field holds the key, which the program does not keep, so it must not leave the process:
    // a plain field would publish whatever is selected in it to the X primary selection, where
    // any X client reads it, and copy, cut and drag would hand it to other programs. In this mode
    // the field does none of that and still shows the key as it is typed; like any password
    // field it hides it while it has not the focus and starts afresh when typed into again.
    dialog.setTextEchoMode(QLineEdit::PasswordEchoOnEdit);
    // The echo mode gives the field these hints, but the dialog replaces its field's hints with
    // its own once it lays itself out: they are set on both.
    dialog.setInputMethodHints(kKeyFieldHints);
    if (auto *field = dialog.findChild<QLineEdit *>()) {
        field->setInputMethodHints(field->inputMethodHints() | kKeyFieldHints);
        field->installEventFilter(new KeyWithheldFromInputMethod(field));
        new BoundedLinePaste(field, kKeyPasteLimit, [this, &dialog](TextRefusal reason) {
            // Once the paste's handling is over, over the prompt, which it leaves as it was.
            QMetaObject::invokeMethod(
                &dialog,
                [this, &dialog, reason] {
                    if (refusalText_) {
                        showCritical(&dialog, refusalText_(reason));
                    }
                },
                Qt::QueuedConnection);
        });
        // A screen reader reads back the key the field shows, as a sighted user sees it.
        showAssistiveTechnologyWhatTheFieldShows(*field);
    }
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    // The prompts are whole sentences: wrap them instead of stretching the dialog off screen.
    // The dialog's layout sets its size from its contents, so the width is the label's.
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(promptWidth(*label));
    }
    // A size of its own that the user cannot change: nothing to stretch into a strip across
    // the screen, and nothing for the window manager to maximise.
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted) {
        return QString();
    }
    return dialog.textValue();
}

void QtDialogs::showCritical(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("criticalMessage"));
    box.setWindowFlags(kDialogFlags);
    box.button(QMessageBox::Ok)->setText(kOk);
    box.exec();
}
