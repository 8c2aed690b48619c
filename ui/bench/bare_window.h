// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of both start benchmarks (start_bare, and the window built within ui_bench): the
// toolkit alone, a window of the program's size with a menu bar of the program's menus and a text
// area set up as the program's (its font and scroll bars, the vertical one always shown).
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <memory>

inline std::unique_ptr<QMainWindow> bareWindow() {
    auto window = std::make_unique<QMainWindow>();
    QMenu *archivo = window->menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(QStringLiteral("Codificar"));
    archivo->addAction(QStringLiteral("Decodificar"));
    archivo->addSeparator();
    archivo->addAction(QStringLiteral("Cerrar"));
    QMenu *ayuda = window->menuBar()->addMenu(QStringLiteral("A&yuda"));
    ayuda->addAction(QStringLiteral("Ver Ayuda"));
    ayuda->addAction(QStringLiteral("Ocultar Ayuda"));
    auto *area = new QPlainTextEdit;
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    area->setFont(font);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window->setCentralWidget(area);
    window->resize(673, 426);
    return window;
}
