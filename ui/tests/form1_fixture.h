// SPDX-License-Identifier: GPL-3.0-or-later
// A shown Form1 with its controls found by name, as the user sees them.
#pragma once

#include "block_list_model.h"
#include "cipher_test_support/printers.h"
#include "qt_printers.h"
#include "text_area/exact_text_edit.h"
#include "ui/form1.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

// Shows a Form1 before the test body runs and finds its controls by object name, so tests act on
// the real widgets. A derived fixture can pass its own Dialogs, which are moved into the window.
// The control pointers belong to the window and are valid only while it lives.
class Form1Test : public testing::Test {
protected:
    explicit Form1Test(std::unique_ptr<Dialogs> dialogs = nullptr)
        : window(std::move(dialogs)) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        text1 = window.findChild<ExactTextEdit *>(QStringLiteral("Text1"));
        list1 = window.findChild<QListView *>(QStringLiteral("List1"));
        list2 = window.findChild<QListView *>(QStringLiteral("List2"));
        picture1 = window.findChild<QLabel *>(QStringLiteral("Picture1"));
        // A constructor cannot use the ASSERT macros, which return, so a missing control is
        // recorded as a failure and the test body still runs.
        EXPECT_TRUE(text1 && list1 && list2 && picture1);
    }

    QAction *action(const char *name) const {
        auto *found = window.findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The blocks a list shows, each exactly.
    static QStringList items(const QListView *list) {
        QStringList result;
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            result << model->index(row, 0).data(BlockListModel::ExactTextRole).toString();
        }
        return result;
    }

    Form1 window;
    ExactTextEdit *text1 = nullptr;
    QListView *list1 = nullptr;
    QListView *list2 = nullptr;
    QLabel *picture1 = nullptr;
};
