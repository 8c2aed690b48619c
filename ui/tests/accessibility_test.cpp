// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_fixture.h"
#include "toolkit_test_support/scripted_dialogs.h"

#include <QAccessible>
#include <QMenuBar>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Checks what assistive technology and the keyboard can reach in the window. Accessibility takes
// one row per control and compares what its accessible interface reports with that row.
// HiddenLists encodes a message so that the block lists have content, then walks the accessible
// tree in the work view and again in the help view, expecting to find the text area there but
// neither the lists nor their blocks. The last test opens and closes each menu from the keyboard.
struct AccessibleCase {
    const char *name;
    const char *control;
    QString accessibleName;
    QAccessible::Role role;
};
// GoogleTest finds this overload through the row's type and names the row by it when a case fails,
// instead of dumping its bytes.
void PrintTo(const AccessibleCase &row, std::ostream *out) {
    *out << row.name;
}

class Accessibility : public Form1Test, public testing::WithParamInterface<AccessibleCase> {};

TEST_P(Accessibility, EachControlSaysWhatItIs) {
    auto *control = window.findChild<QWidget *>(QString::fromLatin1(GetParam().control));
    ASSERT_NE(control, nullptr);
    // Qt builds the interface on request and keeps it, so the test must not delete it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), GetParam().accessibleName);
    // Only the presence of a description is required; its wording can change without touching the
    // rows.
    EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(iface->role(), GetParam().role);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Accessibility,
    testing::Values(AccessibleCase{"text_area", "Text1", "Mensaje", QAccessible::EditableText},
                    AccessibleCase{"blocks", "List1", "Bloques del texto", QAccessible::List},
                    AccessibleCase{"reordered_blocks", "List2", "Bloques reordenados",
                                   QAccessible::List},
                    AccessibleCase{"logo", "Picture1", "Logotipo de Ulbera", QAccessible::Graphic}),
    cipher::test_support::RowName());

// The block lists lie beneath the text area, where no sighted user sees them: neither a screen
// reader nor the keyboard reaches them either, with blocks in them, in either view.
class HiddenLists : public Form1Test {
protected:
    HiddenLists()
        : Form1Test(std::make_unique<ScriptedDialogs>(log)) {}

    // The key is queued before the command is triggered, because the command asks for it before
    // trigger returns.
    void encode(const QString &message) {
        text1->setExactText(message);
        log.answers = {QStringLiteral("123456")};
        action("codificar")->trigger();
    }

    // The names of every accessible object a screen reader can reach from the window, shown or
    // not, but for the menu bar's menus.
    QStringList shownToAssistiveTechnology() {
        QStringList names;
        // The lambda calls itself for the children, so it needs a named std::function captured by
        // reference; an auto variable could not be used inside its own initialiser.
        const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *iface) {
            // Returning here leaves out the whole subtree of a popup menu, not just its own name.
            // A null child ends that branch too.
            if (!iface || iface->role() == QAccessible::PopupMenu) {
                return;
            }
            names << iface->text(QAccessible::Name);
            for (int i = 0; i < iface->childCount(); ++i) {
                walk(iface->child(i));
            }
        };
        walk(QAccessible::queryAccessibleInterface(&window));
        return names;
    }

    DialogLog log;
};

TEST_F(HiddenLists, AreNeitherShownToAssistiveTechnologyNorFocusable) {
    encode(QStringLiteral("Hola mundo"));
    // Ten characters are padded to twelve and make two blocks. Without this check the search for
    // block texts below could pass merely because the lists were empty.
    ASSERT_EQ(items(list1), (QStringList{"Hola m", "undo  "}));
    for (const char *view : {"work view", "help view"}) {
        // The order of the views matters: the first pass sees the window as encoding left it, and
        // the second switches to the help view before looking.
        if (std::string_view(view) == "help view") {
            action("visible")->trigger();
        }
        for (QListView *list : {list1, list2}) {
            const std::string where = list->objectName().toStdString() + " in the " + view;
            EXPECT_FALSE(list->isVisible()) << where;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(iface, nullptr);
            EXPECT_TRUE(iface->state().invisible) << where;
            EXPECT_FALSE(iface->state().focusable) << where;
        }
        const QStringList shown = shownToAssistiveTechnology();
        // Proves that the walk really reached the controls; a walk that returned nothing would
        // satisfy every check for absence below.
        ASSERT_TRUE(shown.contains(QStringLiteral("Mensaje"))) << shown.join('|').toStdString();
        for (const char *hidden :
             {"Bloques del texto", "Bloques reordenados", "Hola m", "undo  "}) {
            EXPECT_FALSE(shown.contains(QString::fromUtf8(hidden))) << hidden << " in the " << view;
        }
    }
}

using Keyboard = Form1Test;

TEST_F(Keyboard, AltAndTheLetterOpenEachMenu) {
    for (const auto &[key, menu] :
         {std::pair{Qt::Key_A, "archivo"}, std::pair{Qt::Key_Y, "ayuda"}}) {
        QTest::keyClick(&window, key, Qt::AltModifier);
        auto *opened = window.findChild<QMenu *>(QString::fromLatin1(menu));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened->isVisible(); })) << menu;
        // The menu gets Escape first and the menu bar after it, so that neither still holds the
        // keyboard when the next pass presses its own letter.
        QTest::keyClick(opened, Qt::Key_Escape);
        QTest::keyClick(window.menuBar(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened->isVisible(); })) << menu;
    }
}

} // namespace
