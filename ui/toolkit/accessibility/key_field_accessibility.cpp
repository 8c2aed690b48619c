// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility/key_field_accessibility.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Swaps the accessibility interface of chosen line edits for one that reads its text from
// displayText(). A field is chosen by setting the property named here on it; the factory looks for
// that property whenever Qt needs an interface for a QLineEdit, and leaves other fields to Qt. The
// interface keeps no copy of text, cursor or selection: each query and each change goes straight
// to the widget, so its answers follow the field's echo state.
const char *const kShowsWhatItShows = "ulbera_accessibleShownText";

class ShownTextField final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ShownTextField(QLineEdit *field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        // The cast picks the second base's address; a bare this, returned as void *, would point
        // at the wrong base and break calls through it.
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = field()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) {
            // displayText() follows the echo mode, whereas QLineEdit::text() would give out the
            // key even while it is masked.
            return field()->displayText();
        }
        return QAccessibleWidget::text(which);
    }

    // The text interface, over the shown text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            field()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // QLineEdit takes a start and a length: offsets 2 to 5 become setSelection(2, 3).
            field()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // Without this check a reversed range could read too much: 3 to 2 gives a length of -1,
        // which mid() takes as everything from 3 on. The end is exclusive, so 2 to 5 of "12345678"
        // is "345".
        if (startOffset > endOffset) {
            return QString();
        }
        return field()->displayText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->displayText().size()); }
    QRect characterRect(int offset) const override {
        // Where the field's own style lays its text out, from the left edge of its contents;
        // the field scrolls only once the text is wider than it, which a key never is.
        QStyleOptionFrame option;
        option.initFrom(field());
        const QRect contents =
            field()->style()->subElementRect(QStyle::SE_LineEditContents, &option, field());
        const QString shown = field()->displayText();
        const QFontMetrics metrics = field()->fontMetrics();
        const int left = contents.left() + field()->textMargins().left() + 2 +
                         metrics.horizontalAdvance(shown.left(offset));
        // At the offset just past the last character there is nothing to measure, so the cursor's
        // place gets a width of 1.
        const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
        const QRect local(left, contents.top(), width, contents.height());
        return QRect(field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes, whatever offset is asked for.
    QString attributes(int, int *startOffset, int *endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    // The cast holds because the constructor accepts only a QLineEdit.
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
};

QAccessibleInterface *fieldsThatShowWhatTheyShow(const QString &className, QObject *object) {
    // Null makes Qt go on to the next factory, so an unmarked field keeps its usual interface.
    if (className != QLatin1String("QLineEdit") || !object->property(kShowsWhatItShows).toBool()) {
        return nullptr;
    }
    return new ShownTextField(static_cast<QLineEdit *>(object));
}

} // namespace

void showAssistiveTechnologyWhatTheFieldShows(QLineEdit &field) {
    // The static's initializer runs on the first call only, so later fields share one factory.
    static const bool installed = [] {
        QAccessible::installFactory(fieldsThatShowWhatTheyShow);
        return true;
    }();
    Q_UNUSED(installed);
    // Must come before the query below, which makes an interface if there is none: the factory
    // would not yet find the mark.
    field.setProperty(kShowsWhatItShows, true);
    // An interface Qt made for the field already (a report on it while it was set up) is let go,
    // so that the next look-up makes this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&field);
    // A second call for the same field finds a ShownTextField and leaves it in place.
    if (made != nullptr && dynamic_cast<ShownTextField *>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
