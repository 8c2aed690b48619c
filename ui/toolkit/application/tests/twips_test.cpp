// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/twips.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Checks the twip to pixel conversion against a table of sizes and densities, then the way back.
// Rows run as separate tests through the parameterised fixture, and PrintTo makes a failure show
// the row's name. A loop then checks that whole pixels survive the round trip.
struct TwipsCase {
    const char *name;
    int twips;
    int dpi;
    int pixels;
};
void PrintTo(const TwipsCase &row, std::ostream *out) {
    *out << row.name;
}

class Twips : public testing::TestWithParam<TwipsCase> {};

TEST_P(Twips, ToPixels) {
    EXPECT_EQ(twips::toPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// Both directions of rounding are covered: 800 * 96 / 1440 is 53.33 and gives 53, while 10 twips
// come to 0.67 and give 1.
INSTANTIATE_TEST_SUITE_P(Conversion, Twips,
                         testing::Values(TwipsCase{"fifteen_make_a_pixel", 15, 96, 1},
                                         TwipsCase{"client_area_width", 10095, 96, 673},
                                         TwipsCase{"client_area_height", 6390, 96, 426},
                                         TwipsCase{"vertical_margin_rounds_down", 800, 96, 53},
                                         TwipsCase{"ten_round_up", 10, 96, 1},
                                         TwipsCase{"zero", 0, 96, 0},
                                         TwipsCase{"double_density", 10095, 192, 1346},
                                         TwipsCase{"inch_at_120_dpi", 1440, 120, 120}),
                         [](const testing::TestParamInfo<TwipsCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(Twips, FromPixelsGivesBackTheDesignedValue) {
    EXPECT_EQ(twips::fromPixels(673, 96), 10095);
    EXPECT_EQ(twips::fromPixels(426, 96), 6390);
    // A pixel is 15 twips at 96 dpi and 10 at 144, both whole, so fromPixels has nothing to round
    // and the trip back must be exact.
    for (int px = 0; px < 2000; ++px) {
        ASSERT_EQ(twips::toPixels(twips::fromPixels(px, 96), 96), px);
        ASSERT_EQ(twips::toPixels(twips::fromPixels(px, 144), 144), px);
    }
}

} // namespace
