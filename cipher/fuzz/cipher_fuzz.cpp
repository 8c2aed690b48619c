// Feeds arbitrary code points and keys through every cipher operation and traps on the first
// broken invariant, so that libFuzzer keeps the input that broke it.
#include "cipher/cipher.h"
#include "cipher/tests/texto_util.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace cipher {
namespace {

// The step-by-step layout is quadratic; beyond this many blocks it would dominate every run
// without reaching code the smaller lists do not already reach.
constexpr std::size_t kMaxBloquesPasoAPaso = 256;

void exigir(bool cumple, const char *invariante) {
    if (!cumple) {
        std::fprintf(stderr, "invariante rota: %s\n", invariante);
        std::fflush(stderr);
        __builtin_trap();
    }
}

// Reads code points from the fuzzer's bytes. Most bytes stand for themselves, which keeps digits,
// spaces, NUL and Latin-1 one mutation away; a byte from 0xF8 up is followed by four raw bytes
// taken as a whole char32_t, so surrogates and values past U+10FFFF reach the core too.
class Lector {
public:
    Lector(const std::uint8_t *datos, std::size_t tamano)
        : datos_(datos)
        , fin_(datos + tamano) {}

    bool quedan() const { return datos_ != fin_; }

    std::uint8_t byte() { return quedan() ? *datos_++ : 0; }

    bool caracter(char32_t &c) {
        if (!quedan()) {
            return false;
        }
        const std::uint8_t b = *datos_++;
        if (b < 0xF8) {
            c = b;
            return true;
        }
        if (fin_ - datos_ < 4) {
            datos_ = fin_;
            return false;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(*datos_++) << (8 * i);
        }
        c = static_cast<char32_t>(v);
        return true;
    }

    Texto texto(std::size_t maximo) {
        Texto t;
        char32_t c = 0;
        while (t.size() < maximo && caracter(c)) {
            t.push_back(c);
        }
        return t;
    }

private:
    const std::uint8_t *datos_;
    const std::uint8_t *fin_;
};

// A key of each kind the program can be handed: one that follows the rule, six arbitrary
// characters (what the length check alone lets through), or any length at all.
Clave leerClave(Lector &lector) {
    const std::uint8_t modo = lector.byte() % 3;
    if (modo == 0) {
        Clave k = U"123456";
        const unsigned alto = lector.byte();
        unsigned indice = (alto << 8 | lector.byte()) % 720;
        for (std::size_t i = 0; i < k.size(); ++i) {
            const std::size_t resto = k.size() - i;
            std::swap(k[i], k[i + indice % resto]);
            indice /= static_cast<unsigned>(resto);
        }
        return k;
    }
    return lector.texto(modo == 1 ? 6 : lector.byte() % 13);
}

std::size_t posicionNombrada(char32_t c) {
    return (c >= U'1' && c <= U'9') ? static_cast<std::size_t>(c - U'0') : 0;
}

void comprobarClave(const Clave &k) {
    exigir(longitudValida(k) == (k.size() == 6), "longitudValida mira solo la longitud");
    const bool esPermutacion = k.size() == 6 && std::is_permutation(k.begin(), k.end(), U"123456");
    exigir(sigueLaRegla(k) == esPermutacion, "sigueLaRegla acepta justo las permutaciones de 1..6");
}

void comprobarPermutar(const Bloque &b, const Clave &k) {
    const Bloque p = permutar(b, k);
    exigir(p.size() <= Bloque::capacidad, "permutar da como mucho seis caracteres");
    std::size_t nombradas = 0;
    for (std::size_t j = 0; j < std::min(k.size(), Bloque::capacidad); ++j) {
        const std::size_t pos = posicionNombrada(k[j]);
        if (pos >= 1 && pos <= b.size()) {
            exigir(nombradas < p.size() && p[nombradas] == b[pos - 1],
                   "permutar toma el caracter que nombra la clave");
            ++nombradas;
        }
    }
    exigir(p.size() == nombradas, "permutar da un caracter por cada posicion nombrada");
}

void comprobarRestaurar(const Bloque &item, const Clave &k) {
    const Bloque r = restaurar(item, k);
    exigir(r.size() == item.size(), "restaurar conserva la longitud del item");
    bool rellenada[Bloque::capacidad] = {};
    const std::size_t usados = std::min({k.size(), Bloque::capacidad, item.size()});
    for (std::size_t j = 0; j < usados; ++j) {
        const std::size_t pos = posicionNombrada(k[j]);
        if (pos >= 1 && pos <= item.size()) {
            rellenada[pos - 1] = true;
        }
    }
    for (std::size_t p = 0; p < item.size(); ++p) {
        exigir(rellenada[p] || r[p] == item[p],
               "restaurar deja el caracter propio donde ninguna clave escribe");
    }
}

void comprobarRellenar(const Texto &t) {
    const Texto relleno = rellenar(t);
    const std::size_t anadidos = relleno.size() - t.size();
    exigir(relleno.size() > t.size() && anadidos <= 6 && relleno.size() % 6 == 0,
           "rellenar anade de uno a seis espacios hasta un multiplo de seis");
    exigir(relleno.compare(0, t.size(), t) == 0, "rellenar conserva el texto");
    exigir(relleno.find_first_not_of(U' ', t.size()) == Texto::npos, "rellenar anade espacios");
}

void comprobarPartir(const Texto &t) {
    const ListaBloques bloques = partir(t);
    exigir(bloques.size() == (t.size() + 5) / 6, "partir da un bloque por cada seis caracteres");
    Texto unido;
    for (std::size_t i = 0; i < bloques.size(); ++i) {
        exigir(bloques[i].size() == 6 || (i + 1 == bloques.size() && !bloques[i].empty()),
               "partir da bloques de seis salvo el ultimo");
        unido.append(bloques[i].view());
    }
    exigir(unido == t, "partir conserva el texto en orden");
}

void comprobarIntercalar(const ListaBloques &bloques) {
    const Texto cifrado = intercalar(bloques);
    if (bloques.size() <= kMaxBloquesPasoAPaso) {
        exigir(cifrado == prueba::intercalarPasoAPaso(bloques),
               "intercalar coincide con la insercion paso a paso");
    } else {
        std::size_t total = 0;
        for (const Bloque &b : bloques) {
            total += b.size();
        }
        exigir(cifrado.size() == total, "intercalar conserva todos los caracteres");
    }
}

// Blocks of every length from 0 to 6 in one list, cut where the text itself says, to reach the
// uneven splits that only keys with the digits 7 to 9 produce otherwise.
ListaBloques bloquesDesiguales(const Texto &t) {
    ListaBloques bloques;
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t largo = std::min<std::size_t>(t[i] % 7, t.size() - i);
        bloques.emplace_back(std::u32string_view(t).substr(i, largo));
        i += std::max<std::size_t>(largo, 1);
    }
    return bloques;
}

