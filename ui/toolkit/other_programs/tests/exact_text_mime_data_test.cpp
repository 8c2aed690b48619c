// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own mime data (exact_text_mime_data.h), and the text it and other sources offer
// (offered_text.h).
#include "cipher_test_support/printers.h"
#include "hex_text.h"
#include "other_programs/exact_text_mime_data.h"
#include "other_programs/offered_text.h"

#include <QMap>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>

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

// Another source's data as the toolkit gives it: the formats it lists, and the bytes it gives
// for each name asked, listed or not (a name it has no bytes for gives none).
class ListedMimeData final : public QMimeData {
public:
    ListedMimeData(QStringList listed, QMap<QString, QByteArray> bytes)
        : listed_(std::move(listed))
        , bytes_(std::move(bytes)) {}

    QStringList formats() const override { return listed_; }
    bool hasFormat(const QString &mimeType) const override { return listed_.contains(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override {
        const auto found = bytes_.constFind(mimeType);
        if (found == bytes_.cend()) {
            return QVariant();
        }
        if (type.id() == QMetaType::QString) {
            return QString::fromUtf8(*found);
        }
        return *found;
    }

private:
    QStringList listed_;
    QMap<QString, QByteArray> bytes_;
};

struct OtherSourceCase {
    const char *name;
    QStringList listed;
    QMap<QString, QByteArray> bytes;
    QString text;
};
void PrintTo(const OtherSourceCase &row, std::ostream *out) {
    *out << row.name;
}

const QString kUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kPlain = QStringLiteral("text/plain");
// A text a plain decoding changes: a leading U+FEFF, taken for a byte-order mark, and a U+0000.
const QByteArray kExactBytes("\xEF\xBB\xBF"
                             "ab\0c",
                             7);

class OtherSource : public testing::TestWithParam<OtherSourceCase> {};

TEST_P(OtherSource, GivesItsUtf8FormExactlyOrElseItsText) {
    const ListedMimeData source(GetParam().listed, GetParam().bytes);
    EXPECT_TRUE(offersText(source));
    const OfferedText offered = takeOfferedText(source);
    EXPECT_FALSE(offered.refusal.has_value());
    EXPECT_EQ(hex(offered.text), hex(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, OtherSource,
    testing::Values(OtherSourceCase{"Utf8FormListed",
                                    {kPlain, kUtf8},
                                    {{kPlain, kExactBytes}, {kUtf8, kExactBytes}},
                                    units(u"\uFEFFab\u0000c")},
                    // Qt 6.8's Wayland data for wl-copy's offer (text/plain;charset=utf-8 among
                    // others): the UTF-8 form is not listed, and is given when asked for.
                    OtherSourceCase{"Utf8FormGivenButNotListed",
                                    {kPlain, QStringLiteral("TEXT"), QStringLiteral("STRING"),
                                     QStringLiteral("UTF8_STRING")},
                                    {{kPlain, kExactBytes}, {kUtf8, kExactBytes}},
                                    units(u"\uFEFFab\u0000c")},
                    OtherSourceCase{
                        "OnlyPlainText", {kPlain}, {{kPlain, QByteArray("abc")}}, units(u"abc")}),
    cipher::test_support::RowName());

} // namespace
