// SPDX-License-Identifier: GPL-3.0-or-later
// The units a step's result would hold, one at a time in their order, written nowhere: for a text
// held as UTF-16 code units, each taken as one character, as codificarEn and decodificarEn take
// it. So a caller can measure a result before it takes the memory to hold it.
#pragma once

#include "cipher/cipher.h"

#include <cstddef>
#include <string_view>

namespace cipher {

// Calls visita(u) for each unit of the ciphertext codificarEn would write, in order: the front
// halves of the rearranged blocks, the last block whole, the back halves in reverse order. Only
// for a key that follows the rule: for any other one nothing is visited and the result is false.
template <class Visita>
bool recorrerCodificado(std::u16string_view texto, std::u32string_view clave, Visita &&visita) {
    if (!sigueLaRegla(clave)) {
        return false;
    }
    constexpr std::size_t kBloque = Bloque::capacidad;
    // permutar: the rearranged block's unit j is the block's unit at the position key digit j
    // names.
    std::size_t desde[kBloque];
    for (std::size_t j = 0; j < kBloque; ++j) {
        desde[j] = static_cast<std::size_t>(clave[j] - U'1');
    }
    // Every block but the last lies wholly in the text; the last holds the padding spaces.
    const std::size_t n = longitudCodificada(texto.size()) / kBloque;
    const char16_t *unidades = texto.data();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const char16_t *bloque = unidades + k * kBloque;
        visita(bloque[desde[0]]);
        visita(bloque[desde[1]]);
        visita(bloque[desde[2]]);
    }
    const std::size_t ultimo = (n - 1) * kBloque;
    for (std::size_t j = 0; j < kBloque; ++j) {
        const std::size_t en = ultimo + desde[j];
        visita(en < texto.size() ? unidades[en] : u' ');
    }
    for (std::size_t k = n - 1; k-- > 0;) {
        const char16_t *bloque = unidades + k * kBloque;
        visita(bloque[desde[3]]);
        visita(bloque[desde[4]]);
        visita(bloque[desde[5]]);
    }
    return true;
}

// Calls visita(u) for each unit of the text decodificarEn would write, in order: item k is the
// three units from 3k and the three from length - 3k - 3, restored. Only for a key that follows
// the rule and a ciphertext of three units or more: otherwise nothing is visited and the result
// is false.
template <class Visita>
bool recorrerDecodificado(std::u16string_view cifrado, std::u32string_view clave, Visita &&visita) {
    const std::size_t longitud = cifrado.size();
    if (longitud < 3 || !sigueLaRegla(clave)) {
        return false;
    }
    constexpr std::size_t kBloque = Bloque::capacidad;
    // restaurar: the item's unit j goes to the position key digit j names.
    std::size_t desde[kBloque];
    for (std::size_t j = 0; j < kBloque; ++j) {
        desde[static_cast<std::size_t>(clave[j] - U'1')] = j;
    }
    const std::size_t n = longitudDecodificada(longitud) / kBloque;
    for (std::size_t k = 0; k < n; ++k) {
        const char16_t *frente = cifrado.data() + 3 * k;
        const char16_t *fondo = cifrado.data() + (longitud - 3 * k - 3);
        const char16_t item[kBloque] = {frente[0], frente[1], frente[2],
                                        fondo[0],  fondo[1],  fondo[2]};
        for (std::size_t q = 0; q < kBloque; ++q) {
            visita(item[desde[q]]);
        }
    }
    return true;
}

} // namespace cipher
