// SPDX-License-Identifier: GPL-3.0-or-later
// Texts on their way from other X programs: how many may be on their way at once, and what
// becomes of each. Under the offscreen platform there is no X display, so every read ends at once,
// on its thread, with the text refused as Broken, and its outcome comes through the event loop:
// until the loop runs, every read started is on its way.
#include "cipher_test_support/printers.h"
#include "other_programs/pending_texts.h"
#include "selection_reads.h"

#include <QObject>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using Outcomes = std::vector<std::optional<TextRefusal>>;

// Runs the event loop until outcomes holds count of them, or a few seconds have passed.
bool arrive(const Outcomes &outcomes, std::size_t count) {
    return QTest::qWaitFor([&] { return outcomes.size() >= count; }, 10000);
}

struct MostCase {
    const char *name;
    int most;
};
void PrintTo(const MostCase &row, std::ostream *out) {
    *out << row.name;
}

class MostReads : public testing::TestWithParam<MostCase> {};

// As many reads as the most are on their way together; one more is refused at once, and once one
// has arrived, another may start.
TEST_P(MostReads, OneMoreThanTheMostIsRefusedAtOnce) {
    QObject context;
    SelectionReads reads(GetParam().most, 256, &context);
    Outcomes outcomes;
    const auto record = [&](const OfferedText &offered) { outcomes.push_back(offered.refusal); };
    for (int i = 0; i < GetParam().most; ++i) {
        reads.start(X11Selection::Clipboard, 0, record);
    }
    EXPECT_TRUE(outcomes.empty()) << "a read within the most was refused at once";
    reads.start(X11Selection::Clipboard, 0, record);
    ASSERT_EQ(outcomes, Outcomes{TextRefusal::TooMany});
    ASSERT_TRUE(arrive(outcomes, std::size_t(GetParam().most) + 1));
    EXPECT_TRUE(reads.isEmpty());
    reads.start(X11Selection::Primary, 0, record);
    EXPECT_FALSE(reads.isEmpty()) << "no read could start once the others had arrived";
    ASSERT_TRUE(arrive(outcomes, std::size_t(GetParam().most) + 2));
    EXPECT_EQ(outcomes.back(), TextRefusal::Broken);
}

INSTANTIATE_TEST_SUITE_P(Takers, MostReads,
                         testing::Values(MostCase{"KeyField", 1},
                                         MostCase{"TextArea", PendingTexts::kMaxPendingTexts}),
                         cipher::test_support::RowName());

struct Landed {
    std::optional<TextRefusal> refusal;
    bool dropped;
};

class PendingTextsTest : public testing::Test {
protected:
    PendingTextsTest() { document_.setPlainText(QStringLiteral("abc")); }

    PendingTexts::Land land() {
        return [this](QTextCursor &, const OfferedText &offered, bool dropped) {
            landed_.push_back(offered.refusal);
            droppedToo_.push_back(dropped);
            return false;
        };
    }

    QTextDocument document_;
    Outcomes landed_;
    std::vector<bool> droppedToo_;
};

// Four pastes are on their way to the text area together; a fifth is refused at once, and the
// four land (refused here, with no display) as they come.
TEST_F(PendingTextsTest, AFifthTextOnItsWayIsRefusedAtOnce) {
    PendingTexts pending(land());
    for (int i = 0; i < 4; ++i) {
        pending.start(X11Selection::Clipboard, 0, QTextCursor(&document_));
    }
    EXPECT_TRUE(landed_.empty()) << "one of the first four pastes was refused at once";
    pending.start(X11Selection::Clipboard, 0, QTextCursor(&document_));
    ASSERT_EQ(landed_, Outcomes{TextRefusal::TooMany});
    ASSERT_TRUE(arrive(landed_, 5));
    EXPECT_EQ(landed_, (Outcomes{TextRefusal::TooMany, TextRefusal::Broken, TextRefusal::Broken,
                                 TextRefusal::Broken, TextRefusal::Broken}));
    EXPECT_TRUE(pending.isEmpty());
}

// A drop's source is answered once whatever becomes of its text: with what landing said, when
// the text is abandoned, and when the texts on their way go with their area.
TEST_F(PendingTextsTest, EveryDropIsAnsweredOnce) {
    std::vector<bool> answers;
    const X11DropAnswer answer = [&](bool taken) { answers.push_back(taken); };
    {
        PendingTexts pending(land());
        pending.start(X11Selection::Drop, 0, QTextCursor(&document_), answer);
        pending.abandonAll();
        EXPECT_EQ(landed_, Outcomes{TextRefusal::Superseded});
        EXPECT_EQ(droppedToo_, std::vector<bool>{true});
        EXPECT_EQ(answers, std::vector<bool>{false});
        pending.start(X11Selection::Drop, 0, QTextCursor(&document_), answer);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a drop gone with its area";
    EXPECT_EQ(landed_.size(), 1U) << "a text landed after its area went";
    QTest::qWait(0);
    EXPECT_EQ(answers.size(), 2U) << "a drop was answered twice";
}

} // namespace
