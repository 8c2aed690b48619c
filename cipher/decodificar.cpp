// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding: taking a ciphertext apart into its items and restoring each one.
#include "cipher/cipher.h"
#include "src/reordenacion.h"

#include <algorithm>
#include <cstdint>

namespace cipher {

namespace {

// Appends the three characters of the text that start at 1-based position inicio; positions
// outside the text contribute nothing.
void anadirGrupo(Bloque &item, std::u32string_view texto, std::int64_t inicio) {
    const auto longitud = static_cast<std::int64_t>(texto.size());
    for (std::int64_t p = inicio; p < inicio + 3; ++p) {
        if (p >= 1 && p <= longitud) {
            item.push_back(texto[static_cast<std::size_t>(p - 1)]);
        }
    }
}

// The items of desintercalar, each handed to alItem(item, k) as soon as it is made, while it is
// still in the cache; kept in the list returned unless Guardar is false.
template <bool Guardar = true, class AlItem>
ListaBloques separar(std::u32string_view cifrado, AlItem alItem) {
    const std::size_t longitud = cifrado.size();
    ListaBloques items;
    Bloque suelto;
    if (longitud == 2) {
        // The only text whose groups reach outside it.
        Bloque &item = items.emplace_back();
        anadirGrupo(item, cifrado, 1);
        anadirGrupo(item, cifrado, 0);
        alItem(item, 0);
        return items;
    }
    // For three or more characters both groups of every item lie inside the text: the front one
    // starts at i <= L / 2, so it ends by L / 2 + 2 <= L, and the back one starts at
    // L - i - 1 >= L / 2 - 1 >= 1 (for L = 3 both are the whole text).
    // Item k takes i = 3k + 1; there is one for each i <= L / 2.
    const std::size_t n = longitud < 2 ? 0 : (longitud / 2 - 1) / 3 + 1;
    if (Guardar) {
        items.reserve(n);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = 3 * k + 1;
        const char32_t *frente = cifrado.data() + (i - 1);
        const char32_t *fondo = cifrado.data() + (longitud - i - 2);
        Bloque &item = Guardar ? items.emplace_back() : suelto;
        for (std::size_t c = 0; c < 3; ++c) {
            item[c] = frente[c];
            item[3 + c] = fondo[c];
        }
        item.resize(6);
        alItem(item, k);
    }
    return items;
}

} // namespace

ListaBloques desintercalar(std::u32string_view cifrado) {
    return separar(cifrado, [](const Bloque &, std::size_t) {});
}

namespace {

// decodificarTexto's text, into texto; its items kept only if Guardar.
template <bool Guardar>
ListaBloques decodificarEn(std::u32string_view cifrado, std::u32string_view clave, Texto &texto) {
    if (cifrado.size() < 3) {
        // Zero or one item, not six characters long: the general rearrangement.
        return separar(cifrado, [&](const Bloque &item, std::size_t) {
            const Bloque restaurado = restaurar(item, clave);
            texto.append(restaurado.begin(), restaurado.end());
        });
    }
    const detalle::PlanRestaurar plan(clave);
    const std::size_t total = ((cifrado.size() / 2 - 1) / 3 + 1) * Bloque::capacidad;
    // The output grows a cache-sized stretch at a time, so that the zeros a resize writes are
    // overwritten while still in the cache instead of making a trip of their own to memory.
    constexpr std::size_t kTramo = 4096 * Bloque::capacidad;
    texto.reserve(total);
    return separar<Guardar>(cifrado, [&](const Bloque &item, std::size_t k) {
        const std::size_t inicio = k * Bloque::capacidad;
        if (inicio % kTramo == 0) {
            texto.resize(std::min(total, inicio + kTramo));
        }
        plan.aplicar(item.begin(), texto.data() + inicio);
    });
}

} // namespace

std::size_t longitudDecodificada(std::size_t longitud) {
    return longitud < 3 ? 0 : ((longitud / 2 - 1) / 3 + 1) * Bloque::capacidad;
}

bool decodificarEn(std::u16string_view cifrado, std::u32string_view clave, char16_t *salida) {
    const std::size_t longitud = cifrado.size();
    if (longitud < 3 || !sigueLaRegla(clave)) {
        return false;
    }
    // separar's items of three or more characters, each restored straight into its place.
    const detalle::PlanRestaurar plan(clave);
    const std::size_t n = longitudDecodificada(longitud) / Bloque::capacidad;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = 3 * k + 1;
        const char16_t *frente = cifrado.data() + (i - 1);
        const char16_t *fondo = cifrado.data() + (longitud - i - 2);
        const char16_t item[Bloque::capacidad] = {frente[0], frente[1], frente[2],
                                                  fondo[0],  fondo[1],  fondo[2]};
        char16_t *destino = salida + k * Bloque::capacidad;
        for (std::size_t q = 0; q < Bloque::capacidad; ++q) {
            destino[q] = item[plan.desde[q]];
        }
    }
    return true;
}

Texto decodificar(std::u32string_view cifrado, std::u32string_view clave) {
    Texto texto;
    decodificarEn<false>(cifrado, clave, texto);
    return texto;
}

Decodificacion decodificarTexto(std::u32string_view cifrado, std::u32string_view clave) {
    Decodificacion resultado;
    resultado.bloques = decodificarEn<true>(cifrado, clave, resultado.texto);
    return resultado;
}

} // namespace cipher
