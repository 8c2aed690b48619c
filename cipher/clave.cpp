// The key checks and the rearrangement of one block.
#include "cipher/cipher.h"

#include <algorithm>

namespace cipher {

namespace {

// The position a key character names: 1 to 9 for the ASCII digits '1'..'9', otherwise 0 (none).
constexpr std::size_t posicionNombrada(char32_t c) {
    return (c >= U'1' && c <= U'9') ? static_cast<std::size_t>(c - U'0') : 0;
}

// Only the first six key characters take part.
constexpr std::size_t caracteresUsados(std::u32string_view clave) {
    return std::min(clave.size(), Bloque::capacidad);
}

} // namespace

bool longitudValida(std::u32string_view clave) {
    return clave.size() == 6;
}

bool sigueLaRegla(std::u32string_view clave) {
    if (clave.size() != 6) {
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
