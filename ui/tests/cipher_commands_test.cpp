// SPDX-License-Identifier: GPL-3.0-or-later
#include "cipher/cipher.h"
#include "form1_fixture.h"
#include "toolkit_test_support/scripted_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// Drives the encode and decode commands from their menu actions and checks the text, both lists,
// the undo history and the dialogs. Commands answers the key prompt from a queue in its log, so
// that many keys can be tried without a dialog appearing. RealDialogs lets the window open its own
// modal dialogs and operates them from timers that must be set before the command is triggered.
// The prompts and messages here are compared character by character, so their spelling has to
// match what the program shows.
const QString kEncodeKeyPrompt = QStringLiteral(
    "Escriba la clave con al que desea encriptar el mensaje, tenga en cuenta que debe contener "
    "los números del 1 al 6 y sin que se repita ninguno de estos");
const QString kDecodeKeyPrompt = QStringLiteral(
    "Escriba la clave con la que se encripto este mensaje, tenga en cuenta que debe contener los "
    "números del 1 al 6 y sin que se repita ninguno de estos");
const QString kWrongLengthMessage =
    QStringLiteral("La clave no tienes los caracteres requeridos. Verifiquela");
const QString kOutsideTheRuleMessage = QStringLiteral(
    "La clave debe contener los números del 1 al 6, sin repetir ninguno. Verifíquela");

// Joins the window to scripted dialogs: both work on the same log, in which a test queues its
// answers before a command and reads prompts, titles and messages after it.
class Commands : public Form1Test {
protected:
    Commands()
        : Form1Test(std::make_unique<ScriptedDialogs>(log)) {}

    // Runs a command with the given answers to its key prompt.
    void run(const char *command, std::initializer_list<QString> answers) {
        // Replaces the whole queue, so an answer left over from an earlier command cannot reach
        // this one.
        log.answers.assign(answers);
        action(command)->trigger();
    }

    // What a refused command could disturb. The undo steps are included because a command that
    // rewrote the same text would leave the other fields equal and still add to the history.
    struct State {
        QString text;
        QStringList list1, list2;
        int undoSteps;
        bool operator==(const State &o) const {
            return text == o.text && list1 == o.list1 && list2 == o.list2 &&
                   undoSteps == o.undoSteps;
        }
    };
    State state() const {
        return {text1->exactText(), items(list1), items(list2),
                text1->document()->availableUndoSteps()};
    }

    // A message with a CR LF, a lone LF and characters outside the BMP, already encoded once so
    // that both lists hold something a refused command must leave alone.
    void prepareWorkedState() {
        // Fifteen characters, counting each code point once, so encoding pads them to eighteen and
        // fills three blocks.
        text1->setExactText(QStringLiteral("Hola\r\nmundo\n\U0001F600 ñ"));
        run("codificar", {QStringLiteral("316254")});
        // Forgets the prompt of the encoding just done, so that later checks on the messages see
        // only the command under test.
        log = {};
    }

    DialogLog log;
};

TEST_F(Commands, EachCommandAsksForTheKeyWithItsOwnPrompt) {
    // No answer is queued: the prompt must be asked for and recorded even though no key comes
    // back.
    run("codificar", {});
    run("decodificar", {});
    EXPECT_EQ(log.prompts, (QStringList{kEncodeKeyPrompt, kDecodeKeyPrompt}));
    EXPECT_EQ(log.titles, (QStringList{"Clave", "Clave"}));
}

// One refused key for one command. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct RefusalCase {
    std::string name;
    const char *command;
    QString key;
    QString message; // empty: no message, as for a cancelled prompt
};
void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// Inherits the window and the scripted log from Commands and adds only the row.
class Refusal : public Commands, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ChangesNothing) {
    prepareWorkedState();
    // Taken after the state is prepared, so the comparison covers filled lists and an existing
    // undo history, not an empty window.
    const State before = state();
    run(GetParam().command, {GetParam().key});
    EXPECT_EQ(state(), before);
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(log.messages.isEmpty());
    } else {
        EXPECT_EQ(log.messages, QStringList{GetParam().message});
    }
}

