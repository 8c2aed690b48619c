// Readable failure output for Qt strings: characters outside printable ASCII as <U+XXXX>.
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"';
    for (char32_t c : text.toStdU32String()) {
        if (c >= 0x20 && c < 0x7F && c != U'"') {
            *os << static_cast<char>(c);
        } else {
            *os << "<U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << std::dec
                << '>';
        }
    }
    *os << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os) {
    *os << '{';
    for (const QString &item : list) {
        PrintTo(item, os);
        *os << ' ';
    }
    *os << '}';
}
