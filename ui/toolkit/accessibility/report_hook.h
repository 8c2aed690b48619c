// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the program hooks into Qt's delivery of reports to assistive technology.
//
// Qt documents no way to see a report (QAccessibleEvent) before the platform's bridge is handed
// it, nor to be told when assistive technology starts or stops listening; the layer needs both.
// It relies on two hooks that qaccessible.h declares and Qt's documentation leaves out, each used
// here alone, and tests/report_hook_test.cpp fails when a Qt release changes what is relied on:
// - QAccessible::installUpdateHandler: while a handler is installed, updateAccessibility hands it
//   every report, whether or not anything listens, and delivers none to the platform itself;
//   with none installed it delivers to the platform while something listens. Installing returns
//   the handler that was there before.
// - QAccessible::installActivationObserver: the observer is told each time assistive technology
//   starts or stops listening (QAccessible::setActive).
#pragma once

#include <QAccessible>

#include <functional>

// A step on a report's way to the platform: it passes the report on, changed or not, or another
// in its place, or drops it.
using ReportStage = std::function<void(QAccessibleEvent *event)>;

// Sees every report from the moment it is made until it is destroyed; only one may exist at a
// time. Its destructor puts back whatever handler was installed before it.
class ReportHook final : public QAccessible::ActivationObserver {
public:
    // Each report goes to sees, which reaches the platform through deliver() alone; activeChanged
    // is told when assistive technology starts or stops listening.
    ReportHook(ReportStage sees, std::function<void(bool active)> activeChanged);
    ~ReportHook() override;
    ReportHook(const ReportHook &) = delete;
    ReportHook &operator=(const ReportHook &) = delete;

    // Hands the report to the platform's bridge as Qt would with no hook, or to the handler this
    // hook took the place of, if there was one; the hook stays installed.
    static void deliver(QAccessibleEvent *event);

private:
    static void handle(QAccessibleEvent *event);
    void accessibilityActiveChanged(bool active) override;

    static inline ReportHook *instance_ = nullptr;
    ReportStage sees_;
    std::function<void(bool)> activeChanged_;
    QAccessible::UpdateHandler replaced_ = nullptr;
};
