// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as their code points, for failure messages: spaces, line breaks and invisible characters
// must show. Standard C++ only, so that the fuzz target and the Qt tests use it too.
#pragma once

#include <string>
#include <string_view>

namespace cipher::test_support {

// Quoted; printable ASCII other than the space and '"' stays as it is, every other code point
// becomes <U+XXXX> (six hex digits above U+FFFF).
inline std::string describeCodePoints(std::u32string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char32_t c : text) {
        if (c >= 0x21 && c < 0x7F && c != U'"') {
            out += static_cast<char>(c);
            continue;
        }
        out += "<U+";
        for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
            out += kHex[(c >> shift) & 0xF];
        }
        out += '>';
    }
    return out + "\"";
}

} // namespace cipher::test_support
