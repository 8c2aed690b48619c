// Encoding: padding, cutting into blocks, and laying the rearranged blocks out as the ciphertext.
#include "cipher/cipher.h"

#include <algorithm>

namespace cipher {

namespace {

constexpr std::size_t kBloque = Bloque::capacidad;

std::size_t longitudRellena(std::size_t longitud) {
    return (longitud / kBloque + 1) * kBloque;
}

// The blocks of rellenar(texto), cut straight from the text without building the padded copy.
ListaBloques partirRellenado(std::u32string_view texto) {
    ListaBloques bloques;
    const std::size_t n = longitudRellena(texto.size()) / kBloque;
    bloques.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        Bloque b(texto.substr(std::min(k * kBloque, texto.size()), kBloque));
        while (b.size() < kBloque) {
            b.push_back(U' ');
        }
        bloques.push_back(b);
    }
    return bloques;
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

// Inserting each block at the middle of the text so far always splits the block inserted just
// before it: when block k lands at position floor(L / 2) of a text of length L, the next insertion
// falls floor((L + r) / 2) - floor(L / 2) characters into it (r its length). So block k's front
// part goes left of everything inserted later and its back part right of it, and the whole
// ciphertext can be written in one pass from both ends.
Texto intercalar(const ListaBloques &bloques) {
    std::size_t total = 0;
    for (const Bloque &b : bloques) {
        total += b.size();
    }
    Texto cifrado(total, U'\0');
    char32_t *frente = cifrado.data();
    char32_t *fondo = cifrado.data() + total;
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
    return cifrado;
}

Codificacion codificarTexto(std::u32string_view texto, std::u32string_view clave) {
    Codificacion resultado;
    resultado.bloques = partirRellenado(texto);
    resultado.permutados.reserve(resultado.bloques.size());
    for (const Bloque &b : resultado.bloques) {
        resultado.permutados.push_back(permutar(b, clave));
    }
    resultado.texto = intercalar(resultado.permutados);
    return resultado;
}

} // namespace cipher
