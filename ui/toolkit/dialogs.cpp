// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/dialogs.h"

#include <QInputDialog>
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
