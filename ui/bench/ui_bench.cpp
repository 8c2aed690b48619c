// SPDX-License-Identifier: GPL-3.0-or-later
// The window's cost for whole encode and decode commands, from the key's acceptance to the final
// state (text, lists, layout and paint of what shows), each against the toolkit's own cost of
// setting and laying out the same result in a bare QPlainTextEdit; one keystroke into a large
// ciphertext against the same keystroke in the bare editor; a paste, a command and Ctrl+Z on one
// line of a million characters with no break opportunity against the same step on a line of
// words, and the paste's growth from 250,000 to 2,000,000; the program's whole start to its first
// paint against a bare program's (start_program and start_bare, built beside it), and the window
// built and painted first within this process against the same bare window (bare_window.h); and,
// with --memory, the resident memory over a hundred commands; with --paste-rounds, over rounds of
// pasting, deleting and encoding; with --faults, the page faults of commands on a pasted text of
// ten million characters. Runs under any Qt platform, offscreen included.
#include "allocator/allocator.h"
#include "application/application.h"
#include "bare_window.h"
#include "bench_support/interleaved.h"
#include "cipher/cipher.h"
#include "text_area/exact_text_edit.h"
#include "toolkit_test_support/scripted_dialogs.h"
#include "ui/form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kTamanos[] = {10'000, 100'000, 196'601, 2'000'000, 10'000'000};
constexpr int kTamanosTecla[] = {2'000'000, 10'000'000};
// The sizes from which both commands are also timed on a text edited after it was put in, and
// on a pasted text.
constexpr int kTamanoEditado = 196'601;
constexpr int kTamanoPegadoDesde = 2'000'000;
constexpr int kTamanoMemoria = 2'000'000;
constexpr int kTamanoDeshacer = 2'000'000;
constexpr int kComandosMemoria = 100;
constexpr int kTamanoPegado = 10'000'000;
constexpr int kRondasPegado = 16;
// One line without a break: its length, and the shortest of the lengths its growth is timed from.
// The longest line a text brought in may hold.
constexpr int kLineaMasLarga = 65'536;
constexpr int kTamanoLinea = 1'000'000;
// Four lines of the longest length taken (kLineaMasLarga).
constexpr int kTamanoLineaCorta = 262'144;
constexpr int kCrecimientoLinea = 8;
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

