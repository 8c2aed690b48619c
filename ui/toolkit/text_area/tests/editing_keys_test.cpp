// SPDX-License-Identifier: GPL-3.0-or-later
// Which key presses the text area handles itself: both redo keys everywhere, and Qt's rule for
// typed text.
#include "cipher_test_support/printers.h"
#include "editing_keys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks two yes-or-no answers about a key press, whether it asks for redo and whether it types
// text, against one table. Each row is built into a QKeyEvent that goes straight to both functions
// and is never sent to a widget. Both answers are checked for each row, so a redo key that also
// counted as typing would fail.
struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool redo;
    bool typed;
};
// GoogleTest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const KeyCase &row, std::ostream *out) {
    *out << row.name;
}

class EditingKey : public testing::TestWithParam<KeyCase> {};

TEST_P(EditingKey, IsRedoOrTypedTextAsTheAreaTellsIt) {
    const KeyCase &row = GetParam();
    const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.text);
    EXPECT_EQ(isRedoKey(&event), row.redo);
    EXPECT_EQ(qtTypesText(&event), row.typed);
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Ctrl keeps "a" from being typed, yet U+200E is typed with Ctrl held. Of the control characters
// here, the tab types, while U+0001 and the line feed do not. A surrogate pair types, half of one
// does not. An added Alt undoes the redo match of Ctrl+Y, while the keypad flag leaves it.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKey,
    testing::Values(
        KeyCase{"CtrlY", Qt::Key_Y, kCtrl, QString(), true, false},
        KeyCase{"CtrlShiftZ", Qt::Key_Z, kCtrlShift, QString(), true, false},
        KeyCase{"KeypadCtrlY", Qt::Key_Y, kCtrl | Qt::KeypadModifier, QString(), true, false},
        KeyCase{"CtrlZIsUndo", Qt::Key_Z, kCtrl, QString(), false, false},
        KeyCase{"CtrlAltYIsNeither", Qt::Key_Y, kCtrl | Qt::AltModifier, QString(), false, false},
        KeyCase{"ALetter", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false, true},
        KeyCase{"ShiftedLetter", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), false, true},
        KeyCase{"CtrlLetter", Qt::Key_A, kCtrl, QStringLiteral("a"), false, false},
        KeyCase{"CtrlShiftLetter", Qt::Key_A, kCtrlShift, QStringLiteral("A"), false, false},
        KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false, true},
        KeyCase{"ControlCharacter", Qt::Key_A, Qt::NoModifier, QStringLiteral("\x01"), false,
                false},
        KeyCase{"LineFeedText", Qt::Key_A, Qt::NoModifier, QStringLiteral("\n"), false, false},
        KeyCase{"FormatCharacterEvenWithCtrl", Qt::Key_A, kCtrl, QString(QChar(0x200E)), false,
                true},
        KeyCase{"PrivateUse", Qt::Key_A, Qt::NoModifier, QString(QChar(0xE000)), false, true},
        KeyCase{"SurrogatePair", Qt::Key_A, Qt::NoModifier, QString::fromUtf16(u"\U0001F600"),
                false, true},
        KeyCase{"LoneHighSurrogate", Qt::Key_A, Qt::NoModifier, QString(QChar(0xD83D)), false,
                false},
        KeyCase{"NoText", Qt::Key_Shift, Qt::ShiftModifier, QString(), false, false}),
    cipher::test_support::RowName());

} // namespace
