#include "ui/toolkit/dialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
const QString kApplicationTitle = QStringLiteral("Ulbera");
const QString kOk = QStringLiteral("Aceptar");
const QString kCancel = QStringLiteral("Cancelar");
} // namespace

QString QtDialogs::askText(QWidget *parent, const QString &prompt, const QString &title) {
    QInputDialog dialog(parent);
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
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        label->setWordWrap(true);
    }
    dialog.setMinimumWidth(420);
    if (dialog.exec() != QDialog::Accepted) {
        return QString();
    }
    return dialog.textValue();
}

void QtDialogs::showCritical(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("criticalMessage"));
    box.button(QMessageBox::Ok)->setText(kOk);
    box.exec();
}
