// SPDX-License-Identifier: GPL-3.0-or-later
#include "hidden_from_assistive_technology.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace {

// Whether the widget, or a widget it lies in, is hidden within its window.
bool isHiddenInItsWindow(const QObject *object) {
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget != nullptr && !widget->isWindow() && !widget->isVisibleTo(widget->window());
}

// Qt's generic interface for a plain container, less its hidden children.
class ShownChildrenOnly final : public QAccessibleWidget {
public:
    explicit ShownChildrenOnly(QWidget *widget)
        : QAccessibleWidget(widget) {}

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> shown = shownChildren();
        if (index < 0 || index >= shown.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child == nullptr) {
            return -1;
        }
        return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    // The children Qt's generic interface lists (no windows, menus or focus frames), in order,
    // but for the hidden ones.
    QList<QWidget *> shownChildren() const {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child != nullptr && !child->isWindow() && !child->isHidden() &&
                qobject_cast<QMenu *>(child) == nullptr &&
                qobject_cast<QFocusFrame *>(child) == nullptr) {
                shown.append(child);
            }
        }
        return shown;
    }
};

QAccessibleInterface *plainContainers(const QString &className, QObject *object) {
    // Asked for each class of the object's in turn, most derived first: "QWidget" is reached only
    // by a widget that no class of its own gives an interface, which gets Qt's generic one.
    if (className != QLatin1String("QWidget") || !object->isWidgetType()) {
        return nullptr;
    }
    return new ShownChildrenOnly(static_cast<QWidget *>(object));
}

} // namespace

HiddenFromAssistiveTechnology::HiddenFromAssistiveTechnology(ReportStage next)
    : next_(std::move(next)) {
    QAccessible::installFactory(plainContainers);
}

HiddenFromAssistiveTechnology::~HiddenFromAssistiveTechnology() {
    QAccessible::removeFactory(plainContainers);
}

void HiddenFromAssistiveTechnology::report(QAccessibleEvent *event) {
    if (isHiddenInItsWindow(event->object()) && event->type() != QAccessible::ObjectHide) {
        return;
    }
    next_(event);
}
