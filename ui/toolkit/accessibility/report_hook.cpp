// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_hook.h"

#include <utility>

ReportHook::ReportHook(ReportStage sees, std::function<void(bool active)> activeChanged)
    : sees_(std::move(sees))
    , activeChanged_(std::move(activeChanged)) {
    Q_ASSERT(instance_ == nullptr);
    instance_ = this;
    replaced_ = QAccessible::installUpdateHandler(&ReportHook::handle);
    QAccessible::installActivationObserver(this);
}

ReportHook::~ReportHook() {
    QAccessible::removeActivationObserver(this);
    // A handler installed on top of this one stays; what it passes on goes to the platform.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(replaced_);
    if (current != &ReportHook::handle) {
        QAccessible::installUpdateHandler(current);
    }
    instance_ = nullptr;
}

void ReportHook::deliver(QAccessibleEvent *event) {
    if (instance_ != nullptr && instance_->replaced_ != nullptr) {
        instance_->replaced_(event);
        return;
    }
    // Qt delivers to the platform only while no handler is installed: for this one report, none
    // is.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}

void ReportHook::handle(QAccessibleEvent *event) {
    if (instance_ != nullptr) {
        instance_->sees_(event);
    } else {
        deliver(event);
    }
}

void ReportHook::accessibilityActiveChanged(bool active) {
    activeChanged_(active);
}
