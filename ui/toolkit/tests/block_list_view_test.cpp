// SPDX-License-Identifier: GPL-3.0-or-later
// BlockListView against QListView itself: the same model, size and font in both, and the same
// answers, keys, clicks, scrolling and pixels.
#include "toolkit/block_list_model.h"
#include "toolkit/block_list_view.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives a QListView and a BlockListView through the same steps, taking what the plain view does
// as the expected result. Each Stage puts one view with its own model in a window; a scenario acts
// on it and calls note, which saves a Record of state and pixels. expectSameSteps runs the
// scenario once for each kind of view and compares the records pair by pair. The first test also
// questions two stages side by side, and the tests run for each list size given in the last
// statement.
cipher::ListaBloques blocks(int count) {
    cipher::ListaBloques list;
    for (int i = 0; i < count; ++i) {
        // Control characters show as symbols of another width than letters.
        std::u32string text = U"b" + std::u32string(1, U'a' + static_cast<char32_t>(i % 26));
        // Rows 3, 10, 17 and so on get the control characters. Both endings have three characters,
        // so the texts are all five long and differ in width only by how they are drawn.
        text += (i % 7 == 3) ? U"\r\n\t" : U"xyz";
        list.push_back(cipher::Bloque(text));
    }
    return list;
}

// The state of a view that a user sees or reaches.
struct Seen {
    // The row is -1 where no row is current, as in an empty list.
    int current;
    std::vector<int> selected;
    int scroll, scrollMax, scrollPage, scrollStep, hScrollMax;
    bool operator==(const Seen &o) const {
        return current == o.current && selected == o.selected && scroll == o.scroll &&
               scrollMax == o.scrollMax && scrollPage == o.scrollPage &&
               scrollStep == o.scrollStep && hScrollMax == o.hScrollMax;
    }
};

// GoogleTest prints a Seen through this when two states differ, so a failure names the values.
std::ostream &operator<<(std::ostream &out, const Seen &s) {
    out << "current " << s.current << ", selected {";
    for (int row : s.selected) {
        out << row << ' ';
    }
    return out << "}, scroll " << s.scroll << " of 0-" << s.scrollMax << " page " << s.scrollPage
               << " step " << s.scrollStep << ", horizontal max " << s.hScrollMax;
}

Seen seen(QListView &view) {
    Seen s{view.currentIndex().row(), {}, 0, 0, 0, 0, 0};
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes()) {
        s.selected.push_back(index.row());
    }
    // selectedIndexes promises no order, so the rows are sorted; otherwise equal selections could
    // compare as different.
    std::sort(s.selected.begin(), s.selected.end());
    const QScrollBar *bar = view.verticalScrollBar();
    s.scroll = bar->value();
    s.scrollMax = bar->maximum();
    s.scrollPage = bar->pageStep();
    s.scrollStep = bar->singleStep();
    s.hScrollMax = view.horizontalScrollBar()->maximum();
    return s;
}

struct Size {
    const char *name;
    int rows;
};

// Makes GoogleTest show the parameter by its name instead of as raw bytes.
void PrintTo(const Size &size, std::ostream *out) {
    *out << size.name;
}

// What a scenario saw after each of its steps.
struct Record {
    std::string step;
    Seen state;
    QImage pixels;
};

