// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology each change of a text area's text with the text it removed, and a
// change of the shown document as one replacement of the whole text.
//
// Qt reports a removal as a space for each removed character, because it no longer knows the
// text; re-reports a paragraph an input method touched (a dead key; on Wayland any menu or dialog
// that opens) as a removal longer than the paragraph; reports nothing for setDocument and then
// each piece of the new document's fill. For a watched area the text assistive technology was told
// is kept: each removal carries the text that stood there and stays within it, a report that
// changes no text is dropped, and every other report passes unchanged, but a text report for an
// object that has no text to read (a selectable label's), which is dropped too. Nothing is kept or
// read while no assistive technology listens.
#pragma once

#include "report_hook.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QPlainTextEdit;

// One step of the accessibility layer (accessibility_layer.h); only one may exist at a time.
class TextReports final : public QObject {
public:
    // The reports that pass, and the ones made in place of Qt's, go on to next.
    TextReports(QObject *parent, ReportStage next);
    ~TextReports() override;
    TextReports(const TextReports &) = delete;
    TextReports &operator=(const TextReports &) = delete;

    // The one there is, or null.
    static TextReports *instance() { return instance_; }

    void report(QAccessibleEvent *event);
    // Assistive technology started or stopped listening.
    void activeChanged(bool active);

    // Watches the area's text changes from now on, until the area is destroyed.
    void watch(QPlainTextEdit &area);
    // The watched area shows another document than before: its reports of its text and of its
    // cursor are held until the application has finished the step it is in; then one report
    // tells the text assistive technology knew removed and the area's whole text inserted at the
    // start, as Qt reports an edit that replaces the whole text (line breaks as U+2029), and, if
    // the area had the focus when the hold began and has it still, one more where the cursor is
    // (otherwise the focus report that brings the focus back tells it). The text is not reported
    // where both texts are empty, and nothing at all is done while no assistive technology
    // listens.
    void hold(QPlainTextEdit &area);

private:
    struct Watched {
        QPointer<QPlainTextEdit> area;
        // The area's text as assistive technology was told it, line breaks as U+2029.
        QString known;
        // Whether the area's reports wait for the end of the step, and whether it had the focus
        // when they began to.
        bool held = false;
        bool focusedWhenHeld = false;
    };

    // Where the cursor is after the new text: told, or left to the focus report that follows,
    // which tells it itself (a screen reader takes a caret moving in a control for the focus
    // arriving there, and would then let the focus's own report pass unspoken).
    enum class Caret { Told, WithTheFocus };
    void release(QObject *key, Caret caret);
    // Qt's form of each: a pure insertion or removal, or both at one place.
    void tell(QPlainTextEdit &area, int position, const QString &removed, const QString &inserted);

    static inline TextReports *instance_ = nullptr;
    ReportStage next_;
    QHash<QObject *, Watched> areas_;
};
