// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a replacement that changes a text: what a screen reader is told of an edit that Qt
// reports as more than it changed (a paragraph an input method touched, removed and inserted
// again).
#pragma once

#include <QString>

struct ChangedPart {
    // The characters the two texts share at their start: where the change begins.
    qsizetype kept = 0;
    QString removed;
    QString inserted;
};

// The two texts without the characters they share at their start and at their end. Characters
// are UTF-16 units: a shared unit at a border stays in the change where it is half of a
// surrogate pair whose other half differs, so that no pair is split.
ChangedPart changedPart(const QString &removed, const QString &inserted);
