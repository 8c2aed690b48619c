// SPDX-License-Identifier: GPL-3.0-or-later
// The real key prompt, scripted: what a test does in its field while it shows.
#pragma once

#include "application/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

inline QInputDialog *shownPrompt() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QInputDialog *>(widget);
        if (dialog != nullptr && dialog->objectName() == QLatin1String("promptDialog") &&
            dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs whileShown on the prompt's field once the prompt of dialogs shows, then accepts the
// prompt; returns what askText gave.
inline QString askWhile(QtDialogs &dialogs, const std::function<void(QLineEdit &)> &whileShown) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QInputDialog *dialog = shownPrompt();
        if (dialog == nullptr) {
            return;
        }
        if (auto *field = dialog->findChild<QLineEdit *>()) {
            whileShown(*field);
            ran = true;
        }
        dialog->accept();
    });
    const QString answer =
        dialogs.askText(nullptr, QStringLiteral("Escriba la clave"), QStringLiteral("Clave"));
    EXPECT_TRUE(ran) << "the prompt's field never showed";
    return answer;
}

inline QString askWhile(const std::function<void(QLineEdit &)> &whileShown) {
    QtDialogs dialogs;
    return askWhile(dialogs, whileShown);
}
