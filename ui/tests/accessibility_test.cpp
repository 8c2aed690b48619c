// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_fixture.h"

#include <QAccessible>
#include <QMenuBar>

#include <ostream>

namespace {

struct AccessibleCase {
    const char *name;
    const char *control;
    QString accessibleName;
    QAccessible::Role role;
};
void PrintTo(const AccessibleCase &row, std::ostream *out) {
    *out << row.name;
}

class Accessibility : public Form1Test, public testing::WithParamInterface<AccessibleCase> {};

TEST_P(Accessibility, EachControlSaysWhatItIs) {
    auto *control = window.findChild<QWidget *>(QString::fromLatin1(GetParam().control));
    ASSERT_NE(control, nullptr);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), GetParam().accessibleName);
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

using Keyboard = Form1Test;

TEST_F(Keyboard, AltAndTheLetterOpenEachMenu) {
    for (const auto &[key, menu] :
         {std::pair{Qt::Key_A, "archivo"}, std::pair{Qt::Key_Y, "ayuda"}}) {
        QTest::keyClick(&window, key, Qt::AltModifier);
        auto *opened = window.findChild<QMenu *>(QString::fromLatin1(menu));
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened->isVisible(); })) << menu;
        QTest::keyClick(opened, Qt::Key_Escape);
        QTest::keyClick(window.menuBar(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened->isVisible(); })) << menu;
    }
}

} // namespace
