// SPDX-License-Identifier: GPL-3.0-or-later
// Texts by their UTF-16 code units, for the exact-text tests: literals with U+0000 and lone
// surrogates, failures shown as hex, and the model's idea of a line break.
#pragma once

#include "line_breaks/line_breaks.h"

#include <QString>
#include <QStringView>

#include <gtest/gtest.h>
#include <string>
#include <string_view>

// A QString of exactly the code units of a literal, embedded U+0000 and lone surrogates included.
template <std::size_t N>
inline QString units(const char16_t (&literal)[N]) {
    return QString(reinterpret_cast<const QChar *>(literal), static_cast<qsizetype>(N - 1));
}

inline QString lone(char16_t unit) {
    return QString(QChar(unit));
}

// Code units as hex, so that a failure shows what differs in invisible characters.
inline std::string hex(const QString &text) {
    std::string out;
    for (const QChar c : text) {
        out += QString::asprintf("%04X ", c.unicode()).toStdString();
    }
    return out;
}

#define EXPECT_SAME_TEXT(actual, expected) EXPECT_EQ(hex(actual), hex(expected))
#define ASSERT_SAME_TEXT(actual, expected) ASSERT_EQ(hex(actual), hex(expected))

// The model's idea of a line break: its length at text[i], 0 if none starts there.
inline int breakLength(const QString &text, qsizetype i) {
    const std::u16string_view units(QStringView(text).utf16(),
                                    static_cast<std::size_t>(text.size()));
    return static_cast<int>(line_breaks::breakAt(units, static_cast<std::size_t>(i)).length);
}
