// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility/text_reports.h"

#include "report_chain.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

class TextReports final : public QObject, public QAccessible::ActivationObserver {
public:
    explicit TextReports(QApplication &app)
        : QObject(&app) {
        instance_ = this;
        previous_ = QAccessible::installUpdateHandler(&TextReports::update);
        QAccessible::installActivationObserver(this);
    }
    ~TextReports() override {
        QAccessible::removeActivationObserver(this);
        // A rule installed on top of this one stays; it reaches the previous one through update.
        const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(previous_);
        if (current != &TextReports::update) {
            QAccessible::installUpdateHandler(current);
        }
        instance_ = nullptr;
    }
    TextReports(const TextReports &) = delete;
    TextReports &operator=(const TextReports &) = delete;

    static TextReports *instance() { return instance_; }

    void watch(QPlainTextEdit &area) {
        Watched &watched = areas_[&area];
        watched.area = &area;
        if (QAccessible::isActive()) {
            watched.known = area.document()->toRawText();
        }
        connect(&area, &QObject::destroyed, this, [this, key = &area] { areas_.remove(key); });
    }

    void hold(QPlainTextEdit &area) {
        const auto found = areas_.find(&area);
        if (found == areas_.end() || !QAccessible::isActive()) {
            return;
        }
        if (!found->held) {
            found->held = true;
            QTimer::singleShot(0, this, [this, key = &area] { release(key); });
        }
    }

    void accessibilityActiveChanged(bool active) override {
        for (Watched &watched : areas_) {
            watched.known =
                active && watched.area ? watched.area->document()->toRawText() : QString();
        }
    }

private:
    struct Watched {
        QPointer<QPlainTextEdit> area;
        // The area's text as assistive technology was told it, line breaks as U+2029.
        QString known;
        // Whether the area's reports wait for the end of the step.
        bool held = false;
    };

    static void update(QAccessibleEvent *event) {
        if (instance_ != nullptr) {
            instance_->report(event);
        } else {
            passReportOn(previous_, event);
        }
    }

    void report(QAccessibleEvent *event) {
        const QAccessible::Event type = event->type();
        const bool textChanged = type == QAccessible::TextInserted ||
                                 type == QAccessible::TextRemoved ||
                                 type == QAccessible::TextUpdated;
        if (!textChanged && type != QAccessible::TextCaretMoved) {
            passReportOn(previous_, event);
            return;
        }
        const auto found = areas_.find(event->object());
        if (found == areas_.end() || found->area.isNull()) {
            passReportOn(previous_, event);
            return;
        }
        if (found->held) {
            // The cursor's moves too: a screen reader takes a caret moving in a control for the
            // focus arriving there, and would then let the focus's own report pass unspoken.
            return;
        }
        if (!textChanged) {
            passReportOn(previous_, event);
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
        tell(*found->area, int(position), removed, inserted);
    }

    void release(QObject *key) {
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
        QAccessibleTextCursorEvent caret(found->area.data(), found->area->textCursor().position());
        passReportOn(previous_, &caret);
    }

    // Qt's form of each: a pure insertion or removal, or both at one place.
    static void tell(QPlainTextEdit &area, int position, const QString &removed,
                     const QString &inserted) {
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent event(&area, position, inserted);
            passReportOn(previous_, &event);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(&area, position, removed);
            passReportOn(previous_, &event);
        } else {
            QAccessibleTextUpdateEvent event(&area, position, removed, inserted);
            passReportOn(previous_, &event);
        }
    }

    static inline TextReports *instance_ = nullptr;
    static inline QAccessible::UpdateHandler previous_ = nullptr;
    QHash<QObject *, Watched> areas_;
};

} // namespace

void reportTextChangesExactly(QApplication &app) {
    new TextReports(app);
}

void watchTextChanges(QPlainTextEdit &area) {
    if (TextReports *reports = TextReports::instance()) {
        reports->watch(area);
    }
}

void announceShownTextReplaced(QPlainTextEdit &area) {
    if (TextReports *reports = TextReports::instance()) {
        reports->hold(area);
    }
}
