// SPDX-License-Identifier: GPL-3.0-or-later
// The two modal dialogs the window asks for, behind an interface so that tests can script the
// user's answers. QtDialogs is the real one.
#pragma once

#include "other_programs/text_refusal.h"

#include <QString>

#include <functional>
#include <utility>

class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal prompt showing the prompt text, with an empty input field, OK and Cancel.
    // Returns the typed text as typed, or the empty text when the user cancels.
    virtual QString askText(QWidget *parent, const QString &prompt, const QString &title) = 0;

    // A modal message with the critical icon and one OK button, captioned with the
    // application's title; returns when the user dismisses it.
    virtual void showCritical(QWidget *parent, const QString &text) = 0;
};

// QInputDialog and QMessageBox, with Spanish button texts set even where Qt's translation is
// missing, and the title "Ulbera" on the message. The prompt's field takes a paste from another
// program within a key's size (kKeyPasteLimit) and without waiting for it
// (bounded_line_paste.h); when such a paste brings nothing, a message over the prompt says why,
// in the words refusalText gives.
class QtDialogs final : public Dialogs {
public:
    // The most bytes a paste into the prompt's field takes: a key is six digits, and this leaves
    // room for what may stand around them in a text they are copied from.
    static constexpr qsizetype kKeyPasteLimit = 256;

    explicit QtDialogs(std::function<QString(TextRefusal)> refusalText = {})
        : refusalText_(std::move(refusalText)) {}

    QString askText(QWidget *parent, const QString &prompt, const QString &title) override;
    void showCritical(QWidget *parent, const QString &text) override;

private:
    std::function<QString(TextRefusal)> refusalText_;
};
