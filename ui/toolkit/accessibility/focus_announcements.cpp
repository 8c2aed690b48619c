// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_announcements.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Qt's hand-backs: after a popup, after the menu bar's keyboard mode, to an activated window.
bool isHandBack(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
           reason == Qt::ActiveWindowFocusReason;
}

} // namespace

FocusAnnouncements::FocusAnnouncements(QApplication &app, ReportStage next)
    : next_(std::move(next)) {
    app.installEventFilter(this);
}

bool FocusAnnouncements::eventFilter(QObject *watched, QEvent *event) {
    // A widget is sent its focus-in event just before Qt reports the focus on it.
    // (The style and the native window see the event too.)
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        const bool handBack = isHandBack(static_cast<QFocusEvent *>(event)->reason());
        handedBackTo_ = handBack ? watched : nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void FocusAnnouncements::report(QAccessibleEvent *event) {
    if (event->type() == QAccessible::Focus) {
        QObject *object = event->object();
        const bool handBack = object != nullptr && object == handedBackTo_ && event->child() < 0;
        handedBackTo_ = nullptr;
        if (handBack) {
            held_ = object;
            if (!releaseQueued_) {
                releaseQueued_ = true;
                QTimer::singleShot(0, this, &FocusAnnouncements::release);
            }
            return;
        }
        // The focus has gone on, on its own: the hand-back it passed is not announced.
        held_ = nullptr;
    }
    next_(event);
}

void FocusAnnouncements::release() {
    releaseQueued_ = false;
    auto *widget = qobject_cast<QWidget *>(held_.data());
    held_ = nullptr;
    if (widget == nullptr || QApplication::focusWidget() != widget) {
        return;
    }
    // A dialog that came up takes the focus as soon as it is active, and is announced then.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != widget->window()) {
        return;
    }
    QAccessibleEvent focus(widget, QAccessible::Focus);
    next_(&focus);
}
