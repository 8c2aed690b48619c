#include "ui/toolkit/block_list_model.h"
#include "ui/toolkit/texto_qt.h"
#include "ui/toolkit/twips.h"

#include <gtest/gtest.h>

namespace {

struct CasoTwips {
    const char *nombre;
    int twips;
    int dpi;
    int pixeles;
};

class Twips : public testing::TestWithParam<CasoTwips> {};

TEST_P(Twips, APixeles) {
    EXPECT_EQ(twips::toPixels(GetParam().twips, GetParam().dpi), GetParam().pixeles);
}

INSTANTIATE_TEST_SUITE_P(Conversion, Twips,
                         testing::Values(CasoTwips{"quince_son_un_pixel", 15, 96, 1},
                                         CasoTwips{"ancho_del_area_cliente", 10095, 96, 673},
                                         CasoTwips{"alto_del_area_cliente", 6390, 96, 426},
                                         CasoTwips{"margen_vertical_redondea_abajo", 800, 96, 53},
                                         CasoTwips{"diez_redondea_arriba", 10, 96, 1},
                                         CasoTwips{"cero", 0, 96, 0},
                                         CasoTwips{"doble_densidad", 10095, 192, 1346},
                                         CasoTwips{"pulgada_a_120", 1440, 120, 120}),
                         [](const auto &fila) { return std::string(fila.param.nombre); });

TEST(Twips, DePixelesVuelveAlValorDeDiseno) {
    EXPECT_EQ(twips::fromPixels(673, 96), 10095);
    EXPECT_EQ(twips::fromPixels(426, 96), 6390);
    for (int px = 0; px < 2000; ++px) {
        ASSERT_EQ(twips::toPixels(twips::fromPixels(px, 96), 96), px);
        ASSERT_EQ(twips::toPixels(twips::fromPixels(px, 144), 144), px);
    }
}

TEST(TextoQt, IdaYVueltaExacta) {
    const std::u32string muestras[] = {
        U"", U"Hola", std::u32string(U"\r\n\r\n\u2028\u2029\u00A0\t") + U'\0' + U"\uFDD0\uFDD1",
        U"\U0001F469\u200D\U0001F4BB e\u0301 \u05E9\u05DC\u05D5\u05DD", U"\U0010FFFF\uFFFF"};
    for (const auto &muestra : muestras) {
        EXPECT_EQ(texto_qt::aTexto(texto_qt::aQString(muestra)), muestra);
    }
    EXPECT_EQ(texto_qt::aQString(U"\U0001F600").size(), 2);
}

TEST(TextoQt, LoQueUnQStringNoPuedeLlevarSeVuelveU_FFFD) {
    EXPECT_EQ(texto_qt::aTexto(QString(QChar(0xD800))), U"\uFFFD");
    EXPECT_EQ(texto_qt::aTexto(QString(QChar(0xDC00)) + QStringLiteral("a")), U"\uFFFDa");
    const char32_t invalidos[] = {0xD800, U'a', 0x110000};
    EXPECT_EQ(texto_qt::aTexto(texto_qt::aQString(std::u32string_view(invalidos, 3))),
              U"\uFFFDa\uFFFD");
}

TEST(BlockListModel, MuestraCadaBloqueEnUnaFilaYGuardaElExacto) {
    BlockListModel model;
    model.setBlocks({cipher::Bloque(U"HOLA M"), cipher::Bloque(U"a\r\nb\t\u2028"),
                     cipher::Bloque(std::u32string_view(U"\0\x7F", 2))});
    ASSERT_EQ(model.rowCount(), 3);
    const auto texto = [&](int fila, int rol) { return model.index(fila).data(rol).toString(); };
    EXPECT_EQ(texto(0, Qt::DisplayRole), QStringLiteral("HOLA M"));
    EXPECT_EQ(texto(1, Qt::DisplayRole), QStringLiteral("a\u240D\u240Ab\u2409\u2424"));
    EXPECT_EQ(texto(2, Qt::DisplayRole), QStringLiteral("\u2400\u2421"));
    EXPECT_EQ(texto(1, BlockListModel::ExactTextRole), QStringLiteral("a\r\nb\t\u2028"));
    EXPECT_FALSE(model.index(3).data(Qt::DisplayRole).isValid());
}

TEST(BlockListModel, SinLimiteDeDieciseisBits) {
    BlockListModel model;
    int reinicios = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    model.setBlocks(cipher::ListaBloques(100'000, cipher::Bloque(U"ABCDEF")));
    EXPECT_EQ(model.rowCount(), 100'000);
    EXPECT_EQ(model.index(99'999).data(BlockListModel::ExactTextRole).toString(),
              QStringLiteral("ABCDEF"));
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reinicios, 2);
}

} // namespace
