// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of line break that ExactTextEdit keeps apart: the character sequences that
// QTextCursor::insertText turns into one block separator each. Every other character is stored
// in the document as itself.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace line_breaks {

enum class Kind : int { CrLf = 0, Cr, Lf, ParagraphSeparator, BeginningOfFrame, EndOfFrame };

struct Entry {
    Kind kind;
    std::u16string_view text;
};

// Indexed by Kind. CR LF comes before a lone CR, so the first entry that matches at a place is the
// whole break that starts there.
inline constexpr std::array<Entry, 6> kTable{{
    {Kind::CrLf, u"\r\n"},
    {Kind::Cr, u"\r"},
    {Kind::Lf, u"\n"},
    {Kind::ParagraphSeparator, u"\u2029"},
    {Kind::BeginningOfFrame, u"\uFDD0"}, // QTextBeginningOfFrame
    {Kind::EndOfFrame, u"\uFDD1"},       // QTextEndOfFrame
}};

constexpr std::u16string_view text(Kind kind) {
    return kTable[static_cast<std::size_t>(kind)].text;
}

// Whether some break starts with the character c.
constexpr bool startsBreak(char16_t c) {
    for (const Entry &entry : kTable) {
        if (entry.text.front() == c) {
            return true;
        }
    }
    return false;
}

// Every break starts either at or below kLowest or at or above kHighest, so that a scan rejects
// nearly every character of a text with two comparisons.
inline constexpr char16_t kLowest = u'\r';
inline constexpr char16_t kHighest = 0x2029;

constexpr bool tableIsSound() {
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        const char16_t first = kTable[i].text.front();
        if (static_cast<std::size_t>(kTable[i].kind) != i ||
            (first > kLowest && first < kHighest)) {
            return false;
        }
    }
    return true;
}
static_assert(tableIsSound(), "kTable is indexed by Kind and its breaks start outside the gap");

struct Found {
    Kind kind;
    std::size_t length; // in UTF-16 code units; 0 when no break starts at the place
};

// The break that starts at text[at], for at < text.size().
constexpr Found breakAt(std::u16string_view text, std::size_t at) {
    for (const Entry &entry : kTable) {
        if (text.substr(at, entry.text.size()) == entry.text) {
            return {entry.kind, entry.text.size()};
        }
    }
    return {Kind::CrLf, 0};
}

static_assert(breakAt(u"a\r\nb", 1).kind == Kind::CrLf && breakAt(u"a\r\nb", 1).length == 2);
static_assert(breakAt(u"\r", 0).kind == Kind::Cr && breakAt(u"x", 0).length == 0);

} // namespace line_breaks
