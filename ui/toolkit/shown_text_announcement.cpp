// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_text_announcement.h"

#include <QAccessible>
#include <QTextDocument>
#include <QWidget>

void announceShownTextReplaced(QWidget &area, const QTextDocument &before,
                               const QTextDocument &after) {
    if (!QAccessible::isActive()) {
        return;
    }
    // The raw text, each block separator as U+2029, is what the widget's own reports of an edit
    // carry.
    const QString removed = before.toRawText();
    const QString inserted = after.toRawText();
    if (removed.isEmpty() && inserted.isEmpty()) {
        return;
    }
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&area, 0, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&area, 0, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&area, 0, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}
