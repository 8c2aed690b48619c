// The key checks and the rearrangement of one block.
#include "cipher/cipher.h"
#include "cipher/reordenacion.h"

#include <algorithm>

namespace cipher {

using detalle::caracteresUsados;
using detalle::posicionNombrada;

bool longitudValida(std::u32string_view clave) {
    return clave.size() == 6;
}

bool sigueLaRegla(std::u32string_view clave) {
    if (!longitudValida(clave)) {
        return false;
    }
    bool vista[7] = {};
    for (char32_t c : clave) {
        const std::size_t p = posicionNombrada(c);
        if (p < 1 || p > 6 || vista[p]) {
            return false;
        }
        vista[p] = true;
    }
    return true;
}

Bloque permutar(const Bloque &bloque, std::u32string_view clave) {
    Bloque salida;
    for (std::size_t j = 0; j < caracteresUsados(clave); ++j) {
        const std::size_t p = posicionNombrada(clave[j]);
        if (p >= 1 && p <= bloque.size()) {
            salida.push_back(bloque[p - 1]);
        }
    }
    return salida;
}

Bloque restaurar(const Bloque &item, std::u32string_view clave) {
    Bloque salida = item;
    const std::size_t usados = std::min(caracteresUsados(clave), item.size());
    for (std::size_t j = 0; j < usados; ++j) {
        const std::size_t p = posicionNombrada(clave[j]);
        if (p >= 1 && p <= item.size()) {
            salida[p - 1] = item[j];
        }
    }
    return salida;
}

} // namespace cipher
