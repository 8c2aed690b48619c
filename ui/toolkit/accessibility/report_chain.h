// SPDX-License-Identifier: GPL-3.0-or-later
// What the toolkit's rules for assistive technology share: each is an update handler, installed
// on top of the ones before it, that looks at every report on its way to the platform.
#pragma once

#include <QAccessible>

// Hands the report to the handler installed before the caller's, or, where there was none, to
// Qt's own delivery to the platform's assistive technology bridge; whatever handler is installed
// now stays installed.
inline void passReportOn(QAccessible::UpdateHandler previous, QAccessibleEvent *event) {
    if (previous != nullptr) {
        previous(event);
        return;
    }
    // Qt delivers to the platform only while no handler is installed.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}
