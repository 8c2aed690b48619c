// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/x11_offered_text.h"

#include "exact_utf8.h"
#include "other_programs/paste_cost.h"

#include <QClipboard>
#include <QGuiApplication>

// Matches by address, not content: source must be the very object the clipboard returns for one of
// its two modes, so a copy of it, or a drag's data, gives nullopt.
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

OfferedText offeredTextOf(const X11Text &read, X11Selection selection) {
    switch (read.status) {
    case X11ReadStatus::Read:
        // A read can succeed with no bytes, as when the first incremental piece is already the
        // empty one that ends the text.
        if (read.bytes.isEmpty()) {
            return {QString(), TextRefusal::Empty};
        }
        // Counted on the raw bytes, so a text over the limit is refused before a QString is built:
        // 1,750,000 line feeds are under 2 MB, yet cost too much.
        if (!paste_cost::takes(read.encoding == X11TextEncoding::Latin1
                                   ? paste_cost::measureLatin1(read.bytes)
                                   : paste_cost::measureUtf8(read.bytes))) {
            return {QString(), TextRefusal::TooManyLines};
        }
        // The encoding must choose the decoder: byte F1 is U+00F1 in Latin-1, but malformed alone
        // in UTF-8.
        return withinCost(read.encoding == X11TextEncoding::Latin1 ? QString::fromLatin1(read.bytes)
                                                                   : decodeUtf8Exactly(read.bytes));
    case X11ReadStatus::OwnerGone:
        return {QString(), TextRefusal::Interrupted};
    case X11ReadStatus::NoOwner:
        if (selection == X11Selection::Drop) {
            return {QString(), TextRefusal::NothingDragged};
        }
        return {};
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
    // With no default label above, a status added without its own case also ends here as Broken.
    return {QString(), TextRefusal::Broken};
}
