// SPDX-License-Identifier: GPL-3.0-or-later
// The key prompt's field takes at most 256 bytes from another program, as the README says, to the
// byte: a text of 256 bytes is pasted whole, one of 257 is refused as too long for the field. The
// other program is xclip, on the X clipboard; key_field_paste_test.sh runs this in a real X server,
// where the field reads another program's text itself.
#include "application/dialogs.h"
#include "prompt_script.h"

#include <QClipboard>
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

INSTANTIATE_TEST_SUITE_P(Sizes, KeyFieldPaste,
                         testing::Values(SizeCase{"TwoHundredFiftySixBytes", 256, true},
                                         SizeCase{"TwoHundredFiftySevenBytes", 257, false}),
                         [](const testing::TestParamInfo<SizeCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
