// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_fixture.h"

#include <QApplication>
#include <QTimer>

#include <ostream>

namespace {

// Switches the window between the work view and the help view by triggering the same actions a
// user would choose, then checks what each switch leaves behind. The parameterised test starts in
// either view, chooses one item and compares the controls, the text area and both lists with what
// the target view needs. The later tests follow things that outlive a switch: the message that
// undo brings back, the description a screen reader gets from the logo, and the way Cerrar ends
// the event loop. Texts are compared exactly, line breaks included, against this constant or an
// empty string.
const QString kHelpText = QStringLiteral(
    "\r\n\r\n\r\n\r\n\r\n"
    "Zarvento, un proyecto para todos..."
    "\r\n\r\n"
    "Este sencillo programa de encriptación ha sido creado como ejemplo para ilustrar un artículo "
    "publicado en el proyecto Zarvento."
    "\r\n\r\n\r\n"
    "Programador: Kestru"
    "\r\n"
    "Fecha: 28/10/2007"
    "\r\n"
    "Correo: kestru@zarvento.example");

enum class View { Work, Help };

struct TransitionCase {
    const char *name;
    View from;
    const char *item; // the Ayuda item chosen
    View to;
};
void PrintTo(const TransitionCase &row, std::ostream *out) {
    *out << row.name;
}

// Each row gives a starting view, one action and the view expected after it, so choosing the item
// of the view already showing is tested like a real change.
class HelpView : public Form1Test, public testing::WithParamInterface<TransitionCase> {
protected:
    // Qt reports isVisible() as true only when the ancestors are shown too, so the logo's check
    // holds only with the window itself on show.
    void expectView(View view, const QString &text) {
        const bool help = view == View::Help;
        EXPECT_EQ(picture1->isVisible(), help);
        EXPECT_EQ(text1->isEnabled(), !help);
        EXPECT_EQ(action("codificar")->isEnabled(), !help);
        EXPECT_EQ(action("decodificar")->isEnabled(), !help);
        for (const char *always : {"visible", "invisible", "cerrar"}) {
            EXPECT_TRUE(action(always)->isEnabled()) << always;
        }
        EXPECT_EQ(text1->exactText(), text);
        // Either document shows in the area's own font.
        EXPECT_EQ(text1->document()->defaultFont().family(), QStringLiteral("Courier New"));
        // 9.75 points are 13 pixels at 96 DPI (9.75 * 96 / 72), hence the fractional size.
        EXPECT_DOUBLE_EQ(text1->document()->defaultFont().pointSizeF(), 9.75);
    }
};

TEST_P(HelpView, Transition) {
    // Lists filled by an earlier encoding, and a message the user is writing.
    text1->setExactText(QStringLiteral("primer mensaje"));
    // The 14 characters of "primer mensaje" make two blocks of six and a third of "je" with four
    // spaces. The second list holds the same blocks with the first character moved to the end.
    const QStringList list1Before{"primer", " mensa", "je    "};
    const QStringList list2Before{"rimerp", "mensa ", "e    j"};
    // Fills the model directly, so no command runs before the one under test. The cast is
    // unchecked: each list's model must be a BlockListModel itself, not a proxy around one.
    const auto fill = [](QListView *list, const QStringList &texts) {
        cipher::ListaBloques blocks;
        for (const QString &text : texts) {
            blocks.emplace_back(text.toStdU32String());
        }
        static_cast<BlockListModel *>(list->model())->setBlocks(blocks);
    };
    fill(list1, list1Before);
    fill(list2, list2Before);
    if (GetParam().from == View::Help) {
        action("visible")->trigger();
    } else {
        text1->setExactText(QStringLiteral("mensaje del usuario\r\n"));
    }

    action(GetParam().item)->trigger();

    // Reaching the work view leaves the area empty even when it was already showing; the earlier
    // message is not put back by itself.
    expectView(GetParam().to, GetParam().to == View::Help ? kHelpText : QString());
    EXPECT_EQ(items(list1), list1Before);
    EXPECT_EQ(items(list2), list2Before);
    if (GetParam().to == View::Help) {
        EXPECT_EQ(picture1->pos(), QPoint(2, 1));
        EXPECT_EQ(picture1->parentWidget(), text1->parentWidget());
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, HelpView,
    testing::Values(TransitionCase{"work_to_help", View::Work, "visible", View::Help},
                    TransitionCase{"help_to_help_only_once", View::Help, "visible", View::Help},
                    TransitionCase{"help_to_work", View::Help, "invisible", View::Work},
                    TransitionCase{"work_to_work_empties_the_area", View::Work, "invisible",
                                   View::Work}),
    cipher::test_support::RowName());

using HelpAndClose = Form1Test;

// The message mixes CR LF with lone LF, so undo must restore which break each line had. One Ctrl+Z
// has to bring back everything, the typed "!" included: the help text must not appear as a step of
// its own.
TEST_F(HelpAndClose, TheMessageComesBackWithUndoAfterTheHelpView) {
    const QString message = QStringLiteral("lo que escribí\r\ncon\nsaltos");
    text1->setExactText(message);
    text1->setFocus();
    text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(text1, QStringLiteral("!"));
    action("visible")->trigger();
    action("invisible")->trigger();
    ASSERT_EQ(text1->exactText(), QString());
    text1->setFocus();
    QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text1->exactText(), message + QStringLiteral("!"));
}

// The help view gives the focus to the logo, and the help text lies in the disabled text area,
// which no key reaches: a screen reader must hear the text where the focus is.
TEST_F(HelpAndClose, TheLogoCarriesTheHelpTextWhileTheHelpViewShows) {
    const QString logoAlone = picture1->accessibleDescription();
    action("visible")->trigger();
    const QString described = picture1->accessibleDescription();
    // Splitting at CR LF and dropping empty parts leaves five lines, each sought separately, so
    // the description is free to join them in its own way.
    for (const QString &line : kHelpText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(described.contains(line)) << line.toStdString();
    }
    action("invisible")->trigger();
    EXPECT_EQ(picture1->accessibleDescription(), logoAlone);
}

TEST_F(HelpAndClose, OcultarAyudaInTheWorkViewIsUndoneToo) {
    text1->setExactText(QStringLiteral("borrador"));
    action("invisible")->trigger();
    ASSERT_EQ(text1->exactText(), QString());
    text1->undo();
    EXPECT_EQ(text1->exactText(), QStringLiteral("borrador"));
}

TEST_F(HelpAndClose, CerrarEndsTheEventLoopWithoutClosingTheWindow) {
    int closes = 0;
    // Counts Close events and returns false so that the window still handles them. The count tells
    // a plain exit() from quit(), which in Qt 6 first tries to close the windows.
    struct CloseCounter : QObject {
        int &n;
        explicit CloseCounter(int &count)
            : n(count) {}
        bool eventFilter(QObject *, QEvent *e) override {
            n += e->type() == QEvent::Close;
            return false;
        }
    } counter(closes);
    window.installEventFilter(&counter);
    // Waits for the loop to run: an exit requested before exec() would have no effect on it.
    QTimer::singleShot(0, [this] { action("cerrar")->trigger(); });
    // Should Cerrar fail to end the loop, this ends it with another code.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(closes, 0);
    // The counter dies with this body while the fixture's window lives on.
    window.removeEventFilter(&counter);
}

} // namespace
