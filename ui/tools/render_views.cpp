// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the window's views to PNG files for the documentation, under any Qt platform
// (offscreen included): the work view with a message, the same message encoded, and the help
// view.
//   ulbera_render_views OUTPUT_DIRECTORY
#include "application/application.h"
#include "text_area/exact_text_edit.h"
#include "ui/form1.h"

#include <QAction>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

// Answers every key prompt with the same key.
class FixedKey final : public Dialogs {
public:
    QString askText(QWidget *, const QString &, const QString &) override {
        return QStringLiteral("362514");
    }
    void showCritical(QWidget *, const QString &) override {}
};

bool save(Form1 &window, const QDir &dir, const QString &name) {
    QApplication::processEvents();
    const QString path = dir.filePath(name);
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    auto app = createApplication(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: ulbera_render_views CARPETA\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    Form1 window(std::make_unique<FixedKey>());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    auto *text1 = window.findChild<ExactTextEdit *>(QStringLiteral("Text1"));
    text1->setExactText(QStringLiteral(
        "Querida Marta:\r\nNos vemos el jueves a las ocho, junto a la fuente de la plaza.\r\n"
        "Trae el libro que te presté.\r\n"));
    bool ok = save(window, dir, QStringLiteral("vista-trabajo.png"));
    window.findChild<QAction *>(QStringLiteral("codificar"))->trigger();
    ok = save(window, dir, QStringLiteral("vista-cifrado.png")) && ok;
    window.findChild<QAction *>(QStringLiteral("visible"))->trigger();
    ok = save(window, dir, QStringLiteral("vista-ayuda.png")) && ok;
    return ok ? 0 : 1;
}
