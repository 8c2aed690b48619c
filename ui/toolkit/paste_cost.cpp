// SPDX-License-Identifier: GPL-3.0-or-later
#include "paste_cost.h"

#include "line_breaks.h"

namespace paste_cost {

// Estimates the cost of a text in bytes as a fixed amount per UTF-16 unit plus a fixed amount per
// line break, so an empty text costs 0.
std::int64_t linesOf(QStringView text) {
    const std::u16string_view units(reinterpret_cast<const char16_t *>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    std::int64_t lines = 0;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t c = units[at];
        // The two bounds themselves still go to breakAt; only units strictly between them skip it.
        if (c > line_breaks::kLowest && c < line_breaks::kHighest) {
            continue;
        }
        const line_breaks::Found found = line_breaks::breakAt(units, at);
        if (found.length > 0) {
            ++lines;
            // A break of length 2 at index 5 moves at to 6 and the loop to 7, so it counts once.
            at += found.length - 1;
        }
    }
    return lines;
}

std::int64_t of(QStringView text) {
    return text.size() * kBytesPerCharacter + linesOf(text) * kBytesPerLine;
}

} // namespace paste_cost
