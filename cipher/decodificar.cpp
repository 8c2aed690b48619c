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

// How many items a text of three or more characters has: item k takes i = 3k + 1, and there is
// one for each i <= L / 2.
std::size_t cuantosItems(std::size_t longitud) {
    return (longitud / 2 - 1) / 3 + 1;
}

// For three or more characters both groups of every item lie inside the text: the front one
// starts at i <= L / 2, so it ends by L / 2 + 2 <= L, and the back one starts at
// L - i - 1 >= L / 2 - 1 >= 1 (for L = 3 both are the whole text). Hands each item's six
// characters to alItem(grupos, k), in order, for a text of three or more characters.
template <class Char, class AlItem>
void recorrerItemsDeSeis(const Char *cifrado, std::size_t longitud, AlItem alItem) {
    const std::size_t n = cuantosItems(longitud);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = 3 * k + 1;
        const Char *frente = cifrado + (i - 1);
        const Char *fondo = cifrado + (longitud - i - 2);
        const Char grupos[Bloque::capacidad] = {frente[0], frente[1], frente[2],
                                                fondo[0],  fondo[1],  fondo[2]};
        alItem(grupos, k);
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
    if (longitud < 2) {
        return items;
    }
    if (Guardar) {
        items.reserve(cuantosItems(longitud));
    }
    recorrerItemsDeSeis(cifrado.data(), longitud, [&](const char32_t *grupos, std::size_t k) {
        Bloque &item = Guardar ? items.emplace_back() : suelto;
        for (std::size_t c = 0; c < Bloque::capacidad; ++c) {
            item[c] = grupos[c];
        }
        item.resize(Bloque::capacidad);
        alItem(item, k);
    });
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
    const std::size_t total = cuantosItems(cifrado.size()) * Bloque::capacidad;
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
    return longitud < 3 ? 0 : cuantosItems(longitud) * Bloque::capacidad;
}

bool decodificarEn(std::u16string_view cifrado, std::u32string_view clave, char16_t *salida) {
    const std::size_t longitud = cifrado.size();
    if (longitud < 3 || !sigueLaRegla(clave)) {
        return false;
    }
    // separar's items, each restored straight into its place.
    const detalle::PlanRestaurar plan(clave);
    recorrerItemsDeSeis(cifrado.data(), longitud, [&](const char16_t *grupos, std::size_t k) {
        char16_t *destino = salida + k * Bloque::capacidad;
        for (std::size_t q = 0; q < Bloque::capacidad; ++q) {
            destino[q] = grupos[plan.desde[q]];
        }
    });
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
