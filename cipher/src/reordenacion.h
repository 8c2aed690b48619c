// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the cipher library: what a key says, read once per text instead of once per block,
// and the rearrangements of a block worked out from it. Not part of the library's interface.
#pragma once

#include "cipher/bloque.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cipher::detalle {

// The 0-based block position each of the first six key characters names, once. The ASCII digits
// '1'..'9' name positions 0 to 8; any other character, and a place past the key's end, names none.
// Positions 6 to 8 lie outside every block and so, like none, take no part in a rearrangement.
struct PosicionesDeClave {
    static constexpr std::uint32_t kNinguna = 0xFF;

    std::array<std::uint32_t, Bloque::capacidad> posicion;

    explicit constexpr PosicionesDeClave(std::u32string_view clave)
        : posicion{kNinguna, kNinguna, kNinguna, kNinguna, kNinguna, kNinguna} {
        for (std::size_t j = 0; j < clave.size() && j < Bloque::capacidad; ++j) {
            if (clave[j] >= U'1' && clave[j] <= U'9') {
                posicion[j] = static_cast<std::uint32_t>(clave[j] - U'1');
            }
        }
    }

    // True when key place j names a position inside a block of the given length.
    constexpr bool nombraDentro(std::size_t j, std::size_t longitud) const {
        return posicion[j] < longitud;
    }
};

// permutar: the output's character k is the input's desde[k], for k below tamano.
struct PlanPermutar {
    std::array<std::uint32_t, Bloque::capacidad> desde{};
    std::size_t tamano = 0;

    explicit PlanPermutar(const PosicionesDeClave &clave) {
        for (std::size_t j = 0; j < Bloque::capacidad; ++j) {
            if (clave.nombraDentro(j, Bloque::capacidad)) {
                desde[tamano++] = clave.posicion[j];
            }
        }
    }
    explicit PlanPermutar(std::u32string_view clave)
        : PlanPermutar(PosicionesDeClave(clave)) {}

    // From the six characters at p into destino, in place: the path for full blocks.
    void aplicar(const char32_t *p, Bloque &destino) const {
        for (std::size_t k = 0; k < Bloque::capacidad; ++k) {
            destino[k] = p[desde[k]];
        }
        destino.resize(tamano);
    }

    // A block of any length: positions past its end contribute nothing, the rest keep key order.
    Bloque aplicar(const Bloque &bloque) const {
        if (bloque.size() == Bloque::capacidad) {
            Bloque salida;
            aplicar(bloque.begin(), salida);
            return salida;
        }
        Bloque salida;
        for (std::size_t k = 0; k < tamano; ++k) {
            if (desde[k] < bloque.size()) {
                salida.push_back(bloque[desde[k]]);
            }
        }
        return salida;
    }
};

// restaurar: the output's character q is the item's desde[q]. Where two key places name one
// position the later one wins; a position no key place names keeps the item's own character.
struct PlanRestaurar {
    PosicionesDeClave posiciones;
    std::array<std::uint32_t, Bloque::capacidad> desde{0, 1, 2, 3, 4, 5};

    explicit PlanRestaurar(const PosicionesDeClave &deLaClave)
        : posiciones(deLaClave) {
        for (std::size_t j = 0; j < Bloque::capacidad; ++j) {
            if (posiciones.nombraDentro(j, Bloque::capacidad)) {
                desde[posiciones.posicion[j]] = static_cast<std::uint32_t>(j);
            }
        }
    }
    explicit PlanRestaurar(std::u32string_view clave)
        : PlanRestaurar(PosicionesDeClave(clave)) {}

    // Writes six characters to salida from the six at p: the path for full items.
    void aplicar(const char32_t *p, char32_t *salida) const {
        for (std::size_t q = 0; q < Bloque::capacidad; ++q) {
            salida[q] = p[desde[q]];
        }
    }

    // An item of any length keeps its length. In a short one only the key places inside it take
    // part, and only where they name a position inside it; the six-character table cannot say
    // that, since a later place past the item's end may have claimed a position.
    Bloque aplicar(const Bloque &item) const {
        Bloque salida = item;
        if (item.size() == Bloque::capacidad) {
            aplicar(item.begin(), &salida[0]);
            return salida;
        }
        for (std::size_t j = 0; j < item.size(); ++j) {
            if (posiciones.nombraDentro(j, item.size())) {
                salida[posiciones.posicion[j]] = item[j];
            }
        }
        return salida;
    }
};

} // namespace cipher::detalle
