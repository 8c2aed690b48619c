// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/mime_text.h"

#include <QMimeData>
#include <QStringDecoder>

namespace {

const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");
// Qt's X11 layer hands over the bytes of a target asked for by its own name unchanged; elsewhere
// no source has this format and the look-up is empty.
const QString kX11Utf8String = QStringLiteral("UTF8_STRING");

QString decodeUtf8(const QByteArray &bytes) {
    // Without ConvertInitialBom the decoder takes a leading U+FEFF for a byte-order mark and drops
    // it; here it is a character of the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

QString offeredText(const QMimeData &source) {
    for (const QString &format : {kPlainUtf8, kX11Utf8String}) {
        const QByteArray bytes = source.data(format);
        if (!bytes.isEmpty()) {
            return decodeUtf8(bytes);
        }
    }
    return source.hasText() ? source.text() : QString();
}

bool offersText(const QMimeData &source) {
    return !offeredText(source).isEmpty();
}
