// SPDX-License-Identifier: GPL-3.0-or-later
// The key checks and the rearrangement of one block.
#include "cipher/cipher.h"
#include "src/reordenacion.h"

namespace cipher {

// Tests a key's length and rule, and rearranges or restores one block through a plan built from
// the key on each call, without running those tests first.
bool longitudValida(std::u32string_view clave) {
    return clave.size() == 6;
}

bool sigueLaRegla(std::u32string_view clave) {
    // The loop below looks at six places only, so a seventh character would go unnoticed.
    if (!longitudValida(clave)) {
        return false;
    }
    const detalle::PosicionesDeClave posiciones(clave);
    bool vista[Bloque::capacidad] = {};
    for (std::size_t j = 0; j < Bloque::capacidad; ++j) {
        // The range test comes first because the position then indexes the six entries of vista.
        if (!posiciones.nombraDentro(j, Bloque::capacidad) || vista[posiciones.posicion[j]]) {
            return false;
        }
        vista[posiciones.posicion[j]] = true;
    }
    // Six in-range positions with no repeat cover all six; 123455 fails at its second 5.
    return true;
}

Bloque permutar(const Bloque &bloque, std::u32string_view clave) {
    return detalle::PlanPermutar(clave).aplicar(bloque);
}

Bloque restaurar(const Bloque &item, std::u32string_view clave) {
    return detalle::PlanRestaurar(clave).aplicar(item);
}

} // namespace cipher
