// SPDX-License-Identifier: GPL-3.0-or-later
// What a text brought into the text area will cost to hold, and the most that is accepted.
//
// The size of a text is not what it costs: every line is a block of the document, with its own
// layout and, after a command, its own entries in the kept documents and in undo, and costs far
// more than a character. The figures are what the program was measured to take, at its peak, over
// a paste, Codificar and Ctrl+Z after it, a line and a character at a time (docs/performance.md):
// a text within the limit takes at most about 1 GiB over those three steps. A long line costs more
// a character: the text area keeps the whole layout of a line of kLongLine code units or more
// between paints (long_block_layout.h), about 50 bytes a character for each document that shows
// it, and a line of 12 million characters took 1.3 GB at its peak.
//
// A line longer than kLongestLine is refused whatever it costs: Qt lays a block out again whole
// after each edit in it, and a key pressed in a line of a million characters took 100 ms (Latin
// letters) and more (docs/performance.md).
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

namespace paste_cost {

inline constexpr std::int64_t kBytesPerCharacter = 24;
inline constexpr std::int64_t kBytesPerLine = 600;
inline constexpr std::int64_t kBytesPerLongLineCharacter = 104;
inline constexpr std::int64_t kLongLine = 65536;
inline constexpr std::int64_t kLimit = std::int64_t{1} << 30;
// The most UTF-16 code units a line may hold, its line break not counted: a key pressed in such
// a line is handled in about 26 ms in the slowest script measured (CJK, 375 ns a character).
inline constexpr std::int64_t kLongestLine = 65536;

// What holding a text of so many UTF-16 code units that adds so many lines costs, in bytes, where
// longLineUnits of the units are in lines of kLongLine units or more (line breaks not counted):
// the one formula every count below ends in.
constexpr std::int64_t cost(std::int64_t units, std::int64_t lines, std::int64_t longLineUnits) {
    return units * kBytesPerCharacter + lines * kBytesPerLine +
           longLineUnits * (kBytesPerLongLineCharacter - kBytesPerCharacter);
}

// Whether a text of that cost may be brought in: its cost is at most kLimit.
constexpr bool accepted(std::int64_t cost) {
    return cost <= kLimit;
}

// What holding a text costs, in bytes, and the length of its longest line, in UTF-16 code units
// with the line break not counted.
struct Measure {
    std::int64_t cost = 0;
    std::int64_t longestLine = 0;
};

// Whether a text so measured may be brought in: its cost and its longest line within the limits,
// a line allowed to be longer by lineAllowance units (0 or more).
constexpr bool takes(Measure measure, std::int64_t lineAllowance = 0) {
    return accepted(measure.cost) && measure.longestLine <= kLongestLine + lineAllowance;
}

// The measure of a text given one UTF-16 unit at a time, in order: the one count that measure()
// ends in, for a text that is measured before it is written anywhere.
class Counter {
public:
    void add(char16_t unit) {
        // Every break starts at or below CR or at or above U+2029 (line_breaks.h): nearly every
        // unit is rejected with two comparisons.
        if (unit > kBelowBreaks && unit < kAboveBreaks && !crPending_) {
            ++units_;
            return;
        }
        addAtBreak(unit);
    }
    // What the units given so far hold, a CR at their end counted as a break: so many units,
    // lines added, units in lines of kLongLine or more (breaks not counted), and the longest line.
    struct Totals {
        std::int64_t units = 0;
        std::int64_t lines = 0;
        std::int64_t longLineUnits = 0;
        std::int64_t longestLine = 0;
    };
    Totals totals() const;
    // What they measure.
    Measure measure() const;

    static constexpr char16_t kBelowBreaks = u'\r';
    static constexpr char16_t kAboveBreaks = 0x2029;

private:
    void addAtBreak(char16_t unit);
    void lineEnds(std::int64_t length);

    std::int64_t units_ = 0;
    std::int64_t lineStart_ = 0;
    std::int64_t lines_ = 0;
    std::int64_t longLineUnits_ = 0;
    std::int64_t longestLine_ = 0;
    bool crPending_ = false;
};

// The lines a text adds to the document: one for each of its line breaks (CR LF, a lone CR or LF,
// U+2029, U+FDD0, U+FDD1), counted as the document makes blocks of them.
std::int64_t linesOf(QStringView text);

// The code units of the text that stand in its lines of kLongLine units or more, the line breaks
// not counted; the text's first and last lines are taken as they stand in it.
std::int64_t longLineUnitsOf(QStringView text);

// What holding the text costs.
std::int64_t of(QStringView text);
// What holding the text costs and its longest line, in one pass.
Measure measure(QStringView text);

// The same for a text still in bytes, before it is decoded: UTF-8 (each valid character as the
// UTF-16 code units it decodes to, and its breaks as the decoded text's) or Latin-1 (each byte one
// code unit). So a text that would cost too much is refused before it takes the memory of its
// decoded form.
Measure measureUtf8(QByteArrayView bytes);
Measure measureLatin1(QByteArrayView bytes);
std::int64_t ofUtf8(QByteArrayView bytes);
std::int64_t ofLatin1(QByteArrayView bytes);

} // namespace paste_cost