// One line of words and spaces, no break: the letter above with its line breaks turned into spaces.
QString lineaDePalabras(int longitud) {
    QString t = mensaje(longitud);
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// One line with no break opportunity at all: hex digits, as a key or a digest is pasted.
QString lineaSinCortes(int longitud) {
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> cifra(0, 15);
    const QString cifras = QStringLiteral("0123456789abcdef");
    QString t(longitud, Qt::Uninitialized);
    for (QChar &c : t) {
        c = cifras[cifra(rng)];
    }
    return t;
}

// The one-line text cut into lines of the longest length a text brought in may hold, as many as
// fit whole, each followed by six line breaks: one for each place of a block, so that Codificar
// joins no two of the lines, and the area takes its ciphertext too.
QString enLineasMasLargas(const QString &linea) {
    QString t;
    for (qsizetype at = 0; at + kLineaMasLarga <= linea.size(); at += kLineaMasLarga) {
        t += QStringView(linea).sliced(at, kLineaMasLarga);
        t += QString(6, QLatin1Char('\n'));
    }
    return t;
}

// What the window does to lay out and paint the area as the user would see it.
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
    QAction *decodificar = form.findChild<QAction *>(QStringLiteral("decodificar"));

    Ventana() {
        form.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&form));
    }

    void comando(QAction *accion) {
        log.answers = {kClave};
        accion->trigger();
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

// One window and one bare editor for all measurements, with the texts of each size made once.
struct Banco {
    Ventana v;
    Desnudo d{v};
    std::string preparado; // what the keystroke measurements last set up
};

struct Textos {
    QString claro, cifrado, descifrado;
};

std::shared_ptr<Textos> textosDe(QString claro) {
    auto t = std::make_shared<Textos>();
    t->claro = std::move(claro);
    const std::u32string clave = kClave.toStdU32String();
    t->cifrado =
        QString::fromStdU32String(cipher::codificarTexto(t->claro.toStdU32String(), clave).texto);
    t->descifrado = QString::fromStdU32String(
        cipher::decodificarTexto(t->cifrado.toStdU32String(), clave).texto);
    return t;
}

// count commands, each on the given text, which is put in place untimed as a user would have
// it there: by a step that undo keeps, so that the history is as full as in a working session.
// Edited, the text then takes a keystroke and its Backspace, as a pasted or typed text would
// have been edited: the area no longer holds the text it was filled with and reads it out.
interleaved::Run comandoSobre(Banco &b, QAction *accion, const QString &texto,
                              bool editado = false) {
    return [&b, accion, &texto, editado](int count) {
        double total = 0;
        for (int i = 0; i < count; ++i) {
            b.v.text1->replaceExactText(texto);
            if (editado) {
                QTest::keyClick(b.v.text1, Qt::Key_A);
                QTest::keyClick(b.v.text1, Qt::Key_Backspace);
            }
            mostrar(b.v.form, *b.v.text1);
            total += interleaved::seconds([&] {
                b.v.comando(accion);
                mostrar(b.v.form, *b.v.text1);
            });
        }
        return total;
    };
}

// count commands on the given text pasted into the empty area (Ctrl+V, untimed), as a user brings
// a text from another program.
interleaved::Run comandoPegado(Banco &b, QAction *accion, const QString &texto) {
    return [&b, accion, &texto](int count) {
        QApplication::clipboard()->setText(texto);
        b.v.text1->setFocus();
        double total = 0;
        for (int i = 0; i < count; ++i) {
            b.v.text1->replaceExactText(QString());
            QTest::keyClick(b.v.text1, Qt::Key_V, Qt::ControlModifier);
            mostrar(b.v.form, *b.v.text1);
            total += interleaved::seconds([&] {
                b.v.comando(accion);
                mostrar(b.v.form, *b.v.text1);
            });
        }
        return total;
    };
}

// count times the bare toolkit's own way of showing the result in place of the text.
interleaved::Run desnudoSobre(Banco &b, const QString &antes, const QString &resultado) {
    return [&b, &antes, &resultado](int count) {
        double total = 0;
        for (int i = 0; i < count; ++i) {
            b.d.area->setPlainText(antes);
            mostrar(b.d.ventana, *b.d.area);
            total += interleaved::seconds([&] {
                b.d.area->setPlainText(resultado);
                mostrar(b.d.ventana, *b.d.area);
            });
        }
        return total;
    };
}

// Both editors hold the ciphertext of the given length, cursor at the end, before the first
// keystroke of a measurement.
void prepararTeclas(Banco &b, int longitud, const Textos &t) {
    const std::string clave = "keys/" + std::to_string(longitud);
    if (b.preparado == clave) {
        return;
    }
    b.v.text1->setExactText(t.claro);
    b.v.comando(b.v.codificar);
    b.v.text1->setFocus();
    b.v.text1->moveCursor(QTextCursor::End);
    mostrar(b.v.form, *b.v.text1);
    b.d.area->setPlainText(t.cifrado);
    b.d.area->setFocus();
    b.d.area->moveCursor(QTextCursor::End);
    mostrar(b.d.ventana, *b.d.area);
    b.preparado = clave;
}

// count keystrokes in the area, once preparar has set both editors up. A keystroke changes only
// the text area, so only the area is painted after it, in either window: painting the rest of
// the window would time the windows, not the editors.
interleaved::Run teclasTras(QPlainTextEdit &area, std::function<void()> preparar) {
    return [&area, preparar](int count) {
        preparar();
        return interleaved::seconds([&] {
            for (int i = 0; i < count; ++i) {
                QTest::keyClick(&area, Qt::Key_A);
                QApplication::processEvents();
                area.viewport()->repaint();
            }
        });
    };
}

interleaved::Run teclas(Banco &b, QPlainTextEdit &area, int longitud, std::shared_ptr<Textos> t) {
    return teclasTras(area, [&b, longitud, t] { prepararTeclas(b, longitud, *t); });
}

// Both editors hold the line, cursor at its end, before the first keystroke of a measurement.
void prepararLinea(Banco &b, const std::string &clave, const QString &linea) {
    if (b.preparado == clave) {
        return;
    }
    b.v.text1->setExactText(linea);
    b.v.text1->setFocus();
    b.v.text1->moveCursor(QTextCursor::End);
    mostrar(b.v.form, *b.v.text1);
    b.d.area->setPlainText(linea);
    b.d.area->setFocus();
    b.d.area->moveCursor(QTextCursor::End);
    mostrar(b.d.ventana, *b.d.area);
    b.preparado = clave;
}

// Keystrokes at the end of one line: Qt lays the whole line out again after each.
interleaved::Run teclasEnLinea(Banco &b, QPlainTextEdit &area, std::string clave,
                               const QString &linea) {
    return teclasTras(area, [&b, clave, &linea] { prepararLinea(b, clave, linea); });
}

// count pastes of the text into the empty area (Ctrl+V, with the text on the clipboard), each
// with the processing and paint that follow; times repeats each paste that many times in a run.
interleaved::Run pegado(Banco &b, const QString &texto, int veces = 1) {
    return [&b, &texto, veces](int count) {
        QApplication::clipboard()->setText(texto);
        b.v.text1->setFocus();
        double total = 0;
        for (int i = 0; i < count * veces; ++i) {
            b.v.text1->replaceExactText(QString());
            mostrar(b.v.form, *b.v.text1);
            total += interleaved::seconds([&] {
                QTest::keyClick(b.v.text1, Qt::Key_V, Qt::ControlModifier);
                mostrar(b.v.form, *b.v.text1);
            });
        }
        return total;
    };
}

// count times Ctrl+Z right after the encode command on the text: the text comes back, with its
// layout made again.
interleaved::Run deshacer(Banco &b, const QString &texto) {
    return [&b, &texto](int count) {
        b.v.text1->setFocus();
        double total = 0;
        for (int i = 0; i < count; ++i) {
            b.v.text1->replaceExactText(texto);
            mostrar(b.v.form, *b.v.text1);
            b.v.comando(b.v.codificar);
            mostrar(b.v.form, *b.v.text1);
            total += interleaved::seconds([&] {
                QTest::keyClick(b.v.text1, Qt::Key_Z, Qt::ControlModifier);
                mostrar(b.v.form, *b.v.text1);
            });
        }
        return total;
    };
}

// count windows made by hacer, each timed from its making to its first paint; each is closed
// after its time is taken.
template <class Hacer>
double primerasPinturas(int count, Hacer hacer) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<QWidget> ventana;
        total += interleaved::seconds([&] {
            ventana = hacer();
            ventana->show();
            static_cast<void>(QTest::qWaitForWindowExposed(ventana.get()));
            ventana->repaint();
        });
    }
    return total;
}

