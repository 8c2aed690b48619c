// SPDX-License-Identifier: GPL-3.0-or-later
// What a text brought into the text area will cost to hold, and the most that is accepted.
//
// The size of a text is not what it costs: every line is a block of the document, with its own
// layout and, after a command, its own entries in the kept documents and in undo, and costs far
// more than a character. The figures are what the program was measured to take, at its peak, over
// a paste, Codificar and Ctrl+Z after it, a line and a character at a time (docs/performance.md):
// a text within the limit takes at most about 1 GiB over those three steps.
#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

namespace paste_cost {

inline constexpr std::int64_t kBytesPerCharacter = 24;
inline constexpr std::int64_t kBytesPerLine = 600;
inline constexpr std::int64_t kLimit = std::int64_t{1} << 30;

// The lines a text adds to the document: one for each of its line breaks (CR LF, a lone CR or LF,
// U+2029, U+FDD0, U+FDD1), counted as the document makes blocks of them.
std::int64_t linesOf(QStringView text);

// What holding the text costs, in bytes: kBytesPerCharacter for each UTF-16 code unit and
// kBytesPerLine for each line it adds.
std::int64_t of(QStringView text);

// The same for a text still in bytes, before it is decoded: UTF-8 (each valid character as the
// UTF-16 code units it decodes to) or Latin-1 (each byte one code unit). So a text that would cost
// too much is refused before it takes the memory of its decoded form.
std::int64_t ofUtf8(QByteArrayView bytes);
std::int64_t ofLatin1(QByteArrayView bytes);

// Whether the text may be brought in: its cost is at most kLimit.
inline bool accepted(QStringView text) {
    return of(text) <= kLimit;
}

} // namespace paste_cost
