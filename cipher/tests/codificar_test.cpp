#include "cipher/cipher.h"
#include "texto_util.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace cipher {
namespace {

using prueba::claveAleatoriaDeLaRegla;
using prueba::intercalarPasoAPaso;
using prueba::textoAleatorio;

const Clave kAscendente = U"123456";

TEST(Rellenar, AnadeDeUnoASeisEspaciosHastaUnBloqueMas) {
    for (std::size_t longitud = 0; longitud <= 25; ++longitud) {
        const Texto texto(longitud, U'x');
        const Texto relleno = rellenar(texto);
        const std::size_t anadidos = relleno.size() - longitud;
        EXPECT_EQ(relleno.size(), (longitud / 6 + 1) * 6) << longitud;
        EXPECT_GE(anadidos, 1u) << longitud;
        EXPECT_LE(anadidos, 6u) << longitud;
        EXPECT_EQ(relleno.substr(0, longitud), texto);
        EXPECT_EQ(relleno.substr(longitud), Texto(anadidos, U' ')) << longitud;
    }
}

TEST(Partir, CortaEnBloquesDeSeisEnOrden) {
    EXPECT_EQ(partir(U"HOLA MUNDO  "), (ListaBloques{U"HOLA M", U"UNDO  "}));
    EXPECT_TRUE(partir(U"").empty());
    // A text that rellenar did not make keeps its remainder as a short last block.
    EXPECT_EQ(partir(U"ABCDEFGH"), (ListaBloques{U"ABCDEF", U"GH"}));
}

struct CasoIntercalado {
    const char *nombre;
    ListaBloques bloques;
    Texto cifrado;
};

class Intercalar : public testing::TestWithParam<CasoIntercalado> {};

TEST_P(Intercalar, DisposicionDelCifrado) {
    EXPECT_EQ(intercalar(GetParam().bloques), GetParam().cifrado);
}

INSTANTIATE_TEST_SUITE_P(
    Disposicion, Intercalar,
    testing::Values(
        CasoIntercalado{"ninguno", {}, U""}, CasoIntercalado{"uno_entero", {U"ABCDEF"}, U"ABCDEF"},
        CasoIntercalado{"dos", {U"ABCDEF", U"GHIJKL"}, U"ABCGHIJKLDEF"},
        CasoIntercalado{
            "ejemplo_de_tres", {U"ABCDEF", U"GHIJKL", U"MNOPQR"}, U"ABCGHIMNOPQRJKLDEF"},
        CasoIntercalado{"cinco",
                        {U"AAAaaa", U"BBBbbb", U"CCCccc", U"DDDddd", U"EEEeee"},
                        U"AAABBBCCCDDDEEEeeedddcccbbbaaa"},
        // Short blocks, from keys with the digits 7 to 9: the first part takes floor(len / 2).
        CasoIntercalado{"cortos_impares", {U"ABCDE", U"FGHIJ"}, U"ABFGHIJCDE"},
        CasoIntercalado{"corto_tras_impar", {U"ABCDE", U"FGHIJ", U"KL"}, U"ABFGHKLIJCDE"},
        CasoIntercalado{"bloque_vacio", {U"ABCDEF", U"", U"GHIJKL"}, U"ABCGHIJKLDEF"}),
    prueba::NombreDelCaso());

TEST(Intercalar, CoincideConLaInsercionPasoAPasoParaBloquesDeCualquierLongitud) {
    std::mt19937 rng(20071028);
    std::uniform_int_distribution<std::size_t> cuantos(0, 40), largo(0, 6);
    for (int ronda = 0; ronda < 500; ++ronda) {
        ListaBloques bloques(cuantos(rng));
        for (Bloque &b : bloques) {
            b = Bloque(textoAleatorio(rng, largo(rng)));
        }
        ASSERT_EQ(intercalar(bloques), intercalarPasoAPaso(bloques)) << "ronda " << ronda;
    }
}

TEST(CodificarTexto, EjemploHolaMundo) {
    const Codificacion c = codificarTexto(U"HOLA MUNDO", kAscendente);
    EXPECT_EQ(c.bloques, (ListaBloques{U"HOLA M", U"UNDO  "}));
    EXPECT_EQ(c.permutados, c.bloques);
    EXPECT_EQ(c.texto, U"HOLUNDO  A M");
}

TEST(CodificarTexto, TextoVacioDaSeisEspacios) {
    const Codificacion c = codificarTexto(U"", U"531246");
    EXPECT_EQ(c.texto, U"      ");
    EXPECT_EQ(c.bloques, ListaBloques{U"      "});
    EXPECT_EQ(c.permutados, ListaBloques{U"      "});
}

TEST(CodificarTexto, SeisCaracteresGananUnBloqueDeEspacios) {
    const Codificacion c = codificarTexto(U"ABCDEF", U"654321");
    EXPECT_EQ(c.permutados, (ListaBloques{U"FEDCBA", U"      "}));
    EXPECT_EQ(c.texto, U"FED      CBA");
}

TEST(CodificarTexto, CodificarUnCifradoLoAlargaEnSeis) {
    const Texto cifrado = codificarTexto(U"Hola, mundo.", U"246135").texto;
    EXPECT_EQ(cifrado.size(), 18u);
    EXPECT_EQ(codificarTexto(cifrado, U"246135").texto.size(), 24u);
}

TEST(CodificarTexto, SaltoDeLineaSeSeparaYLosEspaciosDeLosBordesSeConservan) {
    // CR ends the first block and LF starts the second, so they end up apart.
    const Codificacion c = codificarTexto(U"  uno\r\ndos  ", kAscendente);
    EXPECT_EQ(c.bloques, (ListaBloques{U"  uno\r", U"\ndos  ", U"      "}));
    EXPECT_EQ(c.texto, U"  u\ndo      s  no\r");
}

TEST(CodificarTexto, PropiedadesSobreTextosAleatorios) {
    std::mt19937 rng(196601);
    std::uniform_int_distribution<std::size_t> largo(0, 200);
    for (int ronda = 0; ronda < 300; ++ronda) {
        const Texto texto = textoAleatorio(rng, largo(rng));
        const Clave clave = claveAleatoriaDeLaRegla(rng);
        const Codificacion c = codificarTexto(texto, clave);
        const Texto relleno = rellenar(texto);
        ASSERT_EQ(c.bloques, partir(relleno));
        ASSERT_EQ(c.permutados.size(), c.bloques.size());
        for (std::size_t k = 0; k < c.bloques.size(); ++k) {
            ASSERT_EQ(c.permutados[k], permutar(c.bloques[k], clave));
        }
        ASSERT_EQ(c.texto, intercalarPasoAPaso(c.permutados));
        // Only moved, never changed: the same characters as the padded text, as often.
        Texto a = c.texto, b = relleno;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << describir(texto) << " " << describir(clave);
    }
}

TEST(CodificarTexto, NoLimitaLaLongitud) {
    // Past the 32,767 blocks a 16-bit list index could number: nothing is capped.
    const Texto texto(400'000, U'\U0001F600');
    const Codificacion c = codificarTexto(texto, U"162534");
    EXPECT_EQ(c.bloques.size(), 400'000u / 6 + 1);
    EXPECT_EQ(c.permutados.size(), c.bloques.size());
    EXPECT_EQ(c.texto.size(), (400'000u / 6 + 1) * 6);
}

TEST(CodificarTexto, ClaveFueraDeLaReglaNoFalla) {
    // Five-character blocks make odd lengths; the layout rule still applies.
    const Codificacion c = codificarTexto(U"ABCDEFGHIJKL", U"182345");
    EXPECT_EQ(c.permutados, (ListaBloques{U"ABCDE", U"GHIJK", U"     "}));
    EXPECT_EQ(c.texto, intercalarPasoAPaso(c.permutados));
    EXPECT_EQ(
        codificarTexto(U"ABC", U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600")
            .texto,
        U"");
}

} // namespace
} // namespace cipher
