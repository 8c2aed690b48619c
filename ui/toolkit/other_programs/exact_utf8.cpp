// SPDX-License-Identifier: GPL-3.0-or-later
#include "exact_utf8.h"

#include <QStringDecoder>

namespace {

// How many bytes at the end of the text begin a character that they do not complete: a lead byte
// and continuation bytes that may follow it. None when the text ends with a whole character, or
// with bytes that cannot begin one (the decoder replaces each of those by itself).
qsizetype cutShortTail(QByteArrayView bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && bytes.size() - lead < 4 && (byte(lead) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead < 0) {
        return 0;
    }
    const unsigned char first = byte(lead);
    const qsizetype length = first >= 0xC2 && first <= 0xDF   ? 2
                             : first >= 0xE0 && first <= 0xEF ? 3
                             : first >= 0xF0 && first <= 0xF4 ? 4
                                                              : 0;
    const qsizetype have = bytes.size() - lead;
    if (have >= length) {
        return 0;
    }
    if (have >= 2) {
        // The second byte's range depends on the first: no overlong forms, no surrogates, nothing
        // above U+10FFFF.
        const unsigned char second = byte(lead + 1);
        const unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high) {
            return 0;
        }
    }
    return have;
}

} // namespace

QString decodeUtf8Exactly(QByteArrayView bytes) {
    // Without ConvertInitialBom the decoder takes a leading U+FEFF for a byte-order mark and drops
    // it; here it is a character of the text. Stateless: the bytes are the whole text, so what
    // ends them is decoded now rather than kept back for bytes to come; the decoder would make a
    // cut-short character one U+FFFD for each of its bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                     QStringConverter::Flag::Stateless);
    const qsizetype cut = cutShortTail(bytes);
    QString text = decoder.decode(bytes.first(bytes.size() - cut));
    if (cut > 0) {
        text += QChar::ReplacementCharacter;
    }
    return text;
}
