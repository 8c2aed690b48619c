// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology where the focus lands, not where it passes.
//
// Qt hands the focus back on its own when a menu closes or a window becomes active again, and
// reports it at once; the command then moves the focus on or opens a dialog in the same step, and
// a screen reader is cut off mid-word. Once installed, such a hand-back is reported once the step
// has ended, only if the focus is still there and no other modal dialog came up; any other focus
// move is reported at once and replaces a held hand-back. Every other report passes unchanged.
#pragma once

#include "report_hook.h"

#include <QObject>
#include <QPointer>

class QApplication;

// One step of the accessibility layer (accessibility_layer.h).
class FocusAnnouncements final : public QObject {
public:
    // Watches the application's focus moves until it is destroyed; the reports that pass, and the
    // hand-backs held until the step's end, go on to next.
    FocusAnnouncements(QApplication &app, ReportStage next);

    void report(QAccessibleEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    ReportStage next_;
    QPointer<QObject> handedBackTo_;
    QPointer<QObject> held_;
    bool releaseQueued_ = false;
};
