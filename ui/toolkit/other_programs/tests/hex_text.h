// SPDX-License-Identifier: GPL-3.0-or-later
// Texts by their UTF-16 code units, for the tests of text from other programs: literals with
// U+0000 and lone surrogates, and failures shown as hex.
#pragma once

#include <QString>

#include <cstdio>
#include <string>

template <std::size_t N>
inline QString units(const char16_t (&literal)[N]) {
    return QString(reinterpret_cast<const QChar *>(literal), static_cast<qsizetype>(N - 1));
}

inline std::string hex(const QString &text) {
    std::string out;
    for (const QChar unit : text) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%s%04X", out.empty() ? "" : " ", unit.unicode());
        out += digits;
    }
    return out;
}
