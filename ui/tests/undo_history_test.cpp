// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo through commands, typing and the help view give back exact texts, in order.
#include "cipher/cipher.h"
#include "form1_fixture.h"
#include "toolkit_test_support/scripted_dialogs.h"

#include <QApplication>
#include <QCursor>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Plays scripted sequences of typing, commands, help views, undo and redo against the window, and
// compares the exact text after the steps. Each case is a list of steps that perform() turns into
// key presses or triggered actions, with the key for a command placed beforehand in the log that
// the scripted dialogs read. The steps of a case share one window and one history, so their order
// is part of the test. A separate fixture watches the cursor while commands run.
enum class Op { Type, Enter, Encode, Decode, Undo, Redo, ViewHelp, HideHelp };

// The expected text goes unchecked for ViewHelp, so its rows leave it empty.
struct Step {
    Op op;
    QString argument; // the typed text, or the key
    QString expected; // Text1 afterwards
};

struct UndoCase {
    const char *name;
    std::vector<Step> steps;
};
void PrintTo(const UndoCase &row, std::ostream *out) {
    *out << row.name;
}

// Each key has the digits 1 to 6 once, in a different order. The second lets a case tell a new
// command's result from that of the command it replaced.
const QString kKey = QStringLiteral("316254");
const QString kOtherKey = QStringLiteral("654321");

// Calls the cipher directly, without the window, so these cases check the history and not whether
// the cipher itself is right.
QString encoded(const QString &text, const QString &key) {
    const auto result = cipher::codificarTexto(text.toStdU32String(), key.toStdU32String());
    return QString::fromStdU32String(result.texto);
}

// Cases compare with decoded(encoded(...)) rather than assume that the round trip gives back the
// typed text.
QString decoded(const QString &text, const QString &key) {
    const auto result = cipher::decodificarTexto(text.toStdU32String(), key.toStdU32String());
    return QString::fromStdU32String(result.texto);
}

class UndoThroughTheWindow : public Form1Test, public testing::WithParamInterface<UndoCase> {
protected:
    UndoThroughTheWindow()
        : Form1Test(std::make_unique<ScriptedDialogs>(log)) {}

    // Keys go straight to the text area and commands through their actions, so undo passes through
    // the same key handling a user meets.
    void perform(const Step &step) {
        switch (step.op) {
        case Op::Type:
            QTest::keyClicks(text1, step.argument);
            break;
        case Op::Enter:
            QTest::keyClick(text1, Qt::Key_Return);
            break;
        case Op::Encode:
        case Op::Decode:
            // Must come before the trigger, since the command asks for its key while trigger()
            // runs. Assigning, not appending, drops any answer an earlier step left unused.
            log.answers = {step.argument};
            action(step.op == Op::Encode ? "codificar" : "decodificar")->trigger();
            break;
        case Op::Undo:
            QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
            break;
        case Op::Redo:
            QTest::keyClick(text1, Qt::Key_Y, Qt::ControlModifier);
            break;
        case Op::ViewHelp:
            action("visible")->trigger();
            break;
        case Op::HideHelp:
            action("invisible")->trigger();
            break;
        }
        // Puts the focus back for the next step. After ViewHelp the area is disabled and Qt
        // ignores this call; the HideHelp step then restores it.
        text1->setFocus();
    }

    DialogLog log;
};

TEST_P(UndoThroughTheWindow, EachStepLeavesTheExpectedText) {
    text1->setFocus();
    int index = 0;
    for (const Step &step : GetParam().steps) {
        perform(step);
        if (step.op != Op::ViewHelp) {
            // Stops at the first mismatch, because later steps build on this text. The index
            // counts from 0, so "after step 1" means the second step of the case.
            ASSERT_EQ(text1->exactText(), step.expected) << "after step " << index;
        }
        ++index;
    }
}

const QString kMessage = QStringLiteral("ab\r\nc");
// Globals of one file are initialised from top to bottom, so this must stay below kMessage and
// kKey, which it reads.
const QString kEncoded = encoded(kMessage, kKey);
const QString kTyped = QStringLiteral("hola");