// Pairs each bad key with both commands and works out the message it should bring, so twelve keys
// give twenty-four cases.
std::vector<RefusalCase> refusalCases() {
    const std::pair<const char *, QString> keys[] = {
        {"empty_or_cancelled", QString()},
        {"five", QStringLiteral("12345")},
        {"seven", QStringLiteral("1234567")},
        {"seven_and_outside_the_rule_warns_of_the_length", QStringLiteral("1123456")},
        // Three emoji are six UTF-16 units but three characters.
        {"three_emoji", QStringLiteral("\U0001F600\U0001F600\U0001F600")},
        {"repeated_digit", QStringLiteral("112345")},
        {"with_zero", QStringLiteral("123450")},
        {"with_seven", QStringLiteral("123457")},
        {"with_a_letter", QStringLiteral("12345a")},
        {"with_a_trailing_space", QStringLiteral("12345 ")},
        {"fullwidth_digits", QStringLiteral("\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16")},
        // Five digits and an emoji: six characters, seven UTF-16 units.
        {"five_digits_and_an_emoji", QStringLiteral("12345\U0001F600")},
    };
    std::vector<RefusalCase> cases;
    for (const char *command : {"codificar", "decodificar"}) {
        for (const auto &[name, key] : keys) {
            // Counts code points, not UTF-16 units. Three emoji are six units but have length 3
            // and get the length message; five digits and an emoji are seven units but have length
            // 6 and get the other one.
            const auto length = key.toStdU32String().size();
            // The order of the conditions is the order of the checks expected of the program: an
            // empty key is silent, and a wrong length is reported before a wrong digit. Thus
            // 1123456, which is too long and also repeats the 1, gets the length message.
            const QString message = key.isEmpty() ? QString()
                                    : length != 6 ? kWrongLengthMessage
                                                  : kOutsideTheRuleMessage;
            // The command goes in front of the key's name because the same keys are used twice;
            // codificar_five and decodificar_five stay distinct.
            cases.push_back({std::string(command) + "_" + name, command, key, message});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, Refusal, testing::ValuesIn(refusalCases()),
                         cipher::test_support::RowName());

// A command whose result the area would not take from another program (a line longer than the
// longest taken and its padding, here) is refused whole: the text, both lists and the undo
// history stay; on the text in UTF-16 units and in code points alike.
struct BeyondLimitsCase {
    const char *name;
    const char *command;
    QString text; // what the area holds; its every line within the limit
    QString message;
};
void PrintTo(const BeyondLimitsCase &row, std::ostream *out) {
    *out << row.name;
}

constexpr qsizetype kLongestLine = 65536;

// The longest line of a text, in UTF-16 units, its break not counted.
qsizetype longestLine(const QString &text) {
    static const QRegularExpression breaks(
        QString::fromUtf8(R"(\r\n|[\r\n\x{2029}\x{FDD0}\x{FDD1}])"));
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).split(breaks)) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

QString encodedWith(const QString &message, const char32_t *key = U"362514") {
    return QString::fromStdU32String(cipher::codificarTexto(message.toStdU32String(), key).texto);
}

class ResultBeyondLimits : public Commands, public testing::WithParamInterface<BeyondLimitsCase> {};

TEST_P(ResultBeyondLimits, IsRefusedWithAMessageAndChangesNothing) {
    prepareWorkedState();
    // Pasted in place of the ciphertext, as a user brings a text: an edit that undo keeps.
    QApplication::clipboard()->setText(GetParam().text);
    text1->selectAll();
    text1->paste();
    ASSERT_EQ(text1->exactText(), GetParam().text);
    ASSERT_LE(longestLine(GetParam().text), kLongestLine);
    const State before = state();
    const int keptBefore = text1->history().keptDocuments();
    const bool undoBefore = text1->isUndoAvailable();
    run(GetParam().command, {QStringLiteral("362514")});
    EXPECT_EQ(log.messages, QStringList{GetParam().message});
    EXPECT_EQ(state(), before);
    EXPECT_EQ(text1->history().keptDocuments(), keptBefore);
    EXPECT_EQ(text1->isUndoAvailable(), undoBefore);
}

std::vector<BeyondLimitsCase> beyondLimitsCases() {
    // Two lines of 65,000: Codificar (key 362514) joins them into a line of 97,502.
    const QString twoLines = QString(65'000, u'a') + u'\n' + QString(65'000, u'b');
    // A line of 80,000 and then breaks alone: no line of its ciphertext is longer than 39,999,
    // and Decodificar puts the line back together.
    const QString longLineFirst = QString(80'000, u'a') + QString(40'000, u'\n');
    // The same with a character beyond U+FFFF, which the commands take as code points.
    const QString emoji = QStringLiteral("\U0001F600");
    const QString encodedMessage =
        QStringLiteral("No se ha codificado el mensaje: el texto codificado tendría demasiadas "
                       "líneas para trabajar con él, o alguna línea de más de 65.536 caracteres. "
                       "El mensaje queda como estaba.");
    const QString decodedMessage =
        QStringLiteral("No se ha decodificado el mensaje: el texto decodificado tendría "
                       "demasiadas líneas para trabajar con él, o alguna línea de más de 65.536 "
                       "caracteres. El mensaje queda como estaba.");
    return {
        {"codificar_joining_lines", "codificar", twoLines, encodedMessage},
        {"codificar_joining_lines_with_an_emoji", "codificar", twoLines + emoji, encodedMessage},
        {"decodificar_joining_lines", "decodificar", encodedWith(longLineFirst), decodedMessage},
        {"decodificar_joining_lines_with_an_emoji", "decodificar",
         encodedWith(emoji + longLineFirst), decodedMessage},
    };
}

INSTANTIATE_TEST_SUITE_P(Lines, ResultBeyondLimits, testing::ValuesIn(beyondLimitsCases()),
                         cipher::test_support::RowName());

// Texts within the limits whose results are too: both commands go through, and Decodificar gives
// the text back with its padding, which may take a line past the longest taken by a few spaces.
struct WithinLimitsCase {
    const char *name;
    QString text;
};
void PrintTo(const WithinLimitsCase &row, std::ostream *out) {
    *out << row.name;
}

class ResultWithinLimits : public Commands, public testing::WithParamInterface<WithinLimitsCase> {};

TEST_P(ResultWithinLimits, GoesThroughBothWays) {
    const QString &text = GetParam().text;
    ASSERT_LE(longestLine(text), kLongestLine);
    text1->setExactText(text);
    run("codificar", {QStringLiteral("362514")});
    EXPECT_EQ(log.messages, QStringList());
    EXPECT_EQ(text1->exactText(), encodedWith(text));
    run("decodificar", {QStringLiteral("362514")});
    EXPECT_EQ(log.messages, QStringList());
    const auto characters = static_cast<int>(text.toStdU32String().size());
    EXPECT_EQ(text1->exactText(), text + QString(6 - characters % 6, u' '));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResultWithinLimits,
    testing::Values(
        // Codificar's longest line: 45,004, three quarters of the text.
        WithinLimitsCase{"two_lines_of_30000",
                         QString(30'000, u'a') + u'\n' + QString(30'000, u'b')},
        WithinLimitsCase{"one_line_of_the_longest_length", QString(kLongestLine, u'x')},
        WithinLimitsCase{"the_longest_line_last",
                         QStringLiteral("ab\r\n") + QString(kLongestLine, u'x')},
        WithinLimitsCase{"the_longest_line_of_six_multiple",
                         QString(kLongestLine - kLongestLine % 6, u'x')}),
    cipher::test_support::RowName());

// Even an empty text is padded to one whole block. Six equal characters look the same in any
// order, so both lists and the text agree although the key reverses the block.
TEST_F(Commands, CodificarOnAnEmptyTextLeavesSixSpaces) {
    run("codificar", {QStringLiteral("654321")});
    EXPECT_EQ(text1->exactText(), QStringLiteral("      "));
    EXPECT_EQ(items(list1), QStringList{"      "});
    EXPECT_EQ(items(list2), QStringList{"      "});
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(Commands, CodificarShowsTheBlocksAndTheCiphertext) {
    text1->setExactText(QStringLiteral("HOLA MUNDO"));
    run("codificar", {QStringLiteral("123456")});
    // The key 123456 leaves each block as it is, so only the rearrangement between blocks shows.
    // The first halves come in order, HOL and UND, then the second halves from the last block
    // back: "O  " and "A M".
    EXPECT_EQ(text1->exactText(), QStringLiteral("HOLUNDO  A M"));
    EXPECT_EQ(items(list1), (QStringList{"HOLA M", "UNDO  "}));
    EXPECT_EQ(items(list2), (QStringList{"HOLA M", "UNDO  "}));
}

// The message mixes line endings, a no-break space, a line separator, joined emoji, a combining
// accent and right-to-left letters, since each of them could be altered on the way through the
// editor or the clipboard.
TEST_F(Commands, CodificarThenDecodificarGiveTheMessageBackWithItsPadding) {
    const QString message =
        QStringLiteral("Línea uno\r\nlínea dos\n\r\t\u00A0\u2028\U0001F469\u200D"
                       "\U0001F4BB e\u0301 \u05E9\u05DC\u05D5\u05DD");
    // Padding is reckoned in code points; the length of the QString would count each emoji twice.
    const int characters = static_cast<int>(message.toStdU32String().size());
    text1->setExactText(message);
    run("codificar", {QStringLiteral("362514")});
    // Kept now because decoding must later find these same permuted blocks in the ciphertext.
    const QStringList permuted = items(list2);
    EXPECT_NE(text1->exactText(), message);

    // The ciphertext goes out to the clipboard and comes back, as a user would carry it.
    text1->selectAll();
    text1->cut();
    EXPECT_EQ(text1->exactText(), QString());
    text1->paste();

    run("decodificar", {QStringLiteral("362514")});
    // The message has 36 characters, so 36 % 6 is 0 and the padding is 6: a message that already
    // fills its blocks gets one more block of spaces. A message of ten characters would get two.
    const int padding = 6 - characters % 6;
    EXPECT_EQ(text1->exactText(), message + QString(padding, QLatin1Char(' ')));
    // Decoding puts in List1 the blocks as it reads them from the ciphertext, still permuted. They
    // equal what encoding left in List2, which decoding does not touch.
    EXPECT_EQ(items(list1), permuted);
    EXPECT_EQ(items(list2), permuted);
}

// Each command gives the cipher's own text and lists, whether it works on the text's UTF-16
// units (a text with no surrogate) or on its code points.
struct CipherCase {
    const char *name;
    QString text;
};
void PrintTo(const CipherCase &row, std::ostream *out) {
    *out << row.name;
}

class CommandsAsTheCipher : public Commands, public testing::WithParamInterface<CipherCase> {
protected:
    static QStringList itemsOf(const cipher::ListaBloques &blocks) {
        QStringList items;
        for (const cipher::Bloque &block : blocks) {
            items << QString::fromStdU32String(block.str());
        }
        return items;
    }
};

TEST_P(CommandsAsTheCipher, CodificarAndDecodificarGiveTheCiphersTextAndLists) {
    const QString &text = GetParam().text;
    const std::u32string key = U"362514";
    text1->setExactText(text);
    run("codificar", {QStringLiteral("362514")});
    const cipher::Codificacion encoded = cipher::codificarTexto(text.toStdU32String(), key);
    EXPECT_EQ(text1->exactText(), QString::fromStdU32String(encoded.texto));
    EXPECT_EQ(items(list1), itemsOf(encoded.bloques));
    EXPECT_EQ(items(list2), itemsOf(encoded.permutados));

    text1->setExactText(text);
    run("decodificar", {QStringLiteral("362514")});
    const cipher::Decodificacion decoded = cipher::decodificarTexto(text.toStdU32String(), key);
    EXPECT_EQ(text1->exactText(), QString::fromStdU32String(decoded.texto));
    EXPECT_EQ(items(list1), itemsOf(decoded.bloques));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommandsAsTheCipher,
    testing::Values(CipherCase{"empty", QString()}, CipherCase{"one_letter", QStringLiteral("a")},
                    CipherCase{"two_letters", QStringLiteral("ab")},
                    CipherCase{"three_letters", QStringLiteral("abc")},
                    CipherCase{"one_block", QStringLiteral("HOLA M")},
                    CipherCase{
                        "breaks_and_accents",
                        QStringLiteral("L\u00ednea uno\r\nl\u00ednea dos\n\r\t\u00A0\u2028fin")},
                    CipherCase{"surrogate_pairs",
                               QStringLiteral("ab\U0001F600cd\U0001F469\u200D\U0001F4BB efgh")},
                    CipherCase{"two_characters_one_a_pair", QStringLiteral("a\U0001F600")}),
    cipher::test_support::RowName());

// The text decoded here has nothing to do with the one encoded before, so a List2 refilled by
// decoding would differ from the saved copy.
TEST_F(Commands, DecodificarLeavesList2Alone) {
    prepareWorkedState();
    const QStringList list2Before = items(list2);
    text1->setExactText(QStringLiteral("otro texto que nunca se codificó"));
    run("decodificar", {QStringLiteral("123456")});
    EXPECT_EQ(items(list2), list2Before);
    // The 32 characters need six blocks, where the encoding before had left three; the new count
    // shows that List1 was refilled.
    EXPECT_EQ(items(list1).size(), 6);
}

TEST_F(Commands, UndoAndRedoACommand) {
    const QString message = QStringLiteral("mensaje\r\ncon\nsaltos\r");
    text1->setExactText(message);
    run("codificar", {QStringLiteral("214365")});
    const QString ciphertext = text1->exactText();
    text1->setFocus();
    // The key is sent to the editor itself, so this checks its own handling of Ctrl+Z and not
    // merely the undo method.
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), message);
    QTest::keyClick(text1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), ciphertext);

    // A second command on top of the redone first one: each undo must take back exactly one whole
    // command, first to the ciphertext and then to the message.
    run("decodificar", {QStringLiteral("214365")});
    text1->undo();
    EXPECT_EQ(text1->exactText(), ciphertext);
    text1->undo();
    EXPECT_EQ(text1->exactText(), message);
}

