// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/mime_text.h"

#include "ui/toolkit/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>

namespace {

const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");

// The program's own text; recognised by its class, which no other source has.
class ExactTextMimeData final : public QMimeData {};

// Which of another X program's selections the source is, if any.
std::optional<X11Selection> otherProgramsSelection(const QMimeData &source) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return std::nullopt;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The program's own selections are exact already; and owning one it would be asking itself.
    if (clipboard->mimeData(QClipboard::Clipboard) == &source) {
        return clipboard->ownsClipboard() ? std::nullopt
                                          : std::optional<X11Selection>(X11Selection::Clipboard);
    }
    if (clipboard->mimeData(QClipboard::Selection) == &source) {
        return clipboard->ownsSelection() ? std::nullopt
                                          : std::optional<X11Selection>(X11Selection::Primary);
    }
    if (isX11DropFromOtherProgram()) {
        return X11Selection::Drop;
    }
    return std::nullopt;
}

} // namespace

QString decodeUtf8Exactly(QByteArrayView bytes) {
    // Without ConvertInitialBom the decoder takes a leading U+FEFF for a byte-order mark and drops
    // it; here it is a character of the text. Stateless: the bytes are the whole text, so a last
    // character cut short is decoded as U+FFFD rather than kept back for bytes to come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                     QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

OfferedText takeOfferedText(const QMimeData &source) {
    if (dynamic_cast<const ExactTextMimeData *>(&source) != nullptr) {
        return {source.text(), std::nullopt};
    }
    if (const std::optional<X11Selection> selection = otherProgramsSelection(source)) {
        // Nothing of the source is asked for before this read: every question to the owner
        // through the toolkit would be a wait of the toolkit's own, outside these bounds.
        const X11Text read = readX11Utf8Selection(*selection);
        switch (read.status) {
        case X11ReadStatus::Read:
            return {decodeUtf8Exactly(read.bytes), std::nullopt};
        case X11ReadStatus::NotOffered:
        case X11ReadStatus::NoDisplay:
            return {source.text(), std::nullopt};
        case X11ReadStatus::NoOwner:
        case X11ReadStatus::Busy:
            return {};
        case X11ReadStatus::TimedOut:
            return {QString(), TextRefusal::TimedOut};
        case X11ReadStatus::TooLarge:
            return {QString(), TextRefusal::TooLarge};
        case X11ReadStatus::Failed:
            return {QString(), TextRefusal::Broken};
        }
    }
    if (source.hasFormat(kPlainUtf8)) {
        const QByteArray bytes = source.data(kPlainUtf8);
        if (!bytes.isEmpty()) {
            return {decodeUtf8Exactly(bytes), std::nullopt};
        }
    }
    return {source.text(), std::nullopt};
}

bool offersText(const QMimeData &source) {
    watchX11Drops();
    return source.hasText() || source.hasFormat(kPlainUtf8);
}

QMimeData *exactTextMimeData(const QString &text) {
    auto *mime = new ExactTextMimeData;
    mime->setText(text);
    mime->setData(kPlainUtf8, text.toUtf8());
    return mime;
}
