#include "form1_fixture.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kPideCodificar = QStringLiteral(
    "Escriba la clave con al que desea encriptar el mensaje, tenga en cuenta que debe contener "
    "los números del 1 al 6 y sin que se repita ninguno de estos");
const QString kPideDecodificar = QStringLiteral(
    "Escriba la clave con la que se encripto este mensaje, tenga en cuenta que debe contener los "
    "números del 1 al 6 y sin que se repita ninguno de estos");
const QString kLongitud =
    QStringLiteral("La clave no tienes los caracteres requeridos. Verifiquela");
const QString kRegla = QStringLiteral(
    "La clave debe contener los números del 1 al 6, sin repetir ninguno. Verifíquela");

class Comandos : public Form1Test {
protected:
    Comandos()
        : Form1Test(std::make_unique<ScriptedDialogs>(log)) {}

    // Runs a command with the given answers to its key prompt.
    void run(const char *command, std::initializer_list<QString> answers) {
        log.answers.assign(answers);
        action(command)->trigger();
    }

    struct State {
        QString text;
        QStringList list1, list2;
        int undoSteps;
        bool operator==(const State &o) const {
            return text == o.text && list1 == o.list1 && list2 == o.list2 &&
                   undoSteps == o.undoSteps;
        }
    };
    State state() const {
        return {text1->exactText(), items(list1), items(list2),
                text1->document()->availableUndoSteps()};
    }

    // A message with a CR LF, a lone LF and characters outside the BMP, already encoded once so
    // that both lists hold something a refused command must leave alone.
    void prepareWorkedState() {
        text1->setExactText(QStringLiteral("Hola\r\nmundo\n\U0001F600 ñ"));
        run("codificar", {QStringLiteral("316254")});
        log = {};
    }

    DialogLog log;
};

TEST_F(Comandos, CadaComandoPideLaClaveConSuTexto) {
    run("codificar", {});
    run("decodificar", {});
    EXPECT_EQ(log.prompts, (QStringList{kPideCodificar, kPideDecodificar}));
    EXPECT_EQ(log.titles, (QStringList{"Clave", "Clave"}));
}

struct CasoRechazo {
    const char *nombre;
    const char *comando;
    QString clave;
    QString mensaje; // empty: no message, as for a cancelled prompt
};

class Rechazo : public Comandos, public testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazo, NoCambiaNada) {
    prepareWorkedState();
    const State antes = state();
    run(GetParam().comando, {GetParam().clave});
    EXPECT_EQ(state(), antes);
    if (GetParam().mensaje.isEmpty()) {
        EXPECT_TRUE(log.messages.isEmpty());
    } else {
        EXPECT_EQ(log.messages, QStringList{GetParam().mensaje});
    }
}

std::vector<CasoRechazo> casosDeRechazo() {
    const std::pair<const char *, QString> claves[] = {
        {"vacia_o_cancelada", QString()},
        {"cinco", QStringLiteral("12345")},
        {"siete", QStringLiteral("1234567")},
        {"siete_y_fuera_de_la_regla_avisa_de_la_longitud", QStringLiteral("1123456")},
        // Three emoji are six UTF-16 units but three characters.
        {"tres_emoji", QStringLiteral("\U0001F600\U0001F600\U0001F600")},
        {"repetida", QStringLiteral("112345")},
        {"con_cero", QStringLiteral("123450")},
        {"con_siete", QStringLiteral("123457")},
        {"con_letra", QStringLiteral("12345a")},
        {"con_espacio_final", QStringLiteral("12345 ")},
        {"digitos_de_ancho_completo", QStringLiteral("\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16")},
        // Five digits and an emoji: six characters, seven UTF-16 units.
        {"cinco_digitos_y_un_emoji", QStringLiteral("12345\U0001F600")},
    };
    std::vector<CasoRechazo> casos;
    for (const char *comando : {"codificar", "decodificar"}) {
        for (const auto &[nombre, clave] : claves) {
            const auto tamano = clave.toStdU32String().size();
            const QString mensaje = clave.isEmpty() ? QString() : tamano != 6 ? kLongitud : kRegla;
            casos.push_back({nombre, comando, clave, mensaje});
        }
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Claves, Rechazo, testing::ValuesIn(casosDeRechazo()),
                         [](const auto &fila) {
                             return std::string(fila.param.comando) + "_" + fila.param.nombre;
                         });

TEST_F(Comandos, CodificarTextoVacioDejaSeisEspacios) {
    run("codificar", {QStringLiteral("654321")});
    EXPECT_EQ(text1->exactText(), QStringLiteral("      "));
    EXPECT_EQ(items(list1), QStringList{"      "});
    EXPECT_EQ(items(list2), QStringList{"      "});
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(Comandos, CodificarMuestraBloquesYCifrado) {
    text1->setExactText(QStringLiteral("HOLA MUNDO"));
    run("codificar", {QStringLiteral("123456")});
    EXPECT_EQ(text1->exactText(), QStringLiteral("HOLUNDO  A M"));
    EXPECT_EQ(items(list1), (QStringList{"HOLA M", "UNDO  "}));
    EXPECT_EQ(items(list2), (QStringList{"HOLA M", "UNDO  "}));
}

TEST_F(Comandos, CodificarYDecodificarDevuelveElMensajeConSuRelleno) {
    const QString mensaje =
        QStringLiteral("Línea uno\r\nlínea dos\n\r\t\u00A0\u2028\U0001F469\u200D"
                       "\U0001F4BB e\u0301 \u05E9\u05DC\u05D5\u05DD");
    const int caracteres = static_cast<int>(mensaje.toStdU32String().size());
    text1->setExactText(mensaje);
    run("codificar", {QStringLiteral("362514")});
    const QStringList permutados = items(list2);
    EXPECT_NE(text1->exactText(), mensaje);

    // The ciphertext goes out to the clipboard and comes back, as a user would carry it.
    text1->selectAll();
    text1->cut();
    EXPECT_EQ(text1->exactText(), QString());
    text1->paste();

    run("decodificar", {QStringLiteral("362514")});
    const int relleno = 6 - caracteres % 6;
    EXPECT_EQ(text1->exactText(), mensaje + QString(relleno, QLatin1Char(' ')));
    EXPECT_EQ(items(list1), permutados);
    EXPECT_EQ(items(list2), permutados);
}

TEST_F(Comandos, DecodificarNoTocaList2) {
    prepareWorkedState();
    const QStringList list2Antes = items(list2);
    text1->setExactText(QStringLiteral("otro texto que nunca se codificó"));
    run("decodificar", {QStringLiteral("123456")});
    EXPECT_EQ(items(list2), list2Antes);
    EXPECT_EQ(items(list1).size(), 6);
}

TEST_F(Comandos, DeshacerYRehacerUnComando) {
    const QString mensaje = QStringLiteral("mensaje\r\ncon\nsaltos\r");
    text1->setExactText(mensaje);
    run("codificar", {QStringLiteral("214365")});
    const QString cifrado = text1->exactText();
    text1->setFocus();
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), mensaje);
    QTest::keyClick(text1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), cifrado);

    run("decodificar", {QStringLiteral("214365")});
    text1->undo();
    EXPECT_EQ(text1->exactText(), cifrado);
    text1->undo();
    EXPECT_EQ(text1->exactText(), mensaje);
}