// The real dialogs, driven from a timer while they run modally.
class RealDialogs : public Form1Test {
protected:
    // Calls handle with the modal dialog once it is up; fails the test if none comes.
    template <class Dialog, class Handler>
    static void whenModal(Handler handle) {
        // A modal dialog blocks the test until it closes, so the work is left to a timer that
        // fires in the dialog's own event loop. The handler is captured by value, as this function
        // has returned by then.
        QTimer::singleShot(0, [handle] {
            QWidget *modal = nullptr;
            // The assignment inside the condition both stores the dialog and ends the wait once it
            // is not null.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()); }));
            // Gives null for a dialog of another kind, for instance a message box where a prompt
            // was expected, and the check below then stops the handler.
            auto *dialog = qobject_cast<Dialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            handle(dialog);
        });
    }

    // Types the key into the prompt's field, which must open empty; null if there is no field.
    static QLineEdit *typeKey(QInputDialog *dialog, const QString &key) {
        auto *field = dialog->findChild<QLineEdit *>();
        // An EXPECT, because an ASSERT returns no value and cannot be used in a function that
        // returns one; hence the test for null below.
        EXPECT_NE(field, nullptr);
        if (field) {
            EXPECT_EQ(field->text(), QString());
            QTest::keyClicks(field, key);
        }
        return field;
    }

