// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs that answer from a script and remember what they were shown, for driving the
// window's commands in tests.
#pragma once

#include "application/dialogs.h"

#include <QStringList>

#include <deque>

struct DialogLog {
    std::deque<QString> answers; // the prompt's answers, in order; "" once they run out
    QStringList prompts;
    QStringList titles;
    QStringList messages;
};

class ScriptedDialogs final : public Dialogs {
public:
    explicit ScriptedDialogs(DialogLog &log)
        : log_(log) {}

    QString askText(QWidget *, const QString &prompt, const QString &title) override {
        log_.prompts << prompt;
        log_.titles << title;
        if (log_.answers.empty()) {
            return QString();
        }
        QString answer = log_.answers.front();
        log_.answers.pop_front();
        return answer;
    }

    void showCritical(QWidget *, const QString &text) override { log_.messages << text; }

private:
    DialogLog &log_;
};
