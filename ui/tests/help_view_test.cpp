#include "form1_fixture.h"

#include <QApplication>
#include <QTimer>

namespace {

const QString kAyuda = QStringLiteral(
    "\r\n\r\n\r\n\r\n\r\n"
    "Zarvento, un proyecto para todos..."
    "\r\n\r\n"
    "Este sencillo programa de encriptación ha sido creado como ejemplo para ilustrar un artículo "
    "publicado en el proyecto Zarvento."
    "\r\n\r\n\r\n"
    "Programador: Kestru"
    "\r\n"
    "Fecha: 28/10/2007"
    "\r\n"
    "Correo: kestru@zarvento.example");

enum class Vista { Trabajo, Ayuda };

struct CasoTransicion {
    const char *nombre;
    Vista desde;
    const char *elemento;
    Vista hacia;
};

class VistaDeAyuda : public Form1Test, public testing::WithParamInterface<CasoTransicion> {
protected:
    void expectView(Vista vista, const QString &texto) {
        const bool ayuda = vista == Vista::Ayuda;
        EXPECT_EQ(picture1->isVisible(), ayuda);
        EXPECT_EQ(text1->isEnabled(), !ayuda);
        EXPECT_EQ(action("codificar")->isEnabled(), !ayuda);
        EXPECT_EQ(action("decodificar")->isEnabled(), !ayuda);
        for (const char *siempre : {"visible", "invisible", "cerrar"}) {
            EXPECT_TRUE(action(siempre)->isEnabled()) << siempre;
        }
        EXPECT_EQ(text1->exactText(), texto);
        // Either document shows in the area's own font.
        EXPECT_EQ(text1->document()->defaultFont().family(), QStringLiteral("Courier New"));
        EXPECT_DOUBLE_EQ(text1->document()->defaultFont().pointSizeF(), 9.75);
    }
};

TEST_P(VistaDeAyuda, Transicion) {
    // Lists filled by an earlier encoding, and a message the user is writing.
    text1->setExactText(QStringLiteral("primer mensaje"));
    const QStringList list1Antes{"primer", " mensa", "je    "};
    const QStringList list2Antes{"rimerp", "mensa ", "e    j"};
    const auto fill = [](QListView *list, const QStringList &blocks) {
        cipher::ListaBloques bloques;
        for (const QString &b : blocks) {
            bloques.emplace_back(b.toStdU32String());
        }
        static_cast<BlockListModel *>(list->model())->setBlocks(bloques);
    };
    fill(list1, list1Antes);
    fill(list2, list2Antes);
    if (GetParam().desde == Vista::Ayuda) {
        action("visible")->trigger();
    } else {
        text1->setExactText(QStringLiteral("mensaje del usuario\r\n"));
    }

    action(GetParam().elemento)->trigger();

    expectView(GetParam().hacia, GetParam().hacia == Vista::Ayuda ? kAyuda : QString());
    EXPECT_EQ(items(list1), list1Antes);
    EXPECT_EQ(items(list2), list2Antes);
    if (GetParam().hacia == Vista::Ayuda) {
        EXPECT_EQ(picture1->pos(), QPoint(2, 1));
        EXPECT_EQ(picture1->parentWidget(), text1->parentWidget());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Estados, VistaDeAyuda,
    testing::Values(CasoTransicion{"trabajo_a_ayuda", Vista::Trabajo, "visible", Vista::Ayuda},
                    CasoTransicion{"ayuda_a_ayuda_una_sola_vez", Vista::Ayuda, "visible",
                                   Vista::Ayuda},
                    CasoTransicion{"ayuda_a_trabajo", Vista::Ayuda, "invisible", Vista::Trabajo},
                    CasoTransicion{"trabajo_a_trabajo_vacia_el_area", Vista::Trabajo, "invisible",
                                   Vista::Trabajo}),
    [](const auto &fila) { return std::string(fila.param.nombre); });

using Ayuda = Form1Test;

TEST_F(Ayuda, ElMensajeVuelveConDeshacerTrasVerLaAyuda) {
    const QString mensaje = QStringLiteral("lo que escribí\r\ncon\nsaltos");
    text1->setExactText(mensaje);
    text1->setFocus();
    text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(text1, QStringLiteral("!"));
    action("visible")->trigger();
    action("invisible")->trigger();
    ASSERT_EQ(text1->exactText(), QString());
    text1->setFocus();
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), mensaje + QStringLiteral("!"));
}

TEST_F(Ayuda, OcultarDesdeLaVistaDeTrabajoTambienSeDeshace) {
    text1->setExactText(QStringLiteral("borrador"));
    action("invisible")->trigger();
    ASSERT_EQ(text1->exactText(), QString());
    text1->undo();
    EXPECT_EQ(text1->exactText(), QStringLiteral("borrador"));
}

TEST_F(Ayuda, CerrarTerminaElBucleDeEventosSinCerrarLaVentana) {
    int cierres = 0;
    struct ContarCierres : QObject {
        int &n;
        explicit ContarCierres(int &c)
            : n(c) {}
        bool eventFilter(QObject *, QEvent *e) override {
            n += e->type() == QEvent::Close;
            return false;
        }
    } filtro(cierres);
    window.installEventFilter(&filtro);
    QTimer::singleShot(0, [this] { action("cerrar")->trigger(); });
    // Should Cerrar fail to end the loop, this ends it with another code.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(cierres, 0);
    window.removeEventFilter(&filtro);
}

} // namespace