    // Without a field the prompt is cancelled, so that the test goes on to fail instead of waiting.
    static void typeAndAccept(QInputDialog *dialog, const QString &key) {
        if (QLineEdit *field = typeKey(dialog, key)) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            dialog->reject();
        }
    }
};

// One whole conversation with the real dialogs: what is typed, how the prompt is closed, which
// message follows, and what the window holds at the end.
struct RealPromptCase {
    const char *name;
    const char *command;
    QString before; // Text1 when the command is chosen
    QString prompt;
    QString typed;
    bool accepted;     // with Return in the field; otherwise the prompt is cancelled
    QString message;   // the critical message that follows the prompt; empty: none
    QString after;     // Text1 afterwards
    QStringList list1; // List1 afterwards
};
void PrintTo(const RealPromptCase &row, std::ostream *out) {
    *out << row.name;
}

class RealKeyPrompt : public RealDialogs, public testing::WithParamInterface<RealPromptCase> {};

TEST_P(RealKeyPrompt, AnswersTheCommand) {
    const RealPromptCase &row = GetParam();
    text1->setExactText(row.before);
    // Must come before the trigger at the end of the test, which does not return until the dialogs
    // have closed. Capturing the row by reference is sound because GoogleTest keeps the parameter
    // for the whole test.
    whenModal<QInputDialog>([&row](QInputDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clave"));
        EXPECT_EQ(dialog->labelText(), row.prompt);
        EXPECT_EQ(dialog->okButtonText(), QStringLiteral("Aceptar"));
        EXPECT_EQ(dialog->cancelButtonText(), QStringLiteral("Cancelar"));
        // The second handler is set while the prompt is still open, since the command goes from
        // the prompt straight to the message. The prompt has to close before events are next
        // processed, or this handler would find the prompt itself and fail its cast.
        if (!row.message.isEmpty()) {
            // The message comes up once the prompt has closed.
            whenModal<QMessageBox>([&row](QMessageBox *box) {
                EXPECT_EQ(box->text(), row.message);
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Ulbera"));
                ASSERT_EQ(box->buttons().size(), 1);
                EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("Aceptar"));
                // Closes the message box; otherwise the command, and the test with it, would stay
                // blocked.
                box->buttons().front()->click();
            });
        }
        if (row.accepted) {
            typeAndAccept(dialog, row.typed);
        } else {
            // The key is typed in full before cancelling, so the row shows that a valid key is
            // dropped when the prompt is cancelled.
            typeKey(dialog, row.typed);
            dialog->reject();
        }
    });
    action(row.command)->trigger();
    EXPECT_EQ(text1->exactText(), row.after);
    EXPECT_EQ(items(list1), row.list1);
}

