#include "ui/toolkit/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// While the application is being created, the toolkit's messages are held back: when the platform
// cannot start, Qt ends the process with a fatal message after a few warnings that mean little to
// a user, and only one clear line is shown instead. Otherwise they are passed on afterwards.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void holdStartupMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        std::fputs("Ulbera no puede abrir su ventana: no hay una pantalla gráfica disponible "
                   "(revise DISPLAY o WAYLAND_DISPLAY). Para probarlo sin pantalla: "
                   "xvfb-run -a ulbera\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.emplace_back(type, message);
}

} // namespace

void installSpanishTranslation(QApplication &app) {
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

std::unique_ptr<QApplication> createApplication(int &argc, char **argv) {
    QApplication::setApplicationName(QStringLiteral("Ulbera"));
    QApplication::setApplicationVersion(QStringLiteral(ULBERA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulbera"));

    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const auto &[type, message] : std::exchange(heldMessages, {})) {
        qt_message_output(type, QMessageLogContext(), message);
    }

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    installSpanishTranslation(*app);
    return app;
}
