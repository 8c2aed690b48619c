// Internal to the cipher library: the rearrangement a key makes of a full six-character block,
// worked out once per text instead of once per block.
#pragma once

#include "cipher/bloque.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace cipher::detalle {

// The position a key character names: 1 to 9 for the ASCII digits '1'..'9', otherwise 0 (none).
constexpr std::size_t posicionNombrada(char32_t c) {
    return (c >= U'1' && c <= U'9') ? static_cast<std::size_t>(c - U'0') : 0;
}

// Only the first six key characters take part.
constexpr std::size_t caracteresUsados(std::u32string_view clave) {
    return clave.size() < Bloque::capacidad ? clave.size() : Bloque::capacidad;
}

// permutar of a six-character block: the output's character k is the input's desde[k].
struct PlanPermutar {
    std::array<std::uint32_t, Bloque::capacidad> desde{};
    std::size_t tamano = 0;

    explicit PlanPermutar(std::u32string_view clave) {
        for (std::size_t j = 0; j < caracteresUsados(clave); ++j) {
            const std::size_t p = posicionNombrada(clave[j]);
            if (p >= 1 && p <= Bloque::capacidad) {
                desde[tamano++] = static_cast<std::uint32_t>(p - 1);
            }
        }
    }

    // From the six characters at p into destino, in place.
    void aplicar(const char32_t *p, Bloque &destino) const {
        for (std::size_t k = 0; k < Bloque::capacidad; ++k) {
            destino[k] = p[desde[k]];
        }
        destino.resize(tamano);
    }
};

// restaurar of a six-character item: the output's character q is the item's desde[q].
struct PlanRestaurar {
    std::array<std::uint32_t, Bloque::capacidad> desde{0, 1, 2, 3, 4, 5};

    explicit PlanRestaurar(std::u32string_view clave) {
        for (std::size_t j = 0; j < caracteresUsados(clave); ++j) {
            const std::size_t p = posicionNombrada(clave[j]);
            if (p >= 1 && p <= Bloque::capacidad) {
                desde[p - 1] = static_cast<std::uint32_t>(j);
            }
        }
    }

    // Writes six characters to salida from the six at p.
    void aplicar(const char32_t *p, char32_t *salida) const {
        for (std::size_t q = 0; q < Bloque::capacidad; ++q) {
            salida[q] = p[desde[q]];
        }
    }
};

} // namespace cipher::detalle
