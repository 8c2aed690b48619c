// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 from other programs, decoded with every character kept.
//
// Qt's own decoding of other programs' text drops a leading U+FEFF, taking it for a byte-order
// mark; a ciphertext can start with one, and one character lost scrambles its decoding.
#pragma once

#include <QByteArrayView>
#include <QString>

// A leading U+FEFF and U+0000 anywhere included, each byte that cannot start or continue a
// character as one U+FFFD, and a last character cut short as one U+FFFD.
QString decodeUtf8Exactly(QByteArrayView bytes);