// count starts of the window, from its construction to its first paint (the application already
// running); its destruction is not timed.
interleaved::Run arranqueVentana() {
    return [](int count) {
        DialogLog log;
        return primerasPinturas(
            count, [&] { return std::make_unique<Form1>(std::make_unique<ScriptedDialogs>(log)); });
    };
}

// The same for the bare window of bare_window.h, which start_bare shows.
interleaved::Run arranqueDesnudo() {
    return [](int count) { return primerasPinturas(count, [] { return bareWindow(); }); };
}

// count starts of a whole process, from its spawning to its window's first paint
// (bench/first_paint.h); programa is start_program or start_bare, built beside this benchmark.
// Both get this process's environment, the session bus as createApplication left it, so that
// neither starts a bus of its own. The process's end is not timed.
interleaved::Run arranqueProceso(const QString &programa) {
    return [programa](int count) {
        const QByteArray ruta =
            (QCoreApplication::applicationDirPath() + u'/' + programa).toLocal8Bit();
        double total = 0;
        for (int i = 0; i < count; ++i) {
            int tubo[2];
            if (::pipe2(tubo, O_CLOEXEC) != 0) {
                std::perror("pipe2");
                std::exit(1);
            }
            // The child inherits the writing end (a duplicate, without close-on-exec), not the
            // reading one.
            const int escritura = ::fcntl(tubo[1], F_DUPFD, 10);
            ::close(tubo[1]);
            const QByteArray fd = "ULBERA_FIRST_PAINT_FD=" + QByteArray::number(escritura);
            std::vector<char *> entorno{const_cast<char *>(fd.constData())};
            for (char **e = environ; *e != nullptr; ++e) {
                entorno.push_back(*e);
            }
            entorno.push_back(nullptr);
            char *args[] = {const_cast<char *>(ruta.constData()), nullptr};
            pid_t hijo = 0;
            char byte = 0;
            ssize_t leido = 0;
            total += interleaved::seconds([&] {
                if (posix_spawn(&hijo, ruta.constData(), nullptr, nullptr, args, entorno.data()) !=
                    0) {
                    std::perror(ruta.constData());
                    std::exit(1);
                }
                ::close(escritura);
                do {
                    leido = ::read(tubo[0], &byte, 1);
                } while (leido < 0 && errno == EINTR);
            });
            ::close(tubo[0]);
            int estado = 0;
            ::waitpid(hijo, &estado, 0);
            if (leido != 1 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
                std::fprintf(stderr, "%s did not report its first paint\n", ruta.constData());
                std::exit(1);
            }
        }
        return total;
    };
}

