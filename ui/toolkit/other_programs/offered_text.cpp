// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/offered_text.h"

#include "paste_cost.h"
#include "other_programs/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");

// The program's own text, recognised by its class, which no other source has. It gives its text
// itself: QMimeData::text() prefers text/plain;charset=utf-8 when there is such data and decodes
// it dropping a leading U+FEFF, and UTF-8 loses lone surrogates.
class ExactTextMimeData final : public QMimeData {
public:
    explicit ExactTextMimeData(QString text)
        : text_(std::move(text)) {}

    QStringList formats() const override { return {QStringLiteral("text/plain"), kPlainUtf8}; }
    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override {
        if (!hasFormat(mimeType)) {
            return QVariant();
        }
        if (type.id() == QMetaType::QString) {
            return text_;
        }
        return text_.toUtf8();
    }

private:
    QString text_;
};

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

OfferedText withinCost(QString text) {
    if (!paste_cost::accepted(text)) {
        return {QString(), TextRefusal::TooManyLines};
    }
    return {std::move(text), std::nullopt};
}

std::optional<X11Selection> otherProgramsX11Selection(const QMimeData &source) {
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
    return std::nullopt;
}

OfferedText offeredTextOf(const X11Text &read) {
    switch (read.status) {
    case X11ReadStatus::Read:
        if (read.bytes.isEmpty()) {
            return {QString(), TextRefusal::Empty};
        }
        if ((read.encoding == X11TextEncoding::Latin1
                 ? paste_cost::ofLatin1(read.bytes)
                 : paste_cost::ofUtf8(read.bytes)) > paste_cost::kLimit) {
            return {QString(), TextRefusal::TooManyLines};
        }
        return withinCost(read.encoding == X11TextEncoding::Latin1 ? QString::fromLatin1(read.bytes)
                                                                   : decodeUtf8Exactly(read.bytes));
    case X11ReadStatus::OwnerGone:
        return {QString(), TextRefusal::Interrupted};
    case X11ReadStatus::NoOwner:
    case X11ReadStatus::Cancelled:
        return {};
    case X11ReadStatus::TimedOut:
        return {QString(), TextRefusal::TimedOut};
    case X11ReadStatus::TooLarge:
        return {QString(), TextRefusal::TooLarge};
    case X11ReadStatus::NoDisplay:
    case X11ReadStatus::NotOffered:
    case X11ReadStatus::Failed:
        break;
    }
    return {QString(), TextRefusal::Broken};
}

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

OfferedText takeOfferedText(const QMimeData &source) {
    if (dynamic_cast<const ExactTextMimeData *>(&source) != nullptr) {
        return withinCost(source.text());
    }
    // The toolkit has read the whole text by now, however large (on Wayland it reads a data
    // offer to its end with no limit): what is larger than the limit is not kept.
    if (source.hasFormat(kPlainUtf8)) {
        const QByteArray bytes = source.data(kPlainUtf8);
        if (bytes.size() > kX11ReadSizeLimit) {
            return {QString(), TextRefusal::TooLarge};
        }
        if (!bytes.isEmpty()) {
            return withinCost(decodeUtf8Exactly(bytes));
        }
    }
    QString text = source.text();
    if (text.size() > kX11ReadSizeLimit) {
        return {QString(), TextRefusal::TooLarge};
    }
    return withinCost(std::move(text));
}

bool offersText(const QMimeData &source) {
    return source.hasText() || source.hasFormat(kPlainUtf8);
}

QMimeData *exactTextMimeData(const QString &text) {
    return new ExactTextMimeData(text);
}
