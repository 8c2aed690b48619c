// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/paste_cost.h"

#include "line_breaks/line_breaks.h"

#include <algorithm>

namespace paste_cost {

static_assert(Counter::kBelowBreaks == line_breaks::kLowest &&
                  Counter::kAboveBreaks == line_breaks::kHighest,
              "the counter's quick test is the break table's");

void Counter::lineEnds(std::int64_t length) {
    ++lines_;
    if (length >= kLongLine) {
        longLineUnits_ += length;
    }
    longestLine_ = std::max(longestLine_, length);
}

void Counter::addAtBreak(char16_t unit) {
    if (crPending_) {
        // The CR before this unit ends a line, alone or with this unit as its LF.
        crPending_ = false;
        lineEnds(units_ - 1 - lineStart_);
        if (unit == u'\n') {
            ++units_;
            lineStart_ = units_;
            return;
        }
        lineStart_ = units_;
    }
    ++units_;
    if (unit == u'\r') {
        crPending_ = true;
    } else if (line_breaks::startsBreak(unit)) {
        lineEnds(units_ - 1 - lineStart_);
        lineStart_ = units_;
    }
}

Counter::Totals Counter::totals() const {
    Counter whole = *this;
    if (whole.crPending_) {
        whole.crPending_ = false;
        whole.lineEnds(whole.units_ - 1 - whole.lineStart_);
        whole.lineStart_ = whole.units_;
    }
    // The last line, which no break ends, counts for its length but adds no line.
    const std::int64_t last = whole.units_ - whole.lineStart_;
    if (last >= kLongLine) {
        whole.longLineUnits_ += last;
    }
    return {whole.units_, whole.lines_, whole.longLineUnits_, std::max(whole.longestLine_, last)};
}

Measure Counter::measure() const {
    const Totals all = totals();
    return {cost(all.units, all.lines, all.longLineUnits), all.longestLine};
}

namespace {

Counter counted(QStringView text) {
    Counter counter;
    for (const QChar c : text) {
        counter.add(c.unicode());
    }
    return counter;
}

} // namespace

std::int64_t linesOf(QStringView text) {
    return counted(text).totals().lines;
}

std::int64_t longLineUnitsOf(QStringView text) {
    return counted(text).totals().longLineUnits;
}

Measure measure(QStringView text) {
    return counted(text).measure();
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

// The measure of a text in bytes, of UTF-8 or of Latin-1, in one pass: each byte gives the counter
// the code units it starts, as the decoded text would hold them where they are breaks, and a unit
// that is none where they are not.
Measure measureBytes(QByteArrayView bytes, bool utf8) {
    constexpr char16_t kNoBreak = u'x';
    Counter counter;
    const auto size = bytes.size();
    for (qsizetype at = 0; at < size; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (!utf8 || byte < 0x80) {
            // Latin-1's CR and LF are those of ASCII, and no other byte of it is a break.
            counter.add(byte == '\r' || byte == '\n' ? char16_t(byte) : kNoBreak);
        } else if (byte >= 0xF0) {
            // A character beyond U+FFFF: a surrogate pair.
            counter.add(kNoBreak);
            counter.add(kNoBreak);
        } else if (byte >= 0xC0) {
            counter.add(separatorBreakAt(bytes, at) ? u'\u2029' : kNoBreak);
        }
        // A continuation byte adds nothing of its own.
    }
    return counter.measure();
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