// One view alone in a window, so that both kinds get focus and activation alike.
class Stage {
public:
    // The view is released from the unique_ptr because setParent, below, makes the window its
    // owner.
    Stage(std::unique_ptr<QListView> list, int rows)
        : view(list.release()) {
        window.resize(200, 150);
        view->setParent(&window);
        view->setModel(&model);
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPointSizeF(12);
        view->setFont(font);
        view->setUniformItemSizes(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Small on purpose for the tests: at 94 pixels high, the longer lists have to scroll.
        view->setGeometry(10, 10, 81, 94);
        // The rows arrive once the view has its model, font and size, so both kinds are filled
        // through a model change, as in use.
        model.setBlocks(blocks(rows));
        window.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    // Pending events run first, so that a delayed layout or repaint is finished before the state
    // is read and the pixels are taken.
    void note(const std::string &step) {
        QApplication::processEvents();
        records.push_back({step, seen(*view), view->grab().toImage()});
    }

    QWidget window;
    BlockListModel model;
    QListView *view;
    std::vector<Record> records;
};

using Scenario = void (*)(Stage &);

class AsQListView : public testing::TestWithParam<Size> {
protected:
    // Runs the scenario on a QListView and on a BlockListView and compares every step.
    void expectSameSteps(Scenario scenario) {
        // The stages live in separate scopes: the first window is gone before the second opens, so
        // the two never compete for focus. Only the records are carried out.
        std::vector<Record> expected, actual;
        {
            Stage stage(std::make_unique<QListView>(), GetParam().rows);
            scenario(stage);
            expected = std::move(stage.records);
        }
        {
            Stage stage(std::make_unique<BlockListView>(), GetParam().rows);
            scenario(stage);
            actual = std::move(stage.records);
        }
        // Must hold before the loop, which uses one index for both vectors.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].state, expected[i].state) << expected[i].step;
            // Compared inside EXPECT_TRUE so that a failure gives the step and not a dump of two
            // images.
            EXPECT_TRUE(actual[i].pixels == expected[i].pixels)
                << expected[i].step << ": the views' pixels differ";
        }
    }
};

TEST_P(AsQListView, AnswersForEveryRowAndPoint) {
    const int rows = GetParam().rows;
    Stage plain(std::make_unique<QListView>(), rows);
    Stage fast(std::make_unique<BlockListView>(), rows);
    for (int row = 0; row < rows; ++row) {
        // Each view gets an index from its own model, as an index belongs to the model that made
        // it. ASSERT stops at the first wrong row, which keeps the list of 5000 from flooding the
        // output.
        ASSERT_EQ(fast.view->visualRect(fast.model.index(row)),
                  plain.view->visualRect(plain.model.index(row)))
            << "row " << row;
    }
    // The points run from 3 pixels above the viewport to 2 below it, and from left of it to far
    // beyond its right edge, so misses are compared as well as hits. Rows are compared because
    // indexes of two models are never equal.
    for (int y = -3; y < plain.view->viewport()->height() + 3; ++y) {
        for (int x : {-1, 0, 5, 60, 79, 80, 200}) {
            ASSERT_EQ(fast.view->indexAt(QPoint(x, y)).row(),
                      plain.view->indexAt(QPoint(x, y)).row())
                << "x " << x << " y " << y;
        }
    }
    expectSameSteps([](Stage &stage) { stage.note("after the layout"); });
}

TEST_P(AsQListView, KeysMoveTheCurrentRowAlike) {
    expectSameSteps([](Stage &stage) {
        // The order matters, since each key starts from the row the last one left. Some are
        // pressed where they may have nowhere to go, such as Down after End and Up after Home.
        const std::vector<std::pair<Qt::Key, const char *>> keys{
            {Qt::Key_Down, "Down"},         {Qt::Key_Down, "Down"},
            {Qt::Key_PageDown, "PageDown"}, {Qt::Key_PageDown, "PageDown"},
            {Qt::Key_Down, "Down"},         {Qt::Key_PageDown, "PageDown"},
            {Qt::Key_End, "End"},           {Qt::Key_Down, "Down"},
            {Qt::Key_PageUp, "PageUp"},     {Qt::Key_Up, "Up"},
            {Qt::Key_PageUp, "PageUp"},     {Qt::Key_Right, "Right"},
            {Qt::Key_Left, "Left"},         {Qt::Key_PageUp, "PageUp"},
            {Qt::Key_PageUp, "PageUp"},     {Qt::Key_PageDown, "PageDown"},
            {Qt::Key_Home, "Home"},         {Qt::Key_Up, "Up"},
            {Qt::Key_B, "B, a search"}};
        stage.view->setFocus();
        stage.note("focused");
        std::string step;
        for (const auto &[key, name] : keys) {
            // The name grows with each key, so a failure shows the whole sequence that led to it.
            step += std::string(name) + " ";
            QTest::keyClick(stage.view, key);
            stage.note(step);
        }
    });
}

TEST_P(AsQListView, ClicksAndTheWheelAlike) {
    expectSameSteps([](Stage &stage) {
        std::string step;
        // The point at y 200 lies below the view, which is 94 high; the others fall inside its
        // height.
        for (const QPoint &at :
             {QPoint(5, 2), QPoint(40, 50), QPoint(70, 80), QPoint(5, 200), QPoint(10, 30)}) {
            step += "click at " + std::to_string(at.y()) + " ";
            QTest::mouseClick(stage.view->viewport(), Qt::LeftButton, {}, at);
            stage.note(step);
        }
        // Positive counts scroll down: 2 notches give an angle of -240, and -1 gives 120, which
        // scrolls up. The 40 notches, an angle of -4800, run past the end of the shorter lists.
        for (int notches : {-1, -3, 2, 40, -2}) {
            step += "wheel " + std::to_string(notches) + " ";
            const QPointF at(20, 20);
            QWheelEvent wheel(at, stage.view->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(stage.view->viewport(), &wheel);
            stage.note(step);
        }
    });
}

TEST_P(AsQListView, ScrollsToARowAlike) {
    expectSameSteps([](Stage &stage) {
        const int last = stage.model.rowCount() - 1;
        const std::vector<std::pair<QAbstractItemView::ScrollHint, const char *>> hints{
            {QAbstractItemView::EnsureVisible, "EnsureVisible"},
            {QAbstractItemView::PositionAtTop, "PositionAtTop"},
            {QAbstractItemView::PositionAtBottom, "PositionAtBottom"},
            {QAbstractItemView::PositionAtCenter, "PositionAtCenter"}};
        // For 23 rows these are 22, 0, 11, 3, 20 and 1. For the empty list they are -1, 0, 0, 3,
        // -3 and 1, none of which exists, so requests for missing rows are compared too.
        for (int row : {last, 0, last / 2, 3, last - 2, 1}) {
            // Nothing is reset between hints, so each starts from the scroll position the one
            // before it left.
            for (const auto &[hint, name] : hints) {
                stage.view->scrollTo(stage.model.index(row), hint);
                stage.note("row " + std::to_string(row) + " " + name);
            }
        }
    });
}

TEST_P(AsQListView, ShowsANewListAlike) {
    expectSameSteps([](Stage &stage) {
        const int rows = stage.model.rowCount();
        stage.view->setCurrentIndex(stage.model.index(rows / 2));
        stage.note("a row in the middle current");
        // With 23 rows the current row is 11 and the new list has 7, so the current row no longer
        // exists. With one row the new list is empty.
        stage.model.setBlocks(blocks(rows / 3));
        stage.note("a shorter list");
        stage.view->setFocus();
        // The same change is repeated with focus set beforehand, in case a focused view picks its
        // current row differently.
        stage.model.setBlocks(blocks(rows));
        stage.note("the list again, focused");
    });
}

INSTANTIATE_TEST_SUITE_P(Lists, AsQListView,
                         testing::Values(Size{"Empty", 0}, Size{"OneRow", 1},
                                         Size{"FitsTheView", 4}, Size{"AFewPages", 23},
                                         Size{"Long", 5000}),
                         [](const testing::TestParamInfo<Size> &row) {
                             // The name becomes part of the test's name, where GoogleTest takes
                             // only letters, digits and underscores, and no two may be alike.
                             return std::string(row.param.name);
                         });

} // namespace
