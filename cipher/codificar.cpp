// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding: padding, cutting into blocks, and laying the rearranged blocks out as the ciphertext.
#include "cipher/cipher.h"
#include "src/reordenacion.h"

#include <algorithm>

namespace cipher {

namespace {

constexpr std::size_t kBloque = Bloque::capacidad;
constexpr std::size_t kMitad = kBloque / 2;

std::size_t longitudRellena(std::size_t longitud) {
    return (longitud / kBloque + 1) * kBloque;
}

// When every block has six characters, each insertion splits the one before it into halves of
// three: front halves in order, the last block whole, back halves in reverse order. Places six-
// character block k of n, at b, writing forwards at frente and backwards from fondo.
template <class Char>
void colocarBloqueDeSeis(const Char *b, std::size_t k, std::size_t n, Char *&frente, Char *&fondo) {
    if (k + 1 == n) {
        std::copy(b, b + kBloque, frente);
        return;
    }
    fondo -= kMitad;
    for (std::size_t i = 0; i < kMitad; ++i) {
        frente[i] = b[i];
        fondo[i] = b[kMitad + i];
    }
    frente += kMitad;
}

// Inserting each block at the middle of the text so far always splits the block inserted just
// before it: when block k lands at position floor(L / 2) of a text of length L, the next insertion
// falls floor((L + r) / 2) - floor(L / 2) characters into it (r its length). So block k's front
// part goes left of everything inserted later and its back part right of it, and the whole
// ciphertext can be written in one pass from both ends.
void intercalarBloquesCualesquiera(const ListaBloques &bloques, char32_t *frente, char32_t *fondo) {
    std::size_t construido = 0;
    for (std::size_t k = 0; k < bloques.size(); ++k) {
        const Bloque &b = bloques[k];
        const bool ultimo = k + 1 == bloques.size();
        const std::size_t corte = ultimo ? b.size() : (construido + b.size()) / 2 - construido / 2;
        frente = std::copy(b.begin(), b.begin() + corte, frente);
        fondo -= b.size() - corte;
        std::copy(b.begin() + corte, b.end(), fondo);
        construido += b.size();
    }
}

} // namespace

Texto rellenar(std::u32string_view texto) {
    Texto relleno;
    relleno.reserve(longitudRellena(texto.size()));
    relleno.append(texto);
    relleno.resize(longitudRellena(texto.size()), U' ');
    return relleno;
}

ListaBloques partir(std::u32string_view relleno) {
    ListaBloques bloques;
    bloques.reserve((relleno.size() + kBloque - 1) / kBloque);
    for (std::size_t inicio = 0; inicio < relleno.size(); inicio += kBloque) {
        bloques.emplace_back(relleno.substr(inicio, kBloque));
    }
    return bloques;
}

Texto intercalar(const ListaBloques &bloques) {
    std::size_t total = 0;
    bool todosDeSeis = true;
    for (const Bloque &b : bloques) {
        total += b.size();
        todosDeSeis = todosDeSeis && b.size() == kBloque;
    }
    Texto cifrado(total, U'\0');
    if (bloques.empty()) {
        return cifrado;
    }
    if (todosDeSeis) {
        char32_t *frente = cifrado.data();
        char32_t *fondo = cifrado.data() + total;
        for (std::size_t k = 0; k < bloques.size(); ++k) {
            colocarBloqueDeSeis(bloques[k].begin(), k, bloques.size(), frente, fondo);
        }
    } else {
        intercalarBloquesCualesquiera(bloques, cifrado.data(), cifrado.data() + total);
    }
    return cifrado;
}

Codificacion codificarTexto(std::u32string_view texto, std::u32string_view clave) {
    const detalle::PlanPermutar plan(clave);
    const std::size_t completos = texto.size() / kBloque;
    const std::size_t n = completos + 1;
    Codificacion resultado;
    resultado.bloques.reserve(n);
    resultado.permutados.reserve(n);
    // The rearranged blocks are all six long unless the key holds the digits 7 to 9; then the
    // ciphertext has uneven splits and is laid out afterwards from the list.
    const bool deSeis = plan.tamano == kBloque;
    if (deSeis) {
        resultado.texto.resize(n * kBloque);
    }
    char32_t *frente = resultado.texto.data();
    char32_t *fondo = frente + resultado.texto.size();

    // The blocks of rellenar(texto), cut straight from the text: every full block, then the
    // remainder with its one to six padding spaces. Each is built where it stays, in the list's
    // memory, and its rearrangement goes at once into its place in the ciphertext too.
    char32_t ultimo[kBloque];
    std::fill(std::copy(texto.begin() + static_cast<std::ptrdiff_t>(completos * kBloque),
                        texto.end(), ultimo),
              ultimo + kBloque, U' ');
    for (std::size_t k = 0; k < n; ++k) {
        const char32_t *p = k < completos ? texto.data() + k * kBloque : ultimo;
        resultado.bloques.emplace_back(p, kBloque);
        Bloque &permutado = resultado.permutados.emplace_back();
        plan.aplicar(p, permutado);
        if (deSeis) {
            colocarBloqueDeSeis(permutado.begin(), k, n, frente, fondo);
        }
    }
    if (!deSeis) {
        resultado.texto = intercalar(resultado.permutados);
    }
    return resultado;
}

namespace {

// codificarTexto's loop for six-character blocks, each rearranged block going straight into its
// place in salida, which has room for longitudRellena(longitud) characters.
template <class Char>
void codificarBloquesDeSeis(const Char *texto, std::size_t longitud,
                            const detalle::PlanPermutar &plan, Char *salida) {
    const std::size_t completos = longitud / kBloque;
    const std::size_t n = completos + 1;
    Char *frente = salida;
    Char *fondo = salida + n * kBloque;
    Char ultimo[kBloque];
    std::fill(std::copy(texto + completos * kBloque, texto + longitud, ultimo), ultimo + kBloque,
              Char(U' '));
    for (std::size_t k = 0; k < n; ++k) {
        const Char *p = k < completos ? texto + k * kBloque : ultimo;
        Char b[kBloque];
        for (std::size_t i = 0; i < kBloque; ++i) {
            b[i] = p[plan.desde[i]];
        }
        colocarBloqueDeSeis(b, k, n, frente, fondo);
    }
}

} // namespace

Texto codificar(std::u32string_view texto, std::u32string_view clave) {
    const detalle::PlanPermutar plan(clave);
    if (plan.tamano != kBloque) {
        // Uneven blocks: laid out from the list.
        return codificarTexto(texto, clave).texto;
    }
    Texto cifrado(longitudRellena(texto.size()), U'\0');
    codificarBloquesDeSeis(texto.data(), texto.size(), plan, cifrado.data());
    return cifrado;
}

std::size_t longitudCodificada(std::size_t longitud) {
    return longitudRellena(longitud);
}

bool codificarEn(std::u16string_view texto, std::u32string_view clave, char16_t *salida) {
    if (!sigueLaRegla(clave)) {
        return false;
    }
    codificarBloquesDeSeis(texto.data(), texto.size(), detalle::PlanPermutar(clave), salida);
    return true;
}

} // namespace cipher
