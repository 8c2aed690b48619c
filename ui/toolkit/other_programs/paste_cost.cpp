// SPDX-License-Identifier: GPL-3.0-or-later
#include "paste_cost.h"

#include "line_breaks/line_breaks.h"

#include <algorithm>

namespace paste_cost {

namespace {

// The lines of the text, the units in its long lines and its longest line, in one pass over its
// breaks.
struct Shape {
    std::int64_t lines = 0;
    std::int64_t longLineUnits = 0;
    std::int64_t longestLine = 0;
};

// A line of so many units ends: counted where it is long.
void lineEnds(Shape &shape, std::int64_t units) {
    if (units >= kLongLine) {
        shape.longLineUnits += units;
    }
    shape.longestLine = std::max(shape.longestLine, units);
}

Measure measureOf(std::int64_t units, const Shape &shape) {
    return {cost(units, shape.lines, shape.longLineUnits), shape.longestLine};
}

Shape shapeOf(QStringView text) {
    const std::u16string_view units(reinterpret_cast<const char16_t *>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    Shape shape;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t c = units[at];
        if (c > line_breaks::kLowest && c < line_breaks::kHighest) {
            continue;
        }
        const line_breaks::Found found = line_breaks::breakAt(units, at);
        if (found.length > 0) {
            ++shape.lines;
            lineEnds(shape, static_cast<std::int64_t>(at - lineStart));
            at += found.length - 1;
            lineStart = at + 1;
        }
    }
    lineEnds(shape, static_cast<std::int64_t>(units.size() - lineStart));
    return shape;
}

} // namespace

std::int64_t linesOf(QStringView text) {
    return shapeOf(text).lines;
}

std::int64_t longLineUnitsOf(QStringView text) {
    return shapeOf(text).longLineUnits;
}

Measure measure(QStringView text) {
    return measureOf(text.size(), shapeOf(text));
}

std::int64_t of(QStringView text) {
    return measure(text).cost;
}

namespace {

// Whether the UTF-8 bytes at at spell U+2029, U+FDD0 or U+FDD1, each a line break of its own.
bool separatorBreakAt(QByteArrayView bytes, qsizetype at) {
    const QByteArrayView rest = bytes.sliced(at, std::min<qsizetype>(3, bytes.size() - at));
    return rest == "\xE2\x80\xA9" || rest == "\xEF\xB7\x90" || rest == "\xEF\xB7\x91";
}

// The measure of a text in bytes, of UTF-8 or of Latin-1, in one pass: the code units each byte
// starts, the lines its breaks add, the units of its long lines and its longest line.
Measure measureBytes(QByteArrayView bytes, bool utf8) {
    std::int64_t units = 0;
    Shape shape;
    // The units before the current line, and the units of the break that ends it.
    std::int64_t lineStart = 0;
    const auto size = bytes.size();
    for (qsizetype at = 0; at < size; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        std::int64_t breakUnits = 0;
        if (byte == '\n' || (byte == '\r' && (at + 1 == size || bytes[at + 1] != '\n'))) {
            // A CR before an LF is the break's first unit.
            breakUnits = at > 0 && byte == '\n' && bytes[at - 1] == '\r' ? 2 : 1;
        }
        if (!utf8 || byte < 0x80) {
            ++units;
        } else if (byte >= 0xF0) {
            // A character beyond U+FFFF: a surrogate pair.
            units += 2;
        } else if (byte >= 0xC0) {
            ++units;
            breakUnits = separatorBreakAt(bytes, at) ? 1 : 0;
        }
        // A continuation byte adds nothing of its own.
        if (breakUnits > 0) {
            ++shape.lines;
            lineEnds(shape, units - breakUnits - lineStart);
            lineStart = units;
        }
    }
    lineEnds(shape, units - lineStart);
    return measureOf(units, shape);
}

} // namespace

Measure measureUtf8(QByteArrayView bytes) {
    return measureBytes(bytes, true);
}

Measure measureLatin1(QByteArrayView bytes) {
    return measureBytes(bytes, false);
}

std::int64_t ofUtf8(QByteArrayView bytes) {
    return measureUtf8(bytes).cost;
}

std::int64_t ofLatin1(QByteArrayView bytes) {
    return measureLatin1(bytes).cost;
}

} // namespace paste_cost
