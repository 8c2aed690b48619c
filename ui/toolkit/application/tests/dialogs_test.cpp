// SPDX-License-Identifier: GPL-3.0-or-later
// QtDialogs: what the key prompt's field tells an input method. An input method (an on-screen
// keyboard, a predictive one, a compose helper) learns from the hints whether it may remember and
// suggest what is typed, and reads the text around the cursor for its suggestions: the key must
// reach it as sensitive data and never as surrounding text, while typing through it still works.
#include "application/dialogs.h"
#include "prompt_script.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// What the platform's input method asks the focused field, as Qt's input contexts ask it.
QVariant query(QLineEdit &field, Qt::InputMethodQuery what) {
    QInputMethodQueryEvent event(what);
    QCoreApplication::sendEvent(&field, &event);
    return event.value(what);
}

TEST(KeyPrompt, TellsTheInputMethodTheKeyIsSensitiveAndNotToBePredicted) {
    askWhile([](QLineEdit &field) {
        QTest::keyClicks(&field, QStringLiteral("362514"));
        const auto hints = Qt::InputMethodHints(query(field, Qt::ImHints).toInt());
        EXPECT_TRUE(hints.testFlag(Qt::ImhSensitiveData)) << hints;
        EXPECT_TRUE(hints.testFlag(Qt::ImhNoPredictiveText)) << hints;
        EXPECT_TRUE(hints.testFlag(Qt::ImhNoAutoUppercase)) << hints;
    });
}

TEST(KeyPrompt, GivesTheInputMethodNoneOfTheKey) {
    askWhile([](QLineEdit &field) {
        QTest::keyClicks(&field, QStringLiteral("362514"));
        for (int selected : {0, 6, 3}) {
            // Nothing selected, the whole key selected, its back half selected.
            field.setSelection(6 - selected, selected);
            SCOPED_TRACE(testing::Message() << selected << " characters selected");
            EXPECT_EQ(query(field, Qt::ImSurroundingText).toString(), QString());
            EXPECT_EQ(query(field, Qt::ImCurrentSelection).toString(), QString());
            EXPECT_EQ(query(field, Qt::ImTextBeforeCursor).toString(), QString());
            EXPECT_EQ(query(field, Qt::ImTextAfterCursor).toString(), QString());
            // Positions within the empty surrounding text, so that none points into the key.
            EXPECT_EQ(query(field, Qt::ImCursorPosition).toInt(), 0);
            EXPECT_EQ(query(field, Qt::ImAnchorPosition).toInt(), 0);
        }
        EXPECT_TRUE(query(field, Qt::ImEnabled).toBool());
    });
}

TEST(KeyPrompt, TakesWhatTheInputMethodTypes) {
    const QString answer = askWhile([](QLineEdit &field) {
        QTest::keyClicks(&field, QStringLiteral("3625"));
        QInputMethodEvent composing(QStringLiteral("1"), {});
        QCoreApplication::sendEvent(&field, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("14"));
        QCoreApplication::sendEvent(&field, &committed);
    });
    EXPECT_EQ(answer, QStringLiteral("362514"));
}

// A key this program holds on its clipboard (copied from the text area) shows, pasted, as a typed
// one does, not masked at once as Qt's own paste would.
TEST(KeyPrompt, ShowsAKeyPastedFromThisProgramAsATypedOne) {
    QGuiApplication::clipboard()->setText(QStringLiteral("362514"));
    QString shown;
    const QString answer = askWhile([&](QLineEdit &field) {
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        shown = field.displayText();
    });
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(answer, QStringLiteral("362514"));
    EXPECT_EQ(shown, QStringLiteral("362514"));
}

// A screen reader reads the field's text as the field shows it: the key while it is typed, as a
// sighted user sees it, and the mask once the field has lost the focus and hides it.
TEST(KeyPrompt, ReadsToAScreenReaderAsItShows) {
    askWhile([](QLineEdit &field) {
        field.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(field.window()));
        field.setFocus();
        QTest::keyClicks(&field, QStringLiteral("362514"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface *text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::EditableText);
        // A field that shows what is typed is no password field to a screen reader.
        EXPECT_FALSE(iface->state().passwordEdit);
        EXPECT_EQ(field.displayText(), QStringLiteral("362514"));
        EXPECT_EQ(text->characterCount(), 6);
        EXPECT_EQ(text->text(0, 6), QStringLiteral("362514"));
        EXPECT_EQ(text->text(2, 4), QStringLiteral("25"));
        EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("362514"));
        EXPECT_EQ(text->cursorPosition(), 6);
        // The prompt's sentence names the field.
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Escriba la clave"));

        field.clearFocus();
        ASSERT_NE(field.displayText(), QStringLiteral("362514")) << "the field still shows the key";
        EXPECT_EQ(text->text(0, text->characterCount()), field.displayText());
        EXPECT_EQ(iface->text(QAccessible::Value), field.displayText());
    });
}

} // namespace
