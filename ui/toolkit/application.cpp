// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/application.h"

#include "focus_announcements.h"
#include "hidden_from_assistive_technology.h"
#include "shown_text_announcement.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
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

// Without a session bus in its environment, libdbus would start one for the display the first
// time Qt asks for the bus (for accessibility, among others): dbus-launch --autolaunch runs a
// dbus-daemon that outlives the program and writes ~/.dbus/session-bus/ and
// $XDG_RUNTIME_DIR/dbus-1/. A bus that is already there is used as before; where there is none,
// the address names a transport that does not exist, so every connection fails at once and the
// program runs without a bus.
void keepToAnExistingSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // libdbus's own default before autolaunching: the user's bus in the runtime folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat bus {};
        if (::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
            bus.st_uid == ::getuid()) {
            return;
        }
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// The folder Qt takes as its runtime folder, which it creates when it is missing: XDG_RUNTIME_DIR,
// or without it runtime-<user> in the temporary folder.
QString runtimeFolder() {
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!set.isEmpty()) {
        return set;
    }
    const passwd *user = ::getpwuid(::getuid());
    const QString name =
        user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString::number(::getuid());
    return QDir::tempPath() + QStringLiteral("/runtime-") + name;
}

// The toolkit's interface font is the desktop's, or without a desktop's settings fontconfig's
// sans-serif. fontconfig gives sans-serif the first of the families it prefers for it that is
// installed, and where none is, the font that best matches the rest of the request: on a system
// with only the Liberation fonts, whichever its rules do not name among them, that is Liberation
// Mono. The replacement is Liberation Sans, which the package depends on, or another proportional
// family that writes Latin.
QString proportionalFamily() {
    for (const QString &family : {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}) {
        if (QFontDatabase::hasFamily(family) && !QFontDatabase::isFixedPitch(family)) {
            return family;
        }
    }
    for (const QString &family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (!QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family) &&
            QFontInfo(QFont(family)).family() == family && !QFontInfo(QFont(family)).fixedPitch()) {
            return family;
        }
    }
    return {};
}

// Installs Qt's Spanish translation into the running application, if the system has it.
void installSpanishTranslation(QApplication &app) {
    // Parented to the application, so once installed it lives until the application goes; when
    // nothing loads it is deleted at once instead of lingering unused.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace

void keepInterfaceFontProportional() {
    QString family;
    const auto keepProportional = [&family](QFont font, const char *className) {
        // A fixed-pitch family that was asked for by name, as a user may choose one for the
        // whole desktop, is kept: only a stand-in chosen for a family that is missing, or for
        // a generic name, is replaced.
        const QFontInfo resolved(font);
        const bool typewriter = font.styleHint() == QFont::TypeWriter ||
                                font.styleHint() == QFont::Monospace ||
                                font.family().compare(u"monospace", Qt::CaseInsensitive) == 0;
        if (!resolved.fixedPitch() || typewriter || resolved.family() == font.family()) {
            return;
        }
        if (family.isEmpty()) {
            family = proportionalFamily();
        }
        if (!family.isEmpty()) {
            font.setFamilies({family});
            font.setStyleHint(QFont::SansSerif);
            QApplication::setFont(font, className);
        }
    };
    keepProportional(QApplication::font(), nullptr);
    // The fonts a desktop's settings may give these controls of their own.
    for (const char *className :
         {"QMenuBar", "QMenu", "QMenuItem", "QMessageBox", "QLabel", "QPushButton", "QTipLabel"}) {
        keepProportional(QApplication::font(className), className);
    }
}

std::unique_ptr<QApplication> createApplication(int &argc, char **argv) {
    QApplication::setApplicationName(QStringLiteral("Ulbera"));
    QApplication::setApplicationVersion(QStringLiteral(ULBERA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulbera"));

    keepToAnExistingSessionBus();
    // Starting the platform, Qt looks for a file in its runtime folder and makes the folder to do
    // so. The program keeps nothing there, so a folder made only for that look-up is removed
    // again; rmdir leaves it if anything has been put in it since.
    const QString runtime = runtimeFolder();
    const bool runtimeExisted = QFileInfo::exists(runtime);

    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    if (!runtimeExisted) {
        QDir().rmdir(runtime);
    }
    for (const auto &[type, message] : std::exchange(heldMessages, {})) {
        qt_message_output(type, QMessageLogContext(), message);
    }

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    installSpanishTranslation(*app);
    keepInterfaceFontProportional();
    // Each rule for assistive technology sees the reports of the ones installed after it.
    keepHiddenWidgetsFromAssistiveTechnology(*app);
    reportTextChangesExactly(*app);
    announceFocusWhereItLands(*app);
    return app;
}
