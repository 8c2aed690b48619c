// SPDX-License-Identifier: GPL-3.0-or-later
#include "composed_letter_keys.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QPlainTextEdit>

namespace {

// A key as the device event controller takes it: AT-SPI's DeviceEvent, "(uiiiisb)". Its
// introspection gives the key code and the modifiers as unsigned, but the controller refuses them
// so (InvalidArgs, at-spi2-core 2.46) and takes them signed, as Qt's bridge sends them.
struct DeviceKeyEvent {
    std::uint32_t type = 0; // 0 pressed, 1 released
    std::int32_t keysym = 0;
    std::int32_t keycode = 0; // none: the keys that made the letter are the input method's
    std::int32_t modifiers = 0;
    std::int32_t timestamp = 0;
    QString text;
    bool isText = true;
};

} // namespace

Q_DECLARE_METATYPE(DeviceKeyEvent)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const DeviceKeyEvent &event) {
    argument.beginStructure();
    argument << event.type << event.keysym << event.keycode << event.modifiers << event.timestamp
             << event.text << event.isText;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DeviceKeyEvent &event) {
    argument.beginStructure();
    argument >> event.type >> event.keysym >> event.keycode >> event.modifiers >> event.timestamp >>
        event.text >> event.isText;
    argument.endStructure();
    return argument;
}

// Qt's bridge's connection to the accessibility bus goes by this name in Qt 6.4 and 6.8; where a
// release renames it, nothing is told, and orca_journey_test fails.
const QString bridgeConnectionName = QStringLiteral("a11y");

void tellKey(QDBusConnection &bus, std::uint32_t type, std::uint32_t keysym, const QString &text) {
    DeviceKeyEvent event;
    event.type = type;
    event.keysym = static_cast<std::int32_t>(keysym);
    // Milliseconds, wrapping as Qt's bridge's do.
    event.timestamp = static_cast<std::int32_t>(QDateTime::currentMSecsSinceEpoch());
    event.text = text;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"),
        QStringLiteral("NotifyListenersSync"));
    message << QVariant::fromValue(event);
    bus.send(message);
}

} // namespace

std::optional<std::uint32_t> keysymOfCharacter(const QString &text) {
    char32_t codePoint = 0;
    if (text.size() == 1 && !text.front().isSurrogate()) {
        codePoint = text.front().unicode();
    } else if (text.size() == 2 && text.front().isHighSurrogate() && text.back().isLowSurrogate()) {
        codePoint = QChar::surrogateToUcs4(text.front(), text.back());
    } else {
        return std::nullopt;
    }
    if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) {
        return std::nullopt;
    }
    return codePoint <= 0xff ? codePoint : 0x1000000 + codePoint;
}

ComposedLetterKeys::ComposedLetterKeys(QObject *parent)
    : QObject(parent) {
    Q_ASSERT(instance_ == nullptr);
    instance_ = this;
    qDBusRegisterMetaType<DeviceKeyEvent>();
}

ComposedLetterKeys::~ComposedLetterKeys() {
    instance_ = nullptr;
}

void ComposedLetterKeys::watch(QPlainTextEdit &area) {
    area.installEventFilter(this);
}

bool ComposedLetterKeys::eventFilter(QObject * /*watched*/, QEvent *event) {
    if (event->type() != QEvent::InputMethod || !QAccessible::isActive()) {
        return false;
    }
    const auto *input = static_cast<const QInputMethodEvent *>(event);
    const std::optional<std::uint32_t> keysym = keysymOfCharacter(input->commitString());
    if (!keysym || !input->preeditString().isEmpty()) {
        return false;
    }
    QDBusConnection bus(bridgeConnectionName);
    if (bus.isConnected()) {
        tellKey(bus, 0, *keysym, input->commitString());
        tellKey(bus, 1, *keysym, input->commitString());
    }
    return false;
}
