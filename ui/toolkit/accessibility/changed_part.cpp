// SPDX-License-Identifier: GPL-3.0-or-later
#include "changed_part.h"

#include <algorithm>

// Strips the common start first, then the common end, and returns what is left of each text with
// the length of that start.
ChangedPart changedPart(const QString &removed, const QString &inserted) {
    const qsizetype shortest = std::min(removed.size(), inserted.size());
    qsizetype head = 0;
    while (head < shortest && removed[head] == inserted[head]) {
        ++head;
    }
    if (head > 0 && removed[head - 1].isHighSurrogate()) {
        --head;
    }
    qsizetype tail = 0;
    // The bound keeps the tail off the head: "aa" to "aaa" shares 2 at the start, leaving 0.
    while (tail < shortest - head &&
           removed[removed.size() - 1 - tail] == inserted[inserted.size() - 1 - tail]) {
        ++tail;
    }
    if (tail > 0 && removed[removed.size() - tail].isLowSurrogate()) {
        --tail;
    }
    return {head, removed.mid(head, removed.size() - head - tail),
            inserted.mid(head, inserted.size() - head - tail)};
}