// The real dialogs, driven from a timer while they run modally.
class DialogosReales : public Form1Test {
protected:
    // Calls handle with the modal dialog once it is up; fails the test if none comes.
    template <class Dialog, class Handler>
    static void whenModal(Handler handle) {
        QTimer::singleShot(0, [handle] {
            QWidget *modal = nullptr;
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()); }));
            auto *dialog = qobject_cast<Dialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            handle(dialog);
        });
    }

    static void typeAndAccept(QInputDialog *dialog, const QString &key) {
        auto *field = dialog->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QString());
        QTest::keyClicks(field, key);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(DialogosReales, CodificarConElDialogoDeClave) {
    text1->setExactText(QStringLiteral("HOLA MUNDO"));
    whenModal<QInputDialog>([](QInputDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clave"));
        EXPECT_EQ(dialog->labelText(), kPideCodificar);
        EXPECT_EQ(dialog->okButtonText(), QStringLiteral("Aceptar"));
        EXPECT_EQ(dialog->cancelButtonText(), QStringLiteral("Cancelar"));
        typeAndAccept(dialog, QStringLiteral("123456"));
    });
    action("codificar")->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("HOLUNDO  A M"));
}

TEST_F(DialogosReales, DecodificarConElDialogoDeClave) {
    text1->setExactText(QStringLiteral("HOLUNDO  A M"));
    whenModal<QInputDialog>([](QInputDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clave"));
        EXPECT_EQ(dialog->labelText(), kPideDecodificar);
        typeAndAccept(dialog, QStringLiteral("123456"));
    });
    action("decodificar")->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("HOLA MUNDO  "));
    EXPECT_EQ(items(list1), (QStringList{"HOLA M", "UNDO  "}));
}

TEST_F(DialogosReales, CancelarElDialogoNoCambiaNada) {
    text1->setExactText(QStringLiteral("sin cambios"));
    whenModal<QInputDialog>([](QInputDialog *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("123456"));
        dialog->reject();
    });
    action("codificar")->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("sin cambios"));
    EXPECT_EQ(list1->model()->rowCount(), 0);
}

TEST_F(DialogosReales, ClaveCortaMuestraElMensajeCritico) {
    text1->setExactText(QStringLiteral("sin cambios"));
    whenModal<QInputDialog>([](QInputDialog *dialog) {
        // The message comes up once the prompt has closed.
        whenModal<QMessageBox>([](QMessageBox *box) {
            EXPECT_EQ(box->text(), kLongitud);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Ulbera"));
            ASSERT_EQ(box->buttons().size(), 1);
            EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("Aceptar"));
            box->buttons().front()->click();
        });
        typeAndAccept(dialog, QStringLiteral("12345"));
    });
    action("codificar")->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("sin cambios"));
}

// To the window manager, both dialogs are plain: a title and a close button, nothing to
// minimise or maximise; the prompt keeps one size, wide enough for its text on a few lines.
TEST_F(DialogosReales, PlainDialogsAndAPromptOfFixedSize) {
    const auto expectPlain = [](QWidget *dialog) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(dialog->isModal());
    };
    text1->setExactText(QStringLiteral("sin cambios"));
    whenModal<QInputDialog>([expectPlain](QInputDialog *dialog) {
        whenModal<QMessageBox>([expectPlain](QMessageBox *box) {
            expectPlain(box);
            box->buttons().front()->click();
        });
        expectPlain(dialog);
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        // The prompt is one sentence of about 150 characters: at most four lines of it.
        QLabel *label = nullptr;
        for (QLabel *candidate : dialog->findChildren<QLabel *>()) {
            if (candidate->text() == kPideCodificar) {
                label = candidate;
            }
        }
        ASSERT_NE(label, nullptr);
        const int lineHeight = label->fontMetrics().lineSpacing();
        EXPECT_LE(label->height(), 4 * lineHeight) << "label " << label->width() << " wide";
        EXPECT_GE(label->height(), lineHeight);
        typeAndAccept(dialog, QStringLiteral("12345"));
    });
    action("codificar")->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("sin cambios"));
}

} // namespace
