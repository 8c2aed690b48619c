// SPDX-License-Identifier: GPL-3.0-or-later
// Tells assistive technology of a letter an input method composed (a dead key's "á", say) as the
// key of that letter, pressed and released.
//
// Qt's bridge tells the accessibility bus of every key a widget is sent, and a screen reader
// echoes typed letters from those keys alone (Orca 43 speaks a one-letter insertion only with
// its echo by character, which is off by default). A composed letter reaches the widget as an
// input method's committed text, after the input method took the keys: nothing is told, and the
// letter is silent, where a GTK text view tells the keys themselves. For a watched area, each
// commit of one character (a surrogate pair counts as one) with no text being composed is told
// to the bus's device event controller as a press and a release of that character's key, as
// Qt's bridge tells a typed key, on Qt's own connection to the bus, so that the key comes before
// the insertion it made. Nothing waits for an answer; nothing is done while no assistive
// technology listens, or where Qt has no connection to the bus (not on X11 or Wayland).
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QPlainTextEdit;

// The keysym X11 gives the character of text, where text is one character: Latin-1's own code,
// else the Unicode keysym (0x1000000 plus the code point); none for a control character, for
// more or less than one character, or for a lone surrogate.
std::optional<std::uint32_t> keysymOfCharacter(const QString &text);

// One step of the accessibility layer (accessibility_layer.h); only one may exist at a time.
class ComposedLetterKeys final : public QObject {
public:
    explicit ComposedLetterKeys(QObject *parent);
    ~ComposedLetterKeys() override;
    ComposedLetterKeys(const ComposedLetterKeys &) = delete;
    ComposedLetterKeys &operator=(const ComposedLetterKeys &) = delete;

    // The one there is, or null.
    static ComposedLetterKeys *instance() { return instance_; }

    // Tells of the letters composed in the area from now on, until the area is destroyed.
    void watch(QPlainTextEdit &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static inline ComposedLetterKeys *instance_ = nullptr;
};
