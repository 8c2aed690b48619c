// SPDX-License-Identifier: GPL-3.0-or-later
// The documents a text area shows, through a plain view: every change of the shown document
// tells the hook, and the shown history is kept as a document only once no text is on its way.
#include "area_documents.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

class AreaDocumentsTest : public testing::Test {
protected:
    AreaDocuments::Hooks hooks() {
        return {[this] { ++shownReplaced; }, [this] { return textOnItsWay; }};
    }

    // Types text at the end of the shown document, as one undoable edit.
    void typeAtEnd(const QString &text) {
        QTextCursor cursor = view.textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    QPlainTextEdit view;
    int shownReplaced = 0;
    bool textOnItsWay = false;
};

TEST_F(AreaDocumentsTest, EveryChangeOfTheShownDocumentTellsTheHook) {
    AreaDocuments documents(view, hooks());
    EXPECT_EQ(shownReplaced, 1);
    documents.fillOwn(QStringLiteral("a"));
    EXPECT_EQ(shownReplaced, 1) << "filling the shown document in place changes no document";
    documents.replaceOwn(QStringLiteral("b"));
    EXPECT_EQ(shownReplaced, 2);
    documents.showAside(QStringLiteral("ayuda"));
    documents.showAside(QStringLiteral("otra ayuda"));
    EXPECT_EQ(shownReplaced, 3) << "an aside text shown again in place changes no document";
    documents.showOwnText();
    EXPECT_EQ(shownReplaced, 4);
    documents.undo();
    EXPECT_EQ(shownReplaced, 5);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a"));
}

TEST_F(AreaDocumentsTest, TheViewKeepsADocumentOfItsOwnOnceTheyGo) {
    QPointer<QTextDocument> shown;
    {
        AreaDocuments documents(view, hooks());
        documents.fillOwn(QStringLiteral("texto"));
        shown = view.document();
    }
    EXPECT_TRUE(shown.isNull());
    ASSERT_NE(view.document(), nullptr);
    view.setPlainText(QStringLiteral("otro"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("otro"));
}

TEST_F(AreaDocumentsTest, TheShownHistoryIsKeptOnlyOnceNoTextIsOnItsWay) {
    AreaDocuments documents(view, hooks());
    documents.setHistoryLimits({16, 4096});
    textOnItsWay = true;
    for (int i = 0; i < 20; ++i) {
        typeAtEnd(QStringLiteral("línea\n"));
    }
    QApplication::processEvents();
    EXPECT_EQ(documents.history().keptDocuments(), 0);

    textOnItsWay = false;
    const QString text = view.toPlainText();
    typeAtEnd(QStringLiteral("x"));
    QApplication::processEvents();
    EXPECT_EQ(documents.history().keptDocuments(), 1);
    EXPECT_EQ(view.toPlainText(), text + QStringLiteral("x"));
    EXPECT_EQ(shownReplaced, 2);
    documents.undo();
    EXPECT_EQ(view.toPlainText(), text);
}

} // namespace