// Several cases go one step past the end of the history, where nothing may change: in
// TypingHistoryBehindACommand four undos lead from the encoded text back to "", and a fifth stays
// there. HelpViewAndBack meets two different empty texts: the second undo reaches the one before
// typing, the last redo the one Ocultar Ayuda left. In TypingAfterACommand the "z" lands in front
// because the cursor stands at the start after a command.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UndoThroughTheWindow,
    testing::Values(
        UndoCase{"CommandUndoneAndRedone",
                 {{Op::Type, kTyped, kTyped},
                  {Op::Encode, kKey, encoded(kTyped, kKey)},
                  {Op::Undo, {}, kTyped},
                  {Op::Redo, {}, encoded(kTyped, kKey)},
                  {Op::Redo, {}, encoded(kTyped, kKey)}}},
        // The typing history behind a command stays, step by step, and redo retraces it.
        UndoCase{"TypingHistoryBehindACommand",
                 {{Op::Type, "ab", "ab"},
                  {Op::Enter, {}, "ab\r\n"},
                  {Op::Type, "c", kMessage},
                  {Op::Encode, kKey, kEncoded},
                  {Op::Undo, {}, kMessage},
                  {Op::Undo, {}, "ab\r\n"},
                  {Op::Undo, {}, "ab"},
                  {Op::Undo, {}, ""},
                  {Op::Undo, {}, ""},
                  {Op::Redo, {}, "ab"},
                  {Op::Redo, {}, "ab\r\n"},
                  {Op::Redo, {}, kMessage},
                  {Op::Redo, {}, kEncoded}}},
        UndoCase{"TwoCommandsBackAndForth",
                 {{Op::Type, kTyped, kTyped},
                  {Op::Encode, kKey, encoded(kTyped, kKey)},
                  {Op::Decode, kKey, decoded(encoded(kTyped, kKey), kKey)},
                  {Op::Undo, {}, encoded(kTyped, kKey)},
                  {Op::Undo, {}, kTyped},
                  {Op::Redo, {}, encoded(kTyped, kKey)},
                  {Op::Redo, {}, decoded(encoded(kTyped, kKey), kKey)}}},
        // Typing after a command is its document's own history, in front of the command.
        UndoCase{"TypingAfterACommand",
                 {{Op::Type, kTyped, kTyped},
                  {Op::Encode, kKey, encoded(kTyped, kKey)},
                  {Op::Type, "z", "z" + encoded(kTyped, kKey)},
                  {Op::Undo, {}, encoded(kTyped, kKey)},
                  {Op::Undo, {}, kTyped},
                  {Op::Redo, {}, encoded(kTyped, kKey)},
                  {Op::Redo, {}, "z" + encoded(kTyped, kKey)}}},
        // Typing in a text that undo went back to replaces what redo would have brought.
        UndoCase{"TypingInAnOldTextDropsRedo",
                 {{Op::Type, "ab", "ab"},
                  {Op::Enter, {}, "ab\r\n"},
                  {Op::Encode, kKey, encoded("ab\r\n", kKey)},
                  {Op::Undo, {}, "ab\r\n"},
                  {Op::Type, "x", "ab\r\nx"},
                  {Op::Redo, {}, "ab\r\nx"},
                  {Op::Undo, {}, "ab\r\n"},
                  {Op::Redo, {}, "ab\r\nx"},
                  {Op::Redo, {}, "ab\r\nx"}}},
        // A new command after undo replaces the one undone.
        UndoCase{"NewCommandAfterUndoDropsTheUndoneOne",
                 {{Op::Type, kTyped, kTyped},
                  {Op::Encode, kKey, encoded(kTyped, kKey)},
                  {Op::Undo, {}, kTyped},
                  {Op::Encode, kOtherKey, encoded(kTyped, kOtherKey)},
                  {Op::Undo, {}, kTyped},
                  {Op::Redo, {}, encoded(kTyped, kOtherKey)},
                  {Op::Redo, {}, encoded(kTyped, kOtherKey)}}},
        // A command after undoing some typing: redo from the old text goes to the command.
        UndoCase{"CommandAfterUndoingTyping",
                 {{Op::Type, "ab", "ab"},
                  {Op::Enter, {}, "ab\r\n"},
                  {Op::Undo, {}, "ab"},
                  {Op::Encode, kKey, encoded("ab", kKey)},
                  {Op::Undo, {}, "ab"},
                  {Op::Redo, {}, encoded("ab", kKey)}}},
        // The message typed before a look at the help comes back, and Ocultar Ayuda is redone.
        UndoCase{"HelpViewAndBack",
                 {{Op::Type, kTyped, kTyped},
                  {Op::ViewHelp, {}, {}},
                  {Op::HideHelp, {}, ""},
                  {Op::Undo, {}, kTyped},
                  {Op::Undo, {}, ""},
                  {Op::Redo, {}, kTyped},
                  {Op::Redo, {}, ""}}},
        UndoCase{"CommandThenHelpThenBackThroughBoth",
                 {{Op::Type, kTyped, kTyped},
                  {Op::Encode, kKey, encoded(kTyped, kKey)},
                  {Op::ViewHelp, {}, {}},
                  {Op::HideHelp, {}, ""},
                  {Op::Undo, {}, encoded(kTyped, kKey)},
                  {Op::Undo, {}, kTyped}}}),
    cipher::test_support::RowName());

class BusyCursorDuringCommands : public Form1Test {
protected:
    BusyCursorDuringCommands()
        : Form1Test(std::make_unique<ScriptedDialogs>(log)) {}
    DialogLog log;
};

TEST_F(BusyCursorDuringCommands, ShowsWhileTheResultIsWrittenAndGoesAfter) {
    std::vector<int> shapes;
    // The slot runs inside the model's reset, in the same thread, so it sees the cursor as it is
    // at that moment of the command. A -1 records that no override cursor was set.
    QObject::connect(list1->model(), &QAbstractItemModel::modelReset, &window, [&] {
        const QCursor *cursor = QApplication::overrideCursor();
        shapes.push_back(cursor ? cursor->shape() : -1);
    });
    text1->setExactText(QStringLiteral("mensaje"));
    // Decoding works on the text that encoding has just left in the area.
    for (const char *command : {"codificar", "decodificar"}) {
        log.answers = {kKey};
        shapes.clear();
        action(command)->trigger();
        // Qt keeps override cursors on a stack, and null means it is empty, so a cursor set twice
        // but restored once would show here.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << command;
        // The list is emptied and then filled, both while the command runs.
        ASSERT_FALSE(shapes.empty()) << command;
        // The number of resets is left open, but each must have seen the wait cursor: three resets
        // are compared with three WaitCursor values.
        EXPECT_EQ(shapes, std::vector<int>(shapes.size(), Qt::WaitCursor)) << command;
    }

    // A refused or cancelled key leaves no cursor behind.
    for (const QString &answer : {QStringLiteral("123"), QString()}) {
        // Both answers end the command early, a path that must also restore the cursor.
        log.answers = {answer};
        action("codificar")->trigger();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
