// Test helpers for the cipher: readable failure output, random texts and keys, and the
// step-by-step definition of the ciphertext layout to check the library against.
#pragma once

#include "cipher/cipher.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>

namespace cipher {

// Code points as U+XXXX, so that spaces, line breaks and invisible characters show in failures.
inline std::string describir(std::u32string_view texto) {
    static const char *const hex = "0123456789ABCDEF";
    std::string s = "\"";
    for (char32_t c : texto) {
        if (c >= 0x21 && c < 0x7F && c != U'"') {
            s += static_cast<char>(c);
            continue;
        }
        s += "<U+";
        for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
            s += hex[(c >> shift) & 0xF];
        }
        s += '>';
    }
    return s + "\"";
}

inline void PrintTo(const Bloque &b, std::ostream *os) {
    *os << describir(b.view());
}

} // namespace cipher

namespace cipher::prueba {

// Names the rows of a parameter table after their `nombre` field.
struct NombreDelCaso {
    template <class Caso>
    std::string operator()(const testing::TestParamInfo<Caso> &fila) const {
        return fila.param.nombre;
    }
};

// The characters a message can hold that are most likely to trip up a cipher or a text widget.
inline constexpr char32_t kCaracteresDificiles[] = {
    U'\r',  U'\n',  U'\t',  U' ',   0x00A0, 0x2028, 0x2029, 0x0301, 0x0308, 0x1F600, 0x1F469,
    0x200D, 0x05D0, 0x0627, 0x0000, 0xFEFF, U'ñ',   U'á',   0xFDD0, 0xFDD1, 0xFFFC,  0x10FFFF};

inline Texto textoAleatorio(std::mt19937 &rng, std::size_t longitud) {
    std::uniform_int_distribution<int> tipo(0, 2);
    std::uniform_int_distribution<std::size_t> dificil(0, std::size(kCaracteresDificiles) - 1);
    std::uniform_int_distribution<int> ascii(0x20, 0x7E);
    Texto t;
    for (std::size_t i = 0; i < longitud; ++i) {
        t +=
            tipo(rng) == 0 ? static_cast<char32_t>(ascii(rng)) : kCaracteresDificiles[dificil(rng)];
    }
    return t;
}

inline Clave claveAleatoriaDeLaRegla(std::mt19937 &rng) {
    Clave k = U"123456";
    std::shuffle(k.begin(), k.end(), rng);
    return k;
}

// The ciphertext built as defined: each block inserted in turn into the middle of the text so
// far, the first part taking floor(len / 2) characters. Quadratic; the yardstick for intercalar.
inline Texto intercalarPasoAPaso(const ListaBloques &bloques) {
    Texto c;
    for (const Bloque &b : bloques) {
        c.insert(c.size() / 2, b.view());
    }
    return c;
}

} // namespace cipher::prueba
