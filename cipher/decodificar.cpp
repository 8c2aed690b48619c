// Decoding: taking a ciphertext apart into its items and restoring each one.
#include "cipher/cipher.h"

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

} // namespace

ListaBloques desintercalar(std::u32string_view cifrado) {
    const auto longitud = static_cast<std::int64_t>(cifrado.size());
    ListaBloques items;
    items.reserve(static_cast<std::size_t>(longitud / 6 + 1));
    for (std::int64_t i = 1; 2 * i <= longitud; i += 3) {
        Bloque item;
        anadirGrupo(item, cifrado, i);
        anadirGrupo(item, cifrado, longitud - i - 1);
        items.push_back(item);
    }
    return items;
}

Decodificacion decodificarTexto(std::u32string_view cifrado, std::u32string_view clave) {
    Decodificacion resultado;
    resultado.bloques = desintercalar(cifrado);
    resultado.texto.reserve(resultado.bloques.size() * Bloque::capacidad);
    for (const Bloque &item : resultado.bloques) {
        const Bloque restaurado = restaurar(item, clave);
        resultado.texto.append(restaurado.begin(), restaurado.end());
    }
    return resultado;
}

} // namespace cipher