std::string conComas(int n) {
    std::string digits = std::to_string(n);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::vector<interleaved::Pair> pares(Banco &b, std::vector<std::shared_ptr<Textos>> &textos) {
    std::vector<interleaved::Pair> todos;
    todos.push_back({"program start to first paint / bare program",
                     arranqueProceso("start_program"), arranqueProceso("start_bare"), 1.05});
    todos.push_back(
        {"window built to first paint / bare window", arranqueVentana(), arranqueDesnudo(), 1.05});
    for (int n : kTamanos) {
        const Textos &t = *textos.emplace_back(textosDe(mensaje(n)));
        todos.push_back({"encode command / bare setPlainText @ " + conComas(n),
                         comandoSobre(b, b.v.codificar, t.claro),
                         desnudoSobre(b, t.claro, t.cifrado), 1.1});
        todos.push_back({"decode command / bare setPlainText @ " + conComas(n),
                         comandoSobre(b, b.v.decodificar, t.cifrado),
                         desnudoSobre(b, t.cifrado, t.descifrado), 1.1});
        if (n < kTamanoEditado) {
            continue;
        }
        // The same letter with LF breaks, as programs other than Windows' copy it.
        const Textos &lf = *textos.emplace_back(
            textosDe(QString(t.claro).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        todos.push_back({"encode, edited text / bare setPlainText @ " + conComas(n),
                         comandoSobre(b, b.v.codificar, t.claro, true),
                         desnudoSobre(b, t.claro, t.cifrado), 1.1});
        todos.push_back({"decode, edited text / bare setPlainText @ " + conComas(n),
                         comandoSobre(b, b.v.decodificar, t.cifrado, true),
                         desnudoSobre(b, t.cifrado, t.descifrado), 1.1});
        todos.push_back({"encode, edited LF text / bare setPlainText @ " + conComas(n),
                         comandoSobre(b, b.v.codificar, lf.claro, true),
                         desnudoSobre(b, lf.claro, lf.cifrado), 1.1});
        todos.push_back({"decode, edited LF ciphertext / bare setPlainText @ " + conComas(n),
                         comandoSobre(b, b.v.decodificar, lf.cifrado, true),
                         desnudoSobre(b, lf.cifrado, lf.descifrado), 1.1});
        if (n >= kTamanoPegadoDesde) {
            todos.push_back({"encode, pasted text / bare setPlainText @ " + conComas(n),
                             comandoPegado(b, b.v.codificar, t.claro),
                             desnudoSobre(b, t.claro, t.cifrado), 1.1});
            todos.push_back({"decode, pasted text / bare setPlainText @ " + conComas(n),
                             comandoPegado(b, b.v.decodificar, t.cifrado),
                             desnudoSobre(b, t.cifrado, t.descifrado), 1.1});
            todos.push_back({"encode, pasted LF text / bare setPlainText @ " + conComas(n),
                             comandoPegado(b, b.v.codificar, lf.claro),
                             desnudoSobre(b, lf.claro, lf.cifrado), 1.1});
            todos.push_back({"decode, pasted LF ciphertext / bare setPlainText @ " + conComas(n),
                             comandoPegado(b, b.v.decodificar, lf.cifrado),
                             desnudoSobre(b, lf.cifrado, lf.descifrado), 1.1});
        }
    }
    {
        // Ctrl+Z brings the replaced text back in a fresh document when undo kept its text alone.
        const Textos &t = *textos.emplace_back(textosDe(mensaje(kTamanoDeshacer)));
        todos.push_back({"Ctrl+Z after encode / bare setPlainText @ " + conComas(kTamanoDeshacer),
                         deshacer(b, t.claro), desnudoSobre(b, t.cifrado, t.claro), 1.1});
    }
    {
        // Lines of the longest length taken, of words or with no break opportunity.
        const std::string tamano = conComas(kTamanoLinea);
        const Textos &palabras =
            *textos.emplace_back(textosDe(enLineasMasLargas(lineaDePalabras(kTamanoLinea))));
        const QString &digitos =
            textos.emplace_back(textosDe(enLineasMasLargas(lineaSinCortes(kTamanoLinea))))->claro;
        todos.push_back({"encode, longest lines of words / bare @ " + tamano,
                         comandoSobre(b, b.v.codificar, palabras.claro),
                         desnudoSobre(b, palabras.claro, palabras.cifrado), 1.1});
        todos.push_back({"decode, longest lines of words / bare @ " + tamano,
                         comandoSobre(b, b.v.decodificar, palabras.cifrado),
                         desnudoSobre(b, palabras.cifrado, palabras.descifrado), 1.1});
        todos.push_back({"paste, no break / words, longest lines @ " + tamano, pegado(b, digitos),
                         pegado(b, palabras.claro), 2.0});
        todos.push_back({"encode, no break / words, longest lines @ " + tamano,
                         comandoSobre(b, b.v.codificar, digitos),
                         comandoSobre(b, b.v.codificar, palabras.claro), 2.0});
        todos.push_back({"Ctrl+Z, no break / words, longest lines @ " + tamano,
                         deshacer(b, digitos), deshacer(b, palabras.claro), 2.0});
        const QString &largo = textos
                                   .emplace_back(textosDe(enLineasMasLargas(
                                       lineaSinCortes(kTamanoLineaCorta * kCrecimientoLinea))))
                                   ->claro;
        const QString &corto =
            textos.emplace_back(textosDe(enLineasMasLargas(lineaSinCortes(kTamanoLineaCorta))))
                ->claro;
        // Linear growth gives a ratio of 1 to eight pastes of an eighth of the text; 1.11 is a
        // growth exponent of 1.05.
        todos.push_back({"paste, no break, longest lines @ " +
                             conComas(kTamanoLineaCorta * kCrecimientoLinea) + " / 8 x @ " +
                             conComas(kTamanoLineaCorta),
                         pegado(b, largo), pegado(b, corto, kCrecimientoLinea), 1.11});
    }
    {
        const int n = kLineaMasLarga;
        QString ideogramas(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i) {
            ideogramas[i] = QChar(0x4E00 + (i * 7919) % 2000);
        }
        const std::pair<const char *, QString> formas[] = {
            {"words", lineaDePalabras(n)},
            {"no break", lineaSinCortes(n)},
            {"CJK", ideogramas},
        };
        for (const auto &[nombre, linea] : formas) {
            const QString &texto = textos.emplace_back(textosDe(linea))->claro;
            const std::string clave = std::string("line/") + nombre;
            todos.push_back({"keystroke, longest line taken, " + std::string(nombre) +
                                 " / bare editor @ " + conComas(n),
                             teclasEnLinea(b, *b.v.text1, clave, texto),
                             teclasEnLinea(b, *b.d.area, clave, texto), 1.1});
        }
    }
    for (int n : kTamanosTecla) {
        auto t = textos.emplace_back(textosDe(mensaje(n)));
        todos.push_back({"keystroke in a ciphertext / bare editor @ " + conComas(n),
                         teclas(b, *b.v.text1, n, t), teclas(b, *b.d.area, n, t), 1.1});
    }
    return todos;
}

// What the program's allocations hold, whatever the allocator keeps around them.
double inUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// A hundred commands on one text of two million characters, encoding and decoding in turn, as
// a long session would run them: what undo keeps must stay within its bound.
void medirMemoria() {
    Ventana v;
    v.text1->setExactText(mensaje(kTamanoMemoria));
    mostrar(v.form, *v.text1);
    std::printf("resident memory over %d commands on %s characters\n", kComandosMemoria,
                conComas(kTamanoMemoria).c_str());
    std::printf("%10s %12s %12s %16s %18s\n", "commands", "resident MB", "in use MB",
                "kept documents", "their estimate MB");
    const auto linea = [&](int comandos) {
        std::printf("%10d %12.1f %12.1f %16d %18.1f\n", comandos, residentMegabytes(),
                    inUseMegabytes(), v.text1->history().keptDocuments(),
                    static_cast<double>(v.text1->history().keptBytes()) / 1e6);
        std::fflush(stdout);
    };
    linea(0);
    double mayor = 0;
    for (int i = 1; i <= kComandosMemoria; ++i) {
        v.comando(i % 2 == 1 ? v.codificar : v.decodificar);
        mostrar(v.form, *v.text1);
        mayor = std::max(mayor, residentMegabytes());
        if (i % 10 == 0 || i == 1) {
            linea(i);
        }
    }
    std::printf("highest resident memory: %.1f MB\n", mayor);
    // What is left resident with every freed byte given back: the floor below which only less in
    // use would go.
    malloc_trim(0);
    std::printf("with all freed memory given back (malloc_trim): %.1f MB resident\n",
                residentMegabytes());
}

// Rounds of work on a large pasted text, as a user may do them: paste it, select all, delete,
// type a letter, encode. Each round leaves a document behind whose own history holds the whole
// pasted text; resident memory must stay within what undo may keep.
void medirRondasDePegado() {
    Ventana v;
    const QString pegado = mensaje(kTamanoPegado);
    QApplication::clipboard()->setText(pegado);
    v.text1->setExactText(QString());
    v.text1->setFocus();
    mostrar(v.form, *v.text1);
    std::printf("resident memory over %d rounds of: paste %s characters, select all, delete, "
                "type a letter, encode\n",
                kRondasPegado, conComas(kTamanoPegado).c_str());
    std::printf("%10s %12s %12s %16s %18s\n", "rounds", "resident MB", "in use MB",
                "kept documents", "their estimate MB");
    const auto linea = [&](int rondas) {
        std::printf("%10d %12.1f %12.1f %16d %18.1f\n", rondas, residentMegabytes(),
                    inUseMegabytes(), v.text1->history().keptDocuments(),
                    static_cast<double>(v.text1->history().keptBytes()) / 1e6);
        std::fflush(stdout);
    };
    linea(0);
    double mayor = 0;
    for (int i = 1; i <= kRondasPegado; ++i) {
        QTest::keyClick(v.text1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(v.text1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(v.text1, Qt::Key_Delete);
        QTest::keyClick(v.text1, Qt::Key_X);
        v.comando(v.codificar);
        mostrar(v.form, *v.text1);
        mayor = std::max(mayor, residentMegabytes());
        linea(i);
    }
    std::printf("highest resident memory: %.1f MB\n", mayor);
}

// Minor page faults of each command after the first on a pasted text of ten million characters,
// encoding and decoding in turn, then on the text pasted anew: memory the allocator gave back to
// the kernel and takes again.
void medirFallos() {
    Ventana v;
    QApplication::clipboard()->setText(mensaje(kTamanoPegado));
    v.text1->setExactText(QString());
    v.text1->setFocus();
    QTest::keyClick(v.text1, Qt::Key_V, Qt::ControlModifier);
    mostrar(v.form, *v.text1);
    const auto fallos = [] {
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        return uso.ru_minflt;
    };
    std::printf("minor page faults of each command on a pasted text of %s characters\n",
                conComas(kTamanoPegado).c_str());
    // As scripts/bench-x11 runs them: five commands on the pasted text, each on the text the one
    // before filled, then twice the text pasted anew in place of the whole and encoded.
    const char *const pasos[] = {"encode", "decode", "encode", "decode", "encode",
                                 "paste",  "encode", "paste",  "encode"};
    bool primero = true;
    const char *como = "filled";
    for (const char *paso : pasos) {
        if (std::strcmp(paso, "paste") == 0) {
            QTest::keyClick(v.text1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(v.text1, Qt::Key_V, Qt::ControlModifier);
            mostrar(v.form, *v.text1);
            como = "pasted anew";
            continue;
        }
        const long antes = fallos();
        v.comando(std::strcmp(paso, "encode") == 0 ? v.codificar : v.decodificar);
        mostrar(v.form, *v.text1);
        std::printf("%10s %8ld%s\n", paso, fallos() - antes,
                    primero ? " (the first)" : (std::string(", on a text ") + como).c_str());
        std::fflush(stdout);
        primero = false;
        como = "filled";
    }
}

} // namespace

int main(int argc, char **argv) {
    bool memoria = false;
    bool rondasDePegado = false;
    bool fallos = false;
    std::vector<char *> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0) {
            memoria = true;
        } else if (std::strcmp(argv[i], "--paste-rounds") == 0) {
            rondasDePegado = true;
        } else if (std::strcmp(argv[i], "--faults") == 0) {
            fallos = true;
        } else {
            resto.push_back(argv[i]);
        }
    }
    interleaved::Options options;
    options.rounds = 11;
    if (!interleaved::parseOptions(static_cast<int>(resto.size()), resto.data(), options)) {
        return 2;
    }
    // The allocator as the program runs it.
    allocator::keepFreedMemoryForTheNextCommand();
    auto app = createApplication(argc, argv);
    if (memoria) {
        medirMemoria();
        return 0;
    }
    if (rondasDePegado) {
        medirRondasDePegado();
        return 0;
    }
    if (fallos) {
        medirFallos();
        return 0;
    }
    Banco banco;
    std::vector<std::shared_ptr<Textos>> textos;
    // Missed goals are reported, not turned into a failing exit: the times depend on the machine.
    interleaved::run(pares(banco, textos), options);
    return 0;
}
