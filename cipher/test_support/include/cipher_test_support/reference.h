// SPDX-License-Identifier: GPL-3.0-or-later
// What the cipher's tests, its fuzz target and its benchmark measure the library against: the
// ciphertext layout built the slow way it is defined, and seeded random texts and keys. Standard
// C++ only; nothing here depends on a test framework.
#pragma once

#include "cipher/cipher.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <utility>

namespace cipher::reference {

// The characters a message can hold that are most likely to trip up a cipher or a text widget.
inline constexpr char32_t kHardCharacters[] = {
    U'\r',  U'\n',  U'\t',  U' ',   0x00A0, 0x2028, 0x2029, 0x0301, 0x0308, 0x1F600, 0x1F469,
    0x200D, 0x05D0, 0x0627, 0x0000, 0xFEFF, U'ñ',   U'á',   0xFDD0, 0xFDD1, 0xFFFC,  0x10FFFF};

// One character in three printable ASCII, the others from kHardCharacters.
inline Texto randomText(std::mt19937 &rng, std::size_t length) {
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<std::size_t> hard(0, std::size(kHardCharacters) - 1);
    std::uniform_int_distribution<int> ascii(0x20, 0x7E);
    Texto text;
    for (std::size_t i = 0; i < length; ++i) {
        text += kind(rng) == 0 ? static_cast<char32_t>(ascii(rng)) : kHardCharacters[hard(rng)];
    }
    return text;
}

// A text of UTF-16 units with no surrogate: each unit one character, the hard ones among them
// where they are one unit, any other one below the surrogates otherwise.
inline std::u16string randomUnits(std::mt19937 &rng, std::size_t length) {
    std::uniform_int_distribution<int> unit(0, 0xD7FF);
    std::u16string text;
    for (char32_t c : randomText(rng, length)) {
        text += c < 0xD800 ? static_cast<char16_t>(c) : static_cast<char16_t>(unit(rng));
    }
    return text;
}

// What a UTF-16 step of the cipher (codificarEn, decodificarEn) writes for text, given room for
// size units and one more: the units written, as code points, or "false" where the step refused,
// or "past the end" where it wrote the unit after them.
template <class Paso>
std::pair<std::string, Texto> writtenInUtf16(Paso paso, std::u16string_view text, const Clave &key,
                                             std::size_t size) {
    std::u16string out(size + 1, u'#');
    if (!paso(text, key, out.data())) {
        return {"false", {}};
    }
    if (out.back() != u'#') {
        return {"past the end", {}};
    }
    return {"written", Texto(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size))};
}

// A key that follows the rule: the digits 1 to 6 in a random order.
inline Clave randomRuleKey(std::mt19937 &rng) {
    Clave key = U"123456";
    std::shuffle(key.begin(), key.end(), rng);
    return key;
}

// Any key at all, of 0 to 9 characters: mostly the digits 0 to 9, so that repeats, the digits 7
// to 9 and places naming nothing all come up, and now and then a hard character.
inline Clave randomKey(std::mt19937 &rng) {
    std::uniform_int_distribution<std::size_t> length(0, 9);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> digit(U'0', U'9');
    std::uniform_int_distribution<std::size_t> hard(0, std::size(kHardCharacters) - 1);
    Clave key(length(rng), U'\0');
    for (char32_t &c : key) {
        c = kind(rng) == 0 ? kHardCharacters[hard(rng)] : static_cast<char32_t>(digit(rng));
    }
    return key;
}

// intercalar as defined: each block inserted in turn into the middle of the text so far, the first
// part taking floor(len / 2) characters. Quadratic.
inline Texto intercalar(const ListaBloques &bloques) {
    Texto cifrado;
    for (const Bloque &b : bloques) {
        cifrado.insert(cifrado.size() / 2, b.view());
    }
    return cifrado;
}

} // namespace cipher::reference
