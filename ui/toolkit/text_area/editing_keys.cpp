// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

// Classifies key presses from the event alone, keeping no state: one test weighs key and
// modifiers, the other the text carried and then the modifiers.
bool isRedoKey(const QKeyEvent *event) {
    if (event->matches(QKeySequence::Redo)) {
        return true;
    }
    // The comparisons below are exact, so a leftover keypad flag would make them fail.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
           (event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

bool qtTypesText(const QKeyEvent *event) {
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Equality rather than a bit test lets Ctrl+Alt, which Windows reports for AltGr, through to
    // the character check.
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    // A character beyond U+FFFF arrives as two units, and a high surrogate alone is not printable.
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first == u'\t' ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}
