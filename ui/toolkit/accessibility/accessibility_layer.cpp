// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility/accessibility_layer.h"

#include "composed_letter_keys.h"
#include "focus_announcements.h"
#include "hidden_from_assistive_technology.h"
#include "report_hook.h"
#include "text_reports.h"

#include <QApplication>

namespace {

// The rules, each handing what passes to the next, and the hook that hands them every report.
class AccessibilityLayer final : public QObject {
public:
    explicit AccessibilityLayer(QApplication &app)
        : QObject(&app)
        , composedKeys_(this)
        , hidden_(&ReportHook::deliver)
        , text_(this, [this](QAccessibleEvent *event) { hidden_.report(event); })
        , focus_(app, [this](QAccessibleEvent *event) { text_.report(event); })
        , hook_([this](QAccessibleEvent *event) { focus_.report(event); },
                [this](bool active) { text_.activeChanged(active); }) {}

private:
    // Beside the rules: the keys of the letters an input method composed.
    ComposedLetterKeys composedKeys_;
    // Last to first on the way to the platform; the hook, made last, goes first.
    HiddenFromAssistiveTechnology hidden_;
    TextReports text_;
    FocusAnnouncements focus_;
    ReportHook hook_;
};

} // namespace

void installAccessibilityLayer(QApplication &app) {
    new AccessibilityLayer(app);
}

void watchTextChanges(QPlainTextEdit &area) {
    if (TextReports *reports = TextReports::instance()) {
        reports->watch(area);
    }
    if (ComposedLetterKeys *keys = ComposedLetterKeys::instance()) {
        keys->watch(area);
    }
}

void announceShownTextReplaced(QPlainTextEdit &area) {
    if (TextReports *reports = TextReports::instance()) {
        reports->hold(area);
    }
}
