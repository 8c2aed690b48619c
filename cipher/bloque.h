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
    // Takes the first six characters of the text; any further ones are dropped.
    constexpr Bloque(std::u32string_view texto) {
        for (char32_t c : texto.substr(0, capacidad)) {
            push_back(c);
        }
    }
    Bloque(const std::u32string &texto)
        : Bloque(std::u32string_view(texto)) {}
    constexpr Bloque(const char32_t *texto)
        : Bloque(std::u32string_view(texto)) {}

    // Appends one character; a full block ignores it.
    constexpr void push_back(char32_t c) {
        if (size_ < capacidad) {
            chars_[size_++] = c;
        }
    }

    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    // Index must be below size().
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
    std::uint8_t size_ = 0;
};

} // namespace cipher
