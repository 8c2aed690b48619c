// SPDX-License-Identifier: GPL-3.0-or-later
// A bare program's start up to its window's first paint (first_paint.h), the yardstick of the
// program's start in ui_bench: the toolkit alone, a window of the program's size with a menu bar
// of the program's menus and a text area set up as the program's (its font and scroll bars).
#include "first_paint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu *archivo = window.menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(QStringLiteral("Codificar"));
    archivo->addAction(QStringLiteral("Decodificar"));
    archivo->addSeparator();
    archivo->addAction(QStringLiteral("Cerrar"));
    QMenu *ayuda = window.menuBar()->addMenu(QStringLiteral("A&yuda"));
    ayuda->addAction(QStringLiteral("Ver Ayuda"));
    ayuda->addAction(QStringLiteral("Ocultar Ayuda"));
    auto *area = new QPlainTextEdit;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    area->setFont(font);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setCentralWidget(area);
    window.resize(673, 426);
    first_paint::reportOn(window);
    window.show();
    return app.exec();
}
