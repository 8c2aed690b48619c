// SPDX-License-Identifier: GPL-3.0-or-later
// Readable failure output for Qt strings, code point by code point as the cipher's tests print
// theirs.
#pragma once

#include "cipher_test_support/code_points.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << cipher::test_support::describeCodePoints(text.toStdU32String());
}

inline void PrintTo(const QStringList &list, std::ostream *os) {
    *os << '{';
    for (const QString &item : list) {
        PrintTo(item, os);
        *os << ' ';
    }
    *os << '}';
}
