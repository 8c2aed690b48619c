// SPDX-License-Identifier: GPL-3.0-or-later
#include "code_points.h"

#include <algorithm>

namespace code_points {

// Tests single UTF-16 units, so a well-formed pair, as for U+1F600, also gives true.
bool holdsSurrogate(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

cipher::Texto fromQString(const QString &text) {
    return text.toStdU32String();
}

// The first pass counts UTF-16 units and the second writes them through an unchecked pointer. Both
// must class each value alike, or the uninitialized buffer is overrun or left partly unset. For
// U+0041, U+1F600 and 0x110000 the count is 1 + 2 + 1 = 4.
QString toQString(std::u32string_view text) {
    qsizetype units = 0;
    for (char32_t c : text) {
        units += c >= 0x10000 && c <= 0x10FFFF ? 2 : 1;
    }
    QString result(units, Qt::Uninitialized);
    QChar *out = result.data();
    for (char32_t c : text) {
        if (c < 0x10000) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            *out++ = surrogate ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(c));
        } else if (c <= 0x10FFFF) {
            *out++ = QChar(QChar::highSurrogate(c));
            *out++ = QChar(QChar::lowSurrogate(c));
        } else {
            *out++ = QChar(QChar::ReplacementCharacter);
        }
    }
    return result;
}

} // namespace code_points
