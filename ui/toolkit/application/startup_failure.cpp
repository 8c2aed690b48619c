// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_failure.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// Whether the platform failed for want of a display: the X11 platform finds none to connect to,
// or the Wayland platform no compositor.
bool noDisplay(const std::vector<HeldMessage> &messages) {
    return std::any_of(messages.begin(), messages.end(), [](const HeldMessage &message) {
        return message.text.contains(QLatin1String("could not connect to display")) ||
               message.text.contains(QLatin1String("Failed to create wl_display"));
    });
}

// Qt's own reason for a platform that did not start, on one line: what it warned of first, or
// else the first line of its fatal message.
QString platformFailure(const std::vector<HeldMessage> &messages, const QString &fatal) {
    QStringList reasons;
    for (const HeldMessage &message : messages) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            reasons << message.text.simplified();
        }
    }
    return reasons.isEmpty() ? fatal.section(u'\n', 0, 0).simplified()
                             : reasons.join(QStringLiteral("; "));
}

// A word as the shell reads it back: quoted unless it holds only characters the shell leaves be.
QString shellWord(const QString &word) {
    const bool plain = std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringLiteral("/._-+,:@%=").contains(c);
    });
    if (plain && !word.isEmpty()) {
        return word;
    }
    return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// How this program is named from the current folder: by its bare name where the search path
// finds this very program by it (as for the installed package), by its path from here where it
// lies below the current folder (as build/release/app/ulbera from the source tree), and otherwise
// by its absolute path. The application does not exist yet, so the kernel names the executable.
QString thisProgramFromHere() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (self.isEmpty()) {
        return QStringLiteral("ulbera");
    }
    const QString name = QFileInfo(self).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == self) {
        return shellWord(name);
    }
    const QString relative = QDir::current().relativeFilePath(self);
    if (relative.startsWith(QLatin1String("../"))) {
        return shellWord(self);
    }
    return shellWord(relative.contains(u'/') ? relative : QStringLiteral("./") + relative);
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        const QString line =
            noDisplay(heldMessages)
                ? QStringLiteral("Ulbera no puede abrir su ventana: no hay una pantalla gráfica "
                                 "disponible (revise DISPLAY o WAYLAND_DISPLAY). Para probarlo sin "
                                 "pantalla: xvfb-run -a ") +
                      thisProgramFromHere()
                : QStringLiteral("Ulbera no puede abrir su ventana: la plataforma gráfica no se "
                                 "pudo iniciar. Qt dice: «%1»")
                      .arg(platformFailure(heldMessages, message));
        std::fputs(qPrintable(line + u'\n'), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, message});
}

} // namespace

StartupFailureMessage::StartupFailureMessage()
    : previous_(qInstallMessageHandler(holdStartupMessage)) {}

StartupFailureMessage::~StartupFailureMessage() {
    release();
}

void StartupFailureMessage::release() {
    if (!std::exchange(holding_, false)) {
        return;
    }
    qInstallMessageHandler(previous_);
    for (const HeldMessage &message : std::exchange(heldMessages, {})) {
        qt_message_output(message.type, QMessageLogContext(), message.text);
    }
}
