#include "form1_fixture.h"

#include <QAccessible>
#include <QMenuBar>

namespace {

struct CasoAccesible {
    const char *nombre;
    const char *control;
    QString nombreAccesible;
    QAccessible::Role rol;
};

class Accesibilidad : public Form1Test, public testing::WithParamInterface<CasoAccesible> {};

TEST_P(Accesibilidad, CadaControlDiceLoQueEs) {
    auto *control = window.findChild<QWidget *>(QString::fromLatin1(GetParam().control));
    ASSERT_NE(control, nullptr);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), GetParam().nombreAccesible);
    EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(iface->role(), GetParam().rol);
}

INSTANTIATE_TEST_SUITE_P(
    Controles, Accesibilidad,
    testing::Values(
        CasoAccesible{"area_de_texto", "Text1", "Mensaje", QAccessible::EditableText},
        CasoAccesible{"bloques", "List1", "Bloques del texto", QAccessible::List},
        CasoAccesible{"bloques_reordenados", "List2", "Bloques reordenados", QAccessible::List},
        CasoAccesible{"logotipo", "Picture1", "Logotipo de Ulbera", QAccessible::Graphic}),
    [](const auto &fila) { return std::string(fila.param.nombre); });

using Teclado = Form1Test;

TEST_F(Teclado, AltYLaLetraAbreCadaMenu) {
    for (const auto &[tecla, menu] :
         {std::pair{Qt::Key_A, "archivo"}, std::pair{Qt::Key_Y, "ayuda"}}) {
        QTest::keyClick(&window, tecla, Qt::AltModifier);
        auto *abierto = window.findChild<QMenu *>(QString::fromLatin1(menu));
        ASSERT_TRUE(QTest::qWaitFor([&] { return abierto->isVisible(); })) << menu;
        QTest::keyClick(abierto, Qt::Key_Escape);
        QTest::keyClick(window.menuBar(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !abierto->isVisible(); })) << menu;
    }
}

} // namespace
