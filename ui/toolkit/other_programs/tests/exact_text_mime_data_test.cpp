// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own mime data (exact_text_mime_data.h), and the text it offers (offered_text.h).
#include "hex_text.h"
#include "other_programs/exact_text_mime_data.h"
#include "other_programs/offered_text.h"

#include <QMimeData>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The program's own copy and drag: every UTF-16 code unit for the program itself, the exact UTF-8
// for the others, both text forms listed.
TEST(ExactTextMimeData, GivesTheTextExactlyInBothForms) {
    const QString text = units(u"\uFEFFab\u0000\r") + QChar(0xD800);
    const std::unique_ptr<QMimeData> mime(exactTextMimeData(text));
    EXPECT_EQ(hex(mime->text()), hex(text));
    EXPECT_EQ(hex(takeOfferedText(*mime).text), hex(text));
    EXPECT_TRUE(offersText(*mime));
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
    EXPECT_EQ(mime->data(QStringLiteral("text/plain;charset=utf-8")), text.toUtf8());
    const QString utf8Only = units(u"\uFEFFab\u0000");
    const std::unique_ptr<QMimeData> other(exactTextMimeData(utf8Only));
    EXPECT_EQ(other->data(QStringLiteral("text/plain;charset=utf-8")), QByteArray("\xEF\xBB\xBF"
                                                                                  "ab\0",
                                                                                  6));
}

} // namespace
