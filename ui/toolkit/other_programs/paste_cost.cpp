// SPDX-License-Identifier: GPL-3.0-or-later
#include "paste_cost.h"

#include "line_breaks/line_breaks.h"

#include <algorithm>

namespace paste_cost {

std::int64_t linesOf(QStringView text) {
    const std::u16string_view units(reinterpret_cast<const char16_t *>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    std::int64_t lines = 0;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t c = units[at];
        if (c > line_breaks::kLowest && c < line_breaks::kHighest) {
            continue;
        }
        const line_breaks::Found found = line_breaks::breakAt(units, at);
        if (found.length > 0) {
            ++lines;
            at += found.length - 1;
        }
    }
    return lines;
}

std::int64_t of(QStringView text) {
    return text.size() * kBytesPerCharacter + linesOf(text) * kBytesPerLine;
}

namespace {

// Lines and code units of bytes in which CR, LF and the bytes above 0x7F are told apart by
// unitsOf, which gives the code units that a byte starts (0 for a UTF-8 continuation byte).
template <typename UnitsOf>
std::int64_t costOfBytes(QByteArrayView bytes, UnitsOf unitsOf) {
    std::int64_t units = 0;
    std::int64_t lines = 0;
    const auto size = bytes.size();
    for (qsizetype at = 0; at < size; ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == '\n' || (byte == '\r' && (at + 1 == size || bytes[at + 1] != '\n'))) {
            ++lines;
        }
        units += unitsOf(bytes, at, byte);
    }
    return units * kBytesPerCharacter + lines * kBytesPerLine;
}

} // namespace

std::int64_t ofUtf8(QByteArrayView bytes) {
    return costOfBytes(bytes, [](QByteArrayView all, qsizetype at, unsigned char byte) {
        if (byte < 0x80) {
            return 1;
        }
        if (byte >= 0xF0) {
            return 2;
        }
        if (byte >= 0xC0) {
            // U+2029, U+FDD0 and U+FDD1 are line breaks of their own, counted as one unit more
            // than their cost as a line (a line costs far more than a unit).
            const QByteArrayView rest = all.sliced(at, std::min<qsizetype>(3, all.size() - at));
            if (rest == "\xE2\x80\xA9" || rest == "\xEF\xB7\x90" || rest == "\xEF\xB7\x91") {
                return 1 + static_cast<int>(kBytesPerLine / kBytesPerCharacter);
            }
            return 1;
        }
        return 0;
    });
}

std::int64_t ofLatin1(QByteArrayView bytes) {
    return costOfBytes(bytes, [](QByteArrayView, qsizetype, unsigned char) { return 1; });
}

} // namespace paste_cost
