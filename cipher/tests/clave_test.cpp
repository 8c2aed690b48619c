#include "cipher/cipher.h"
#include "texto_util.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace cipher {
namespace {

struct CasoClave {
    const char *nombre;
    std::u32string clave;
    bool longitud;
    bool regla;
};

class ChequeoDeClave : public testing::TestWithParam<CasoClave> {};

TEST_P(ChequeoDeClave, LongitudYRegla) {
    const CasoClave &c = GetParam();
    EXPECT_EQ(longitudValida(c.clave), c.longitud);
    EXPECT_EQ(sigueLaRegla(c.clave), c.regla);
}

INSTANTIATE_TEST_SUITE_P(
    Claves, ChequeoDeClave,
    testing::Values(
        CasoClave{"ascendente", U"123456", true, true},
        CasoClave{"descendente", U"654321", true, true},
        CasoClave{"mezclada", U"315264", true, true}, CasoClave{"vacia", U"", false, false},
        CasoClave{"cinco", U"12345", false, false}, CasoClave{"siete", U"1234567", false, false},
        CasoClave{"repetida", U"112345", true, false},
        CasoClave{"con_cero", U"123450", true, false},
        CasoClave{"con_siete", U"123457", true, false},
        CasoClave{"con_nueve", U"923456", true, false},
        CasoClave{"con_letra", U"12345a", true, false},
        CasoClave{"con_espacio", U"12345 ", true, false},
        CasoClave{"con_nulo", std::u32string(U"12345") + U'\0', true, false},
        CasoClave{"digitos_de_ancho_completo", U"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", true,
                  false},
        CasoClave{"digitos_arabigos", U"\u0661\u0662\u0663\u0664\u0665\u0666", true, false},
        // A combining mark is a character of its own: six code points, even if five glyphs.
        CasoClave{"marca_combinante", U"12345\u0301", true, false},
        CasoClave{"emoji_cuenta_uno", U"12345\U0001F600", true, false},
        CasoClave{"seis_emoji", U"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
                  true, false}),
    prueba::NombreDelCaso());

struct CasoBloque {
    const char *nombre;
    std::u32string bloque;
    std::u32string clave;
    std::u32string permutado;
    std::u32string restaurado;
};

class Reordenacion : public testing::TestWithParam<CasoBloque> {};

TEST_P(Reordenacion, PermutarYRestaurar) {
    const CasoBloque &c = GetParam();
    EXPECT_EQ(permutar(c.bloque, c.clave), Bloque(c.permutado));
    EXPECT_EQ(restaurar(c.bloque, c.clave), Bloque(c.restaurado));
}

INSTANTIATE_TEST_SUITE_P(
    Bloques, Reordenacion,
    testing::Values(
        CasoBloque{"ascendente_es_identidad", U"ABCDEF", U"123456", U"ABCDEF", U"ABCDEF"},
        CasoBloque{"descendente_invierte", U"ABCDEF", U"654321", U"FEDCBA", U"FEDCBA"},
        CasoBloque{"primer_digito_tres", U"ABCDEF", U"312456", U"CABDEF", U"BCADEF"},
        CasoBloque{"reune_no_dispersa", U"ABCDEF", U"234561", U"BCDEFA", U"FABCDE"},
        CasoBloque{"caracteres_no_ascii", U"\U0001F600\u00F1\r\n\u0301 ", U"214365",
                   U"\u00F1\U0001F600\n\r \u0301", U"\u00F1\U0001F600\n\r \u0301"},
        // Keys outside the rule: what permutar does is fixed, restaurar's is documented.
        CasoBloque{"ocho_en_segundo_lugar", U"ABCDEF", U"182345", U"ABCDE", U"ACDEFF"},
        CasoBloque{"digito_repetido", U"ABCDEF", U"112345", U"AABCDE", U"BCDEFF"},
        CasoBloque{"caracter_que_no_es_digito", U"ABCDEF", U"1x3456", U"ACDEF", U"ABCDEF"},
        CasoBloque{"cero", U"ABCDEF", U"023456", U"BCDEF", U"ABCDEF"},
        CasoBloque{"clave_corta", U"ABCDEF", U"321", U"CBA", U"CBADEF"},
        CasoBloque{"clave_larga_usa_seis", U"ABCDEF", U"6543219", U"FEDCBA", U"FEDCBA"},
        CasoBloque{"clave_vacia", U"ABCDEF", U"", U"", U"ABCDEF"},
        CasoBloque{"bloque_corto", U"ABCD", U"654321", U"DCBA", U"ABDC"},
        CasoBloque{"bloque_vacio", U"", U"654321", U"", U""}),
    prueba::NombreDelCaso());

TEST(Reordenacion, RestaurarDeshacePermutarParaLas720Claves) {
    const Bloque bloques[] = {Bloque(U"ABCDEF"),
                              Bloque(std::u32string_view(U"\r\n\U0001F600\u0301\u2029\0", 6)),
                              Bloque(U"      ")};
    Clave clave = U"123456";
    std::set<std::u32string> distintos;
    int claves = 0;
    do {
        ++claves;
        for (const Bloque &b : bloques) {
            EXPECT_EQ(restaurar(permutar(b, clave), clave), b) << describir(clave);
        }
        distintos.insert(permutar(bloques[0], clave).str());
    } while (std::next_permutation(clave.begin(), clave.end()));
    EXPECT_EQ(claves, 720);
    // Every key gives its own arrangement: none is ignored or confused with another.
    EXPECT_EQ(distintos.size(), 720u);
}

TEST(BloqueTipo, GuardaComoMuchoSeisCaracteres) {
    EXPECT_EQ(Bloque(U"ABCDEFGH"), Bloque(U"ABCDEF"));
    Bloque b(U"ABCDEF");
    b.push_back(U'G');
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(b.str(), U"ABCDEF");
}

} // namespace
} // namespace cipher