void comprobarDesintercalar(const Texto &cifrado) {
    const ListaBloques items = desintercalar(cifrado);
    const std::size_t l = cifrado.size();
    const std::size_t esperados = l < 2 ? 0 : (l / 2 - 1) / 3 + 1;
    exigir(items.size() == esperados, "desintercalar da un item por cada i = 1, 4, 7... <= L / 2");
    if (l == 2) {
        exigir(items[0].view() == cifrado + cifrado, "un cifrado de dos da un item con ambos dos");
        return;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        exigir(items[k].size() == 6, "con tres o mas caracteres cada item tiene seis");
        exigir(items[k].view().substr(0, 3) == std::u32string_view(cifrado).substr(3 * k, 3) &&
                   items[k].view().substr(3) ==
                       std::u32string_view(cifrado).substr(l - 3 * k - 3, 3),
               "desintercalar toma tres del frente y tres del fondo");
    }
}

void comprobarCodificacion(const Texto &t, const Clave &k) {
    const Codificacion cod = codificarTexto(t, k);
    exigir(cod.bloques == partir(rellenar(t)), "codificarTexto parte el texto relleno");
    exigir(cod.permutados.size() == cod.bloques.size(), "un permutado por bloque");
    for (std::size_t i = 0; i < cod.bloques.size(); ++i) {
        exigir(cod.permutados[i] == permutar(cod.bloques[i], k), "permutados son permutar");
    }
    exigir(cod.texto == intercalar(cod.permutados), "el cifrado es intercalar de los permutados");

    const Decodificacion dec = decodificarTexto(cod.texto, k);
    if (sigueLaRegla(k)) {
        exigir(dec.texto == rellenar(t), "decodificar lo codificado devuelve el texto relleno");
        exigir(dec.bloques == cod.permutados, "los items del cifrado son los permutados");
        for (const Bloque &b : cod.bloques) {
            exigir(restaurar(permutar(b, k), k) == b, "restaurar deshace permutar");
        }
    }
}

void comprobarDecodificacion(const Texto &cifrado, const Clave &k) {
    const Decodificacion dec = decodificarTexto(cifrado, k);
    exigir(dec.bloques == desintercalar(cifrado), "los items son los de desintercalar");
    Texto unido;
    for (const Bloque &item : dec.bloques) {
        unido.append(restaurar(item, k).view());
    }
    exigir(dec.texto == unido, "el texto es restaurar de cada item, en orden");
}

} // namespace
} // namespace cipher

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano) {
    using namespace cipher;
    Lector lector(datos, tamano);
    const Clave clave = leerClave(lector);
    const Texto texto = lector.texto(tamano);

    comprobarClave(clave);
    comprobarRellenar(texto);
    comprobarPartir(texto);
    for (const Bloque &b : partir(texto)) {
        comprobarPermutar(b, clave);
        comprobarRestaurar(b, clave);
    }
    comprobarIntercalar(partir(texto));
    comprobarIntercalar(bloquesDesiguales(texto));
    comprobarDesintercalar(texto);
    comprobarCodificacion(texto, clave);
    comprobarIntercalar(codificarTexto(texto, clave).permutados);
    comprobarDecodificacion(texto, clave);
    comprobarDecodificacion(codificarTexto(texto, clave).texto, clave);
    return 0;
}
