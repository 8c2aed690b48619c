// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps what is not on screen away from assistive technology.
//
// Qt puts every child widget on the accessibility bus, hidden or not, contents and all. Once
// installed, a plain QWidget container shows assistive technology only its children that are not
// hidden, and a hidden control's reports are dropped, but the one that says it was hidden. The
// control keeps its name, role and contents for the program, and is on the bus again once shown.
// Left as Qt offers them: the menu bar's closed menus (a screen reader learns their items from
// them) and the widgets Qt's own controls are made of.
#pragma once

#include "report_hook.h"

// One step of the accessibility layer (accessibility_layer.h); only one may exist at a time.
class HiddenFromAssistiveTechnology {
public:
    // Gives plain containers the interface that lists only their shown children, until it is
    // destroyed; the reports that pass go on to next.
    explicit HiddenFromAssistiveTechnology(ReportStage next);
    ~HiddenFromAssistiveTechnology();
    HiddenFromAssistiveTechnology(const HiddenFromAssistiveTechnology &) = delete;
    HiddenFromAssistiveTechnology &operator=(const HiddenFromAssistiveTechnology &) = delete;

    void report(QAccessibleEvent *event);

private:
    ReportStage next_;
};