// The decoded text keeps its two padding spaces, as nothing tells them from spaces of the message.
// The short key counts as accepted because Return does close the prompt; the five characters are
// refused only afterwards.
INSTANTIATE_TEST_SUITE_P(
    Answers, RealKeyPrompt,
    testing::Values(
        RealPromptCase{"codificar_with_a_good_key", "codificar", QStringLiteral("HOLA MUNDO"),
                       kEncodeKeyPrompt, QStringLiteral("123456"), true, QString(),
                       QStringLiteral("HOLUNDO  A M"), QStringList{"HOLA M", "UNDO  "}},
        RealPromptCase{"decodificar_with_a_good_key", "decodificar", QStringLiteral("HOLUNDO  A M"),
                       kDecodeKeyPrompt, QStringLiteral("123456"), true, QString(),
                       QStringLiteral("HOLA MUNDO  "), QStringList{"HOLA M", "UNDO  "}},
        RealPromptCase{"cancelled_changes_nothing", "codificar", QStringLiteral("sin cambios"),
                       kEncodeKeyPrompt, QStringLiteral("123456"), false, QString(),
                       QStringLiteral("sin cambios"), QStringList()},
        RealPromptCase{"short_key_brings_the_critical_message", "codificar",
                       QStringLiteral("sin cambios"), kEncodeKeyPrompt, QStringLiteral("12345"),
                       true, kWrongLengthMessage, QStringLiteral("sin cambios"), QStringList()}),
    cipher::test_support::RowName());

