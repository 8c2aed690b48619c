// SPDX-License-Identifier: GPL-3.0-or-later
#include "mime_text.h"

#include "x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

#include <optional>

namespace {

const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");

QString decodeUtf8(const QByteArray &bytes) {
    // Without ConvertInitialBom the decoder takes a leading U+FEFF for a byte-order mark and drops
    // it; here it is a character of the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// When source is what another X program holds on the clipboard or the primary selection, the
// UTF8_STRING its owner gives, read past Qt.
std::optional<QByteArray> x11Utf8String(const QMimeData &source) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return std::nullopt;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The program's own text is exact already; and owning the selection it would be asking
    // itself, on the thread that has to answer.
    if (!clipboard->ownsClipboard() && clipboard->mimeData(QClipboard::Clipboard) == &source) {
        return readX11Utf8Selection(X11Selection::Clipboard);
    }
    if (!clipboard->ownsSelection() && clipboard->mimeData(QClipboard::Selection) == &source) {
        return readX11Utf8Selection(X11Selection::Primary);
    }
    return std::nullopt;
}

} // namespace

QString offeredText(const QMimeData &source) {
    if (source.hasFormat(kPlainUtf8)) {
        const QByteArray bytes = source.data(kPlainUtf8);
        if (!bytes.isEmpty()) {
            return decodeUtf8(bytes);
        }
    }
    if (!source.hasText()) {
        return QString();
    }
    if (const std::optional<QByteArray> bytes = x11Utf8String(source); bytes && !bytes->isEmpty()) {
        return decodeUtf8(*bytes);
    }
    return source.text();
}

bool offersText(const QMimeData &source) {
    return source.hasText() || source.hasFormat(kPlainUtf8);
}
