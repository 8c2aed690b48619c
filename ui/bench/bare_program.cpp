// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of scripts/bench-x11: a bare editor doing the program's work with stock Qt. The
// bare window of bare_window.h, titled "Zarvento :: desnudo", whose Archivo menu's Codificar and
// Decodificar ask for the key with a stock input dialog titled "Clave", as the program does, then
// run the cipher on the text area's text and set the result with setPlainText; Cerrar closes it.
// Nothing of the program's own: no allocator settings, no kept documents, no block lists.
#include "bare_window.h"
#include "cipher/cipher.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include <string>

namespace {

QAction *actionNamed(QMainWindow &window, const QString &text) {
    for (QAction *menu : window.menuBar()->actions()) {
        if (menu->menu() == nullptr) {
            continue;
        }
        for (QAction *action : menu->menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
    }
    return nullptr;
}

template <typename Cipher>
void command(QMainWindow &window, QPlainTextEdit &area, Cipher run) {
    bool accepted = false;
    const QString key =
        QInputDialog::getText(&window, QStringLiteral("Clave"), QStringLiteral("Escriba la clave"),
                              QLineEdit::Normal, QString(), &accepted);
    if (!accepted || key.isEmpty()) {
        return;
    }
    const std::u32string texto = area.toPlainText().toStdU32String();
    const std::u32string resultado = run(texto, key.toStdU32String());
    area.setPlainText(QString::fromStdU32String(resultado));
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const std::unique_ptr<QMainWindow> window = bareWindow();
    window->setWindowTitle(QStringLiteral("Zarvento :: desnudo"));
    auto *area = static_cast<QPlainTextEdit *>(window->centralWidget());
    area->setAccessibleName(QStringLiteral("Mensaje"));
    QMainWindow &w = *window;
    QObject::connect(actionNamed(w, QStringLiteral("Codificar")), &QAction::triggered, &w,
                     [&w, area] {
                         command(w, *area, [](const std::u32string &t, const std::u32string &k) {
                             return cipher::codificarTexto(t, k).texto;
                         });
                     });
    QObject::connect(actionNamed(w, QStringLiteral("Decodificar")), &QAction::triggered, &w,
                     [&w, area] {
                         command(w, *area, [](const std::u32string &t, const std::u32string &k) {
                             return cipher::decodificarTexto(t, k).texto;
                         });
                     });
    QObject::connect(actionNamed(w, QStringLiteral("Cerrar")), &QAction::triggered, &w,
                     &QMainWindow::close);
    window->show();
    return app.exec();
}
