// SPDX-License-Identifier: GPL-3.0-or-later
// The key prompt's field takes at most 256 bytes from another program, as the README says, to the
// byte: a text of 256 bytes is pasted whole, one of 257 is refused as too long for the field. The
// other program is xclip, on the X clipboard; key_field_paste_test.sh runs this in a real X server,
// where the field reads another program's text itself. A pasted key shows as a typed one does.
#include "application/dialogs.h"
#include "prompt_script.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Offers text on the X clipboard from another program, xclip, for as long as it lives.
class OtherProgramsClipboard {
public:
    explicit OtherProgramsClipboard(const QByteArray &text) {
        xclip_.start(QStringLiteral("xclip"),
                     {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                      QStringLiteral("clipboard"), QStringLiteral("-t"),
                      QStringLiteral("UTF8_STRING"), QStringLiteral("-i")});
        xclip_.write(text);
        xclip_.closeWriteChannel();
        offered_ = QTest::qWaitFor(
            [&] {
                return QGuiApplication::clipboard()->text(QClipboard::Clipboard) ==
                       QString::fromUtf8(text);
            },
            10000);
    }
    ~OtherProgramsClipboard() {
        xclip_.kill();
        xclip_.waitForFinished();
    }
    OtherProgramsClipboard(const OtherProgramsClipboard &) = delete;
    OtherProgramsClipboard &operator=(const OtherProgramsClipboard &) = delete;

    bool offered() const { return offered_; }

private:
    QProcess xclip_;
    bool offered_ = false;
};

struct SizeCase {
    const char *name;
    qsizetype bytes;
    bool taken;
};
void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

class KeyFieldPaste : public testing::TestWithParam<SizeCase> {};

TEST_P(KeyFieldPaste, TakesAKeysSizeToTheByte) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QByteArray text(GetParam().bytes, '6');
    const OtherProgramsClipboard clipboard(text);
    ASSERT_TRUE(clipboard.offered()) << "xclip did not take the clipboard";

    std::optional<TextRefusal> refused;
    QtDialogs dialogs([&](TextRefusal reason) {
        refused = reason;
        return QStringLiteral("refused");
    });
    // The message that says why comes up over the prompt; it is dismissed as it shows.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->accept();
        }
    });
    dismiss.start(20);
    QString inField;
    askWhile(dialogs, [&](QLineEdit &field) {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return field.text().size() == text.size() || refused.has_value(); }, 10000))
            << "the paste neither came nor was refused";
        inField = field.text();
    });
    if (GetParam().taken) {
        EXPECT_EQ(inField, QString::fromUtf8(text));
        EXPECT_FALSE(refused.has_value());
    } else {
        EXPECT_EQ(inField, QString());
        EXPECT_EQ(refused, TextRefusal::TooLongForField);
    }
}

struct ShownCase {
    const char *name;
    // Typed into the field first, and then hidden (the field loses the focus) or not.
    const char *typed;
    bool hidden;
    QByteArray pasted;
    QString text;
    // What the field shows: every character as it is, but a control character as a space.
    QString shown;
};
void PrintTo(const ShownCase &row, std::ostream *out) {
    *out << row.name;
}

class PastedKey : public testing::TestWithParam<ShownCase> {};

// The field shows a key pasted into it as it shows a typed one, not the mask: a newline copied with
// the key can be seen before the prompt says the key is too long. Pasted where the field hid what
// it held, it starts afresh, as typing does.
TEST_P(PastedKey, ShowsAsATypedOneDoes) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const ShownCase &row = GetParam();
    const OtherProgramsClipboard clipboard(row.pasted);
    ASSERT_TRUE(clipboard.offered()) << "xclip did not take the clipboard";
    QtDialogs dialogs([](TextRefusal) { return QStringLiteral("refused"); });
    QString text;
    QString shown;
    askWhile(dialogs, [&](QLineEdit &field) {
        field.setFocus();
        QTest::keyClicks(&field, QString::fromLatin1(row.typed));
        if (row.hidden) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(&field, &out);
            ASSERT_NE(field.displayText(), field.text()) << "the field did not hide the key";
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(&field, &in);
        }
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == row.text; }, 10000))
            << "the field holds '" << field.text().toStdString() << "'";
        text = field.text();
        shown = field.displayText();
    });
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PastedKey,
    testing::Values(ShownCase{"IntoAnEmptyField", "", false, "362514", QStringLiteral("362514"),
                              QStringLiteral("362514")},
                    ShownCase{"AfterTypedDigits", "36", false, "2514", QStringLiteral("362514"),
                              QStringLiteral("362514")},
                    ShownCase{"WhereTheFieldHidTheKey", "12", true, "362514",
                              QStringLiteral("362514"), QStringLiteral("362514")},
                    ShownCase{"WithTheNewlineCopiedAlong", "", false, "362514\n",
                              QStringLiteral("362514\n"), QStringLiteral("362514 ")}),
    [](const testing::TestParamInfo<ShownCase> &row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(Sizes, KeyFieldPaste,
                         testing::Values(SizeCase{"TwoHundredFiftySixBytes", 256, true},
                                         SizeCase{"TwoHundredFiftySevenBytes", 257, false}),
                         [](const testing::TestParamInfo<SizeCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
