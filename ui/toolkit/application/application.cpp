// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/application.h"

#include "accessibility/accessibility_layer.h"
#include "application/interface_font.h"
#include "deferred_extension_icons.h"
#include "nothing_left_behind.h"
#include "startup_failure.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Installs Qt's Spanish translation into the running application, if the system has it.
void installSpanishTranslation(QApplication &app) {
    // installTranslator takes no ownership, so the application is made the parent: the translator
    // lives as long as its texts may be looked up.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace

// The caller must keep argc and argv alive as long as the result, because QApplication holds on to
// both. The fonts, translator and style are set here so that they are in place before the caller
// builds its first widget.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv) {
    QApplication::setApplicationName(QStringLiteral("Ulbera"));
    QApplication::setApplicationVersion(QStringLiteral(ULBERA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ulbera"));

    keepToAnExistingSessionBus();
    // Asked before the application exists, since making it can create the folder, and afterwards
    // nothing would tell a new folder from an old one.
    const QString runtimeMadeAtStart = missingRuntimeFolder();
    StartupFailureMessage failure;
    auto app = std::make_unique<QApplication>(argc, argv);
    if (!runtimeMadeAtStart.isEmpty()) {
        // Removes the folder only if it is empty.
        QDir().rmdir(runtimeMadeAtStart);
    }
    failure.release();
    deferExtensionButtonIcons();

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    installSpanishTranslation(*app);
    keepInterfaceFontProportional();
    installAccessibilityLayer(*app);
    return app;
}
