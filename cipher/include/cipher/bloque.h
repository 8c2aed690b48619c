// SPDX-License-Identifier: GPL-3.0-or-later
// Bloque: a text of at most six code points, held inline so that lists of blocks need no
// allocation per block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cipher {

class Bloque {
public:
    static constexpr std::size_t capacidad = 6;

    constexpr Bloque() = default;
    // The first min(n, 6) characters from p; any further ones are dropped.
    constexpr Bloque(const char32_t *p, std::size_t n)
        : size_(static_cast<std::uint32_t>(n < capacidad ? n : capacidad)) {
        for (std::size_t i = 0; i < size_; ++i) {
            chars_[i] = p[i];
        }
    }
    constexpr Bloque(std::u32string_view texto)
        : Bloque(texto.data(), texto.size()) {}
    Bloque(const std::u32string &texto)
        : Bloque(texto.data(), texto.size()) {}
    constexpr Bloque(const char32_t *texto)
        : Bloque(std::u32string_view(texto)) {}

    // Appends one character; a full block ignores it.
    constexpr void push_back(char32_t c) {
        if (size_ < capacidad) {
            chars_[size_++] = c;
        }
    }

    // Sets the length, at most six, after the characters were written through operator[]: a
    // block can so be filled in place, inside a list, without a copy.
    constexpr void resize(std::size_t tamano) {
        size_ = static_cast<std::uint32_t>(tamano < capacidad ? tamano : capacidad);
    }

    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    // Index must be below six; characters past size() are not part of the block.
    constexpr char32_t operator[](std::size_t i) const { return chars_[i]; }
    constexpr char32_t &operator[](std::size_t i) { return chars_[i]; }
    constexpr const char32_t *begin() const { return chars_.data(); }
    constexpr const char32_t *end() const { return chars_.data() + size_; }
    constexpr std::u32string_view view() const { return {chars_.data(), size_}; }
    std::u32string str() const { return std::u32string(view()); }

    friend constexpr bool operator==(const Bloque &a, const Bloque &b) {
        return a.view() == b.view();
    }
    friend constexpr bool operator!=(const Bloque &a, const Bloque &b) { return !(a == b); }

private:
    std::array<char32_t, capacidad> chars_{};
    // Not a single byte: byte-sized stores may alias anything, which keeps the compiler from
    // holding a list's state in registers while blocks are written into it.
    std::uint32_t size_ = 0;
};

} // namespace cipher