// To the window manager, both dialogs are plain: a title and a close button, nothing to
// minimise or maximise; the prompt keeps one size, wide enough for its text on a few lines.
TEST_F(RealDialogs, PlainDialogsAndAPromptOfFixedSize) {
    const auto expectPlain = [](QWidget *dialog) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        // The mask separates the window type from the hints stored in the same flags; comparing
        // the flags as a whole would fail on any hint.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(dialog->isModal());
    };
    text1->setExactText(QStringLiteral("sin cambios"));
    whenModal<QInputDialog>([expectPlain](QInputDialog *dialog) {
        // Set first, for the message that the short key typed at the end of this handler brings
        // up.
        whenModal<QMessageBox>([expectPlain](QMessageBox *box) {
            expectPlain(box);
            box->buttons().front()->click();
        });
        expectPlain(dialog);
        // Equal smallest and largest sizes are what keep the user from resizing the prompt.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        // The prompt is one sentence of about 150 characters: at most four lines of it.
        QLabel *label = nullptr;
        // The label is found by its text, so other labels in the dialog do not matter.
        for (QLabel *candidate : dialog->findChildren<QLabel *>()) {
            if (candidate->text() == kEncodeKeyPrompt) {
                label = candidate;
            }
        }
        ASSERT_NE(label, nullptr);
        const int lineHeight = label->fontMetrics().lineSpacing();
        EXPECT_LE(label->height(), 4 * lineHeight) << "label " << label->width() << " wide";
        // The lower bound guards against a label squeezed to nothing, which would satisfy the
        // upper one.
        EXPECT_GE(label->height(), lineHeight);
        typeAndAccept(dialog, QStringLiteral("12345"));
    });
    action("codificar")->trigger();
    EXPECT_EQ(text1->exactText(), QStringLiteral("sin cambios"));
}

} // namespace
