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
