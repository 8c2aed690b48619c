// The window's cost for a whole encode command, from the key's acceptance to the final state
// (text, both lists, layout of what shows), beside the toolkit's own cost of setting and laying
// out the same text in a bare QPlainTextEdit; and one keystroke into the encoded text, beside
// the same keystroke in the bare editor. Runs under any Qt platform, offscreen included.
#include "../tests/scripted_dialogs.h"
#include "cipher/bench/medicion.h"
#include "ui/form1.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/exact_text_edit.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {

constexpr int kTamanos[] = {196'601, 2'000'000};
const QString kClave = QStringLiteral("362514");

// A letter as people write one: words, punctuation, accents and a CR LF every line or so.
QString mensaje(int longitud) {
    std::mt19937 rng(28102007);
    std::uniform_int_distribution<int> letra('a', 'z'), largo(1, 9), dado(0, 99);
    const QString acentos = QStringLiteral("áéíóúñü¿¡");
    QString t;
    t.reserve(longitud + 16);
    int columna = 0;
    while (t.size() < longitud) {
        for (int i = largo(rng); i > 0; --i) {
            const int d = dado(rng);
            t += d < 3 ? acentos[d % acentos.size()] : QChar(letra(rng));
        }
        columna += 8;
        if (columna > 70) {
            t += QStringLiteral(".\r\n");
            columna = 0;
        } else {
            t += QLatin1Char(' ');
        }
    }
    t.truncate(longitud);
    return t;
}

// What the window does to layout, repainting the area as the user would see it.
void mostrar(QWidget &ventana, QPlainTextEdit &area) {
    QApplication::processEvents();
    area.viewport()->repaint();
    ventana.repaint();
}

struct Ventana {
    DialogLog log;
    Form1 form{std::make_unique<ScriptedDialogs>(log)};
    ExactTextEdit *text1 = form.findChild<ExactTextEdit *>(QStringLiteral("Text1"));
    QAction *codificar = form.findChild<QAction *>(QStringLiteral("codificar"));

    Ventana() {
        form.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&form));
    }

    // Leaves the ciphertext of a message of the given length in Text1.
    void codificarMensaje(int longitud) {
        text1->setExactText(mensaje(longitud));
        log.answers = {kClave};
        codificar->trigger();
    }
};

struct Desnudo {
    QWidget ventana;
    QPlainTextEdit *area = new QPlainTextEdit(&ventana);

    explicit Desnudo(const Ventana &como) {
        ventana.resize(como.form.size());
        area->setGeometry(como.text1->geometry());
        area->setFont(como.text1->font());
        ventana.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&ventana));
    }
};

void comandoCodificar(benchmark::State &state, int longitud) {
    const QString texto = mensaje(longitud);
    Ventana v;
    for (auto _ : state) {
        state.PauseTiming();
        v.text1->setExactText(texto);
        mostrar(v.form, *v.text1);
        v.log.answers = {kClave};
        state.ResumeTiming();
        v.codificar->trigger();
        mostrar(v.form, *v.text1);
    }
}

void toolkitDesnudo(benchmark::State &state, int longitud) {
    Ventana v;
    v.codificarMensaje(longitud);
    const QString cifrado = v.text1->exactText();
    Desnudo d(v);
    for (auto _ : state) {
        state.PauseTiming();
        d.area->setPlainText(mensaje(longitud));
        mostrar(d.ventana, *d.area);
        state.ResumeTiming();
        d.area->setPlainText(cifrado);
        mostrar(d.ventana, *d.area);
    }
}

void teclaTrasCodificar(benchmark::State &state) {
    Ventana v;
    v.codificarMensaje(kTamanos[0]);
    v.text1->setFocus();
    v.text1->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QTest::keyClick(v.text1, Qt::Key_A);
        mostrar(v.form, *v.text1);
    }
}

void teclaDesnuda(benchmark::State &state) {
    Ventana v;
    v.codificarMensaje(kTamanos[0]);
    Desnudo d(v);
    d.area->setPlainText(v.text1->exactText());
    d.area->setFocus();
    d.area->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QTest::keyClick(d.area, Qt::Key_A);
        mostrar(d.ventana, *d.area);
    }
}

void ratio(const medicion::RegistroDeMedianas &r, const char *descripcion, const std::string &a,
           const std::string &b, double limite) {
    const double x = r.segundos(a), y = r.segundos(b);
    if (x < 0 || y <= 0) {
        std::printf("%-44s %8s\n", descripcion, "-");
        return;
    }
    std::printf("%-44s %8.2f   goal <= %.1f  %s\n", descripcion, x / y, limite,
                x / y <= limite ? "yes" : "NO");
}

} // namespace

int main(int argc, char **argv) {
    medicion::conservarMemoriaLiberada();
    auto app = createApplication(argc, argv);
    for (int n : kTamanos) {
        const std::string s = std::to_string(n);
        benchmark::RegisterBenchmark(("comando_codificar/" + s).c_str(), comandoCodificar, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("toolkit_desnudo/" + s).c_str(), toolkitDesnudo, n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("tecla_tras_codificar", teclaTrasCodificar)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tecla_desnuda", teclaDesnuda)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    medicion::RegistroDeMedianas registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();

    std::printf("\n");
    for (int n : kTamanos) {
        const std::string s = std::to_string(n);
        ratio(registro, ("encode command / bare toolkit @ " + s).c_str(), "comando_codificar/" + s,
              "toolkit_desnudo/" + s, 1.5);
    }
    ratio(registro, "keystroke after encoding / bare toolkit", "tecla_tras_codificar",
          "tecla_desnuda", 1.5);
    return 0;
}
