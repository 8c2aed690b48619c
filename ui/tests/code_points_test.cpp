// SPDX-License-Identifier: GPL-3.0-or-later
#include "code_points.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePoints, RoundTripIsExact) {
    const std::u32string samples[] = {
        U"", U"Hola", std::u32string(U"\r\n\r\n\u2028\u2029\u00A0\t") + U'\0' + U"\uFDD0\uFDD1",
        U"\U0001F469\u200D\U0001F4BB e\u0301 \u05E9\u05DC\u05D5\u05DD", U"\U0010FFFF\uFFFF",
        // A ciphertext may start with U+FEFF, which Qt's UTF-32 decoding takes for a byte order
        // mark and drops.
        U"\uFEFFHola"};
    for (const auto &sample : samples) {
        EXPECT_EQ(code_points::fromQString(code_points::toQString(sample)), sample);
    }
    EXPECT_EQ(code_points::toQString(U"\U0001F600").size(), 2);
}

TEST(CodePoints, WhatAQStringCannotCarryBecomesU_FFFD) {
    EXPECT_EQ(code_points::fromQString(QString(QChar(0xD800))), U"\uFFFD");
    EXPECT_EQ(code_points::fromQString(QString(QChar(0xDC00)) + QStringLiteral("a")), U"\uFFFDa");
    const char32_t invalid[] = {0xD800, U'a', 0x110000};
    EXPECT_EQ(code_points::fromQString(code_points::toQString(std::u32string_view(invalid, 3))),
              U"\uFFFDa\uFFFD");
}

} // namespace
