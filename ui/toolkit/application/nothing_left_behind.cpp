// SPDX-License-Identifier: GPL-3.0-or-later
#include "nothing_left_behind.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

void keepToAnExistingSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // libdbus's own default before autolaunching: the user's bus in the runtime folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat bus = {};
        if (::stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
            bus.st_uid == ::getuid()) {
            return;
        }
    }
    // A transport that does not exist: every connection fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

QString missingRuntimeFolder() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) {
        const passwd *user = ::getpwuid(::getuid());
        const QString name =
            user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString::number(::getuid());
        folder = QDir::tempPath() + QStringLiteral("/runtime-") + name;
    }
    return QFileInfo::exists(folder) ? QString() : folder;
}
