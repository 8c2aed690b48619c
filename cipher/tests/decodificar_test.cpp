#include "cipher/cipher.h"
#include "texto_util.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace cipher {
namespace {

using prueba::claveAleatoriaDeLaRegla;
using prueba::textoAleatorio;

struct CasoDesintercalado {
    const char *nombre;
    Texto cifrado;
    ListaBloques items;
};

class Desintercalar : public testing::TestWithParam<CasoDesintercalado> {};

TEST_P(Desintercalar, Items) {
    EXPECT_EQ(desintercalar(GetParam().cifrado), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Lectura, Desintercalar,
    testing::Values(
        CasoDesintercalado{"ejemplo_hola_mundo", U"HOLUNDO  A M", {U"HOLA M", U"UNDO  "}},
        CasoDesintercalado{
            "tres_bloques", U"ABCGHIMNOPQRJKLDEF", {U"ABCDEF", U"GHIJKL", U"MNOPQR"}},
        CasoDesintercalado{"vacio", U"", {}}, CasoDesintercalado{"un_caracter", U"A", {}},
        // The groups of a two-character text reach past either end; only what lies inside counts.
        CasoDesintercalado{"dos_caracteres", U"AB", {U"ABAB"}},
        CasoDesintercalado{"tres_caracteres_dos_veces", U"ABC", {U"ABCABC"}},
        // Lengths the encoder cannot make: items overlap or skip characters, always six long.
        CasoDesintercalado{"cuatro_se_solapan", U"ABCD", {U"ABCBCD"}},
        CasoDesintercalado{"siete", U"ABCDEFG", {U"ABCEFG"}},
        CasoDesintercalado{"ocho", U"ABCDEFGH", {U"ABCFGH", U"DEFCDE"}},
        CasoDesintercalado{"trece", U"ABCDEFGHIJKLM", {U"ABCKLM", U"DEFHIJ"}}),
    prueba::NombreDelCaso());

TEST(DecodificarTexto, EjemploHolaMundo) {
    const Decodificacion d = decodificarTexto(U"HOLUNDO  A M", U"123456");
    EXPECT_EQ(d.texto, U"HOLA MUNDO  ");
    EXPECT_EQ(d.bloques, (ListaBloques{U"HOLA M", U"UNDO  "}));
}

TEST(DecodificarTexto, CasosCortos) {
    EXPECT_EQ(decodificarTexto(U"      ", U"246135").texto, U"      ");
    for (const Texto t : {U"", U"A"}) {
        const Decodificacion d = decodificarTexto(t, U"654321");
        EXPECT_EQ(d.texto, U"");
        EXPECT_TRUE(d.bloques.empty());
    }
    EXPECT_EQ(decodificarTexto(U"AB", U"654321").texto, U"ABBA");
    EXPECT_EQ(decodificarTexto(U"ABC", U"654321").texto, U"CBACBA");
}

TEST(DecodificarTexto, DeshaceLaCodificacionConLaMismaClave) {
    std::mt19937 rng(281007);
    std::uniform_int_distribution<std::size_t> largo(0, 300);
    for (int ronda = 0; ronda < 1000; ++ronda) {
        const Texto texto = textoAleatorio(rng, largo(rng));
        const Clave clave = claveAleatoriaDeLaRegla(rng);
        const Codificacion c = codificarTexto(texto, clave);
        const Decodificacion d = decodificarTexto(c.texto, clave);
        ASSERT_EQ(d.texto, rellenar(texto)) << describir(texto) << " " << describir(clave);
        ASSERT_EQ(d.bloques, c.permutados);
    }
}

TEST(DecodificarTexto, OtraClaveDaOtroOrdenDeLosMismosCaracteres) {
    const Texto texto = U"Mensaje de prueba\r\ncon dos l\u00EDneas";
    const Texto cifrado = codificarTexto(texto, U"314265").texto;
    Texto otro = decodificarTexto(cifrado, U"123456").texto;
    Texto bueno = rellenar(texto);
    EXPECT_NE(otro, bueno);
    std::sort(otro.begin(), otro.end());
    std::sort(bueno.begin(), bueno.end());
    EXPECT_EQ(otro, bueno);
}

TEST(DecodificarTexto, TextoLargoSinLimite) {
    std::mt19937 rng(32767);
    const Texto texto = textoAleatorio(rng, 1'000'003);
    const Clave clave = U"615243";
    EXPECT_EQ(decodificarTexto(codificarTexto(texto, clave).texto, clave).texto, rellenar(texto));
}

} // namespace
} // namespace cipher
