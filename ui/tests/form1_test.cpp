#include "form1_fixture.h"
#include "ui/toolkit/twips.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

namespace {

using Ventana = Form1Test;

TEST_F(Ventana, EstadoAlArrancar) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zarvento :: Ulbera"));
    EXPECT_EQ(text1->exactText(), QString());
    EXPECT_TRUE(text1->isEnabled());
    EXPECT_FALSE(text1->isReadOnly());
    EXPECT_EQ(window.focusWidget(), text1);
    EXPECT_EQ(list1->model()->rowCount(), 0);
    EXPECT_EQ(list2->model()->rowCount(), 0);
    EXPECT_TRUE(picture1->isHidden());
    EXPECT_FALSE(picture1->pixmap().isNull());
    EXPECT_EQ(picture1->pixmap().size(), QSize(96, 65));
    for (const char *name : {"codificar", "decodificar", "cerrar", "visible", "invisible"}) {
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    }
}

TEST_F(Ventana, AreaClienteDeDisenoYListasEnSuSitio) {
    ASSERT_EQ(window.logicalDpiX(), 96);
    ASSERT_EQ(window.logicalDpiY(), 96);
    EXPECT_EQ(window.centralWidget()->size(), QSize(673, 426));
    EXPECT_EQ(window.centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(196, 175));
    EXPECT_EQ(list1->geometry(), QRect(32, 216, 81, 94));
    EXPECT_EQ(list2->geometry(), QRect(128, 216, 81, 94));
    EXPECT_EQ(picture1->size(), QSize(97, 65));
}

TEST_F(Ventana, ApilamientoYOrdenDeTabulacion) {
    // Later siblings are drawn above earlier ones.
    const QObjectList hijos = window.centralWidget()->children();
    const auto puesto = [&](QObject *o) { return hijos.indexOf(o); };
    EXPECT_LT(puesto(list1), puesto(list2));
    EXPECT_LT(puesto(list2), puesto(text1));
    EXPECT_LT(puesto(text1), puesto(picture1));
    QList<QWidget *> orden;
    for (QWidget *w = text1; orden.size() < 4; w = w->nextInFocusChain()) {
        if (w == text1 || w == list1 || w == list2 || w == picture1) {
            orden << w;
        }
    }
    EXPECT_EQ(orden, (QList<QWidget *>{text1, list1, list2, picture1}));
}

TEST_F(Ventana, ColoresFuentesYBarras) {
    EXPECT_EQ(text1->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(text1->palette().color(QPalette::Disabled, QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(text1->palette().color(QPalette::Base),
              QApplication::palette("QMenu").color(QPalette::WindowText));
    EXPECT_EQ(text1->font().family(), QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(text1->font().pointSizeF(), 9.75);
    EXPECT_FALSE(text1->font().bold());
    for (QListView *list : {list1, list2}) {
        EXPECT_EQ(list->font().family(), QStringLiteral("Courier New"));
        EXPECT_DOUBLE_EQ(list->font().pointSizeF(), 12.0);
    }
    EXPECT_EQ(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(Ventana, MenuConSusTitulosYElementosEnOrden) {
    QStringList titulos;
    for (QAction *a : window.menuBar()->actions()) {
        titulos << a->text();
    }
    EXPECT_EQ(titulos, (QStringList{"&Archivo", "A&yuda"}));
    const auto elementos = [&](const char *menu) {
        QStringList textos;
        for (QAction *a : window.findChild<QMenu *>(QString::fromLatin1(menu))->actions()) {
            textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
            EXPECT_TRUE(a->isEnabled());
        }
        return textos;
    };
    EXPECT_EQ(elementos("archivo"), (QStringList{"Codificar", "Decodificar", "-", "Cerrar"}));
    EXPECT_EQ(elementos("ayuda"), (QStringList{"Ver Ayuda", "Ocultar Ayuda"}));
    EXPECT_TRUE(action("espacio2")->isSeparator());
}

TEST_F(Ventana, MenuContextualEnCastellano) {
    std::unique_ptr<QMenu> menu(text1->createStandardContextMenu());
    QStringList textos;
    for (QAction *a : menu->actions()) {
        textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    for (const char *esperado : {"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar"}) {
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << textos.join('|').toStdString();
    }
}

struct CasoTamano {
    const char *nombre;
    QSize ventana; // the window's outer size in pixels, its frame included
    QSize text1;
};

class Disposicion : public Form1Test, public testing::WithParamInterface<CasoTamano> {};

TEST_P(Disposicion, Text1SigueAlTamanoExteriorYLaImagenVuelveASuSitio) {
    const QRect listas[] = {list1->geometry(), list2->geometry()};
    const QSize marco = window.frameGeometry().size() - window.size();
    window.resize(GetParam().ventana - marco);
    QApplication::processEvents();
    ASSERT_EQ(window.frameGeometry().size(), GetParam().ventana);
    EXPECT_EQ(text1->pos(), QPoint(0, 0));
    EXPECT_EQ(text1->size(), GetParam().text1);
    EXPECT_EQ(picture1->pos(), QPoint(2, 1));
    EXPECT_EQ(list1->geometry(), listas[0]);
    EXPECT_EQ(list2->geometry(), listas[1]);
}

// 120 twips are 8 pixels and 800 twips 53.33 at 96 DPI.
INSTANTIATE_TEST_SUITE_P(Tamanos, Disposicion,
                         testing::Values(CasoTamano{"agrandada", {1000, 700}, {992, 647}},
                                         CasoTamano{"achicada", {300, 200}, {292, 147}},
                                         CasoTamano{
                                             "mas_pequena_que_los_margenes", {100, 40}, {92, 0}}),
                         [](const auto &fila) { return std::string(fila.param.nombre); });

} // namespace
