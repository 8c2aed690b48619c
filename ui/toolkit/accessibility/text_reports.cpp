// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_reports.h"

#include "changed_part.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

TextReports::TextReports(QObject *parent, ReportStage next)
    : QObject(parent)
    , next_(std::move(next)) {
    Q_ASSERT(instance_ == nullptr);
    instance_ = this;
}

TextReports::~TextReports() {
    instance_ = nullptr;
}

void TextReports::watch(QPlainTextEdit &area) {
    Watched &watched = areas_[&area];
    watched.area = &area;
    if (QAccessible::isActive()) {
        watched.known = area.document()->toRawText();
    }
    connect(&area, &QObject::destroyed, this, [this, key = &area] { areas_.remove(key); });
}

void TextReports::hold(QPlainTextEdit &area) {
    const auto found = areas_.find(&area);
    if (found == areas_.end() || !QAccessible::isActive()) {
        return;
    }
    if (!found->held) {
        found->held = true;
        found->focusedWhenHeld = area.hasFocus();
        QTimer::singleShot(0, this, [this, key = &area] { release(key, Caret::Told); });
    }
}

void TextReports::activeChanged(bool active) {
    for (Watched &watched : areas_) {
        watched.known = active && watched.area ? watched.area->document()->toRawText() : QString();
    }
}

namespace {

bool hasText(QAccessibleEvent *event) {
    QAccessibleInterface *iface = event->accessibleInterface();
    return iface != nullptr && iface->textInterface() != nullptr;
}

} // namespace

void TextReports::report(QAccessibleEvent *event) {
    const QAccessible::Event type = event->type();
    if (type == QAccessible::Focus && event->child() < 0) {
        // The focus comes to an area whose new text waits: the text is told first, while the
        // focus is elsewhere, and the focus then reads it once, where it lands.
        release(event->object(), Caret::WithTheFocus);
        next_(event);
        return;
    }
    const bool textChanged = type == QAccessible::TextInserted ||
                             type == QAccessible::TextRemoved || type == QAccessible::TextUpdated;
    if (!textChanged && type != QAccessible::TextCaretMoved) {
        next_(event);
        return;
    }
    const auto found = areas_.find(event->object());
    if (found == areas_.end() || found->area.isNull()) {
        if (textChanged && !hasText(event)) {
            // A label whose text can be selected (a message box's) lays it out in a document,
            // which reports each change for the label; but a label has no text interface, so
            // a screen reader could read nothing of the report, and the platform's bridge
            // drops it (Qt 6.8's with a warning on the program's output).
            return;
        }
        next_(event);
        return;
    }
    if (found->held) {
        // The cursor's moves too: a screen reader takes a caret moving in a control for the
        // focus arriving there, and would then let the focus's own report pass unspoken.
        return;
    }
    if (!textChanged) {
        next_(event);
        return;
    }
    qsizetype position = 0;
    qsizetype removedLength = 0;
    QString inserted;
    if (type == QAccessible::TextInserted) {
        const auto *insertion = static_cast<QAccessibleTextInsertEvent *>(event);
        position = insertion->changePosition();
        inserted = insertion->textInserted();
    } else if (type == QAccessible::TextRemoved) {
        const auto *removal = static_cast<QAccessibleTextRemoveEvent *>(event);
        position = removal->changePosition();
        removedLength = removal->textRemoved().size();
    } else {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        position = update->changePosition();
        removedLength = update->textRemoved().size();
        inserted = update->textInserted();
    }
    QString &known = found->known;
    position = std::clamp<qsizetype>(position, 0, known.size());
    removedLength = std::min(removedLength, known.size() - position);
    QString removed = known.mid(position, removedLength);
    if (removed == inserted) {
        return;
    }
    known.replace(position, removedLength, inserted);
    // Qt re-reports a paragraph an input method touched (a letter composed with a dead key) as
    // the whole paragraph removed and inserted again: what is told is the change itself, the
    // characters that differ, as a screen reader echoes a letter typed.
    const auto [kept, changedRemoved, changedInserted] = changedPart(removed, inserted);
    tell(*found->area, int(position + kept), changedRemoved, changedInserted);
}

void TextReports::release(QObject *key, Caret caret) {
    const auto found = areas_.find(key);
    if (found == areas_.end() || !found->held) {
        return;
    }
    found->held = false;
    if (found->area.isNull() || !QAccessible::isActive()) {
        return;
    }
    const QString shown = found->area->document()->toRawText();
    const QString known = std::exchange(found->known, shown);
    if (!known.isEmpty() || !shown.isEmpty()) {
        tell(*found->area, 0, known, shown);
    }
    // Where the cursor is, when the focus stayed in the area through the step. Where the focus
    // comes back to it later (a dialog closed, and its window becomes active again only when the
    // platform says so: on Wayland, at times after the step), the focus report tells the cursor
    // itself; told before it, the cursor's move would be taken for the focus arriving unspoken.
    if (caret == Caret::Told && found->focusedWhenHeld && found->area->hasFocus()) {
        QAccessibleTextCursorEvent moved(found->area.data(), found->area->textCursor().position());
        next_(&moved);
    }
}

void TextReports::tell(QPlainTextEdit &area, int position, const QString &removed,
                       const QString &inserted) {
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&area, position, inserted);
        next_(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&area, position, removed);
        next_(&event);
    } else {
        QAccessibleTextUpdateEvent event(&area, position, removed, inserted);
        next_(&event);
    }
}
