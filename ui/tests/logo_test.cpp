// SPDX-License-Identifier: GPL-3.0-or-later
// The logo stays sharp on a screen with more device pixels to the pixel: at each scale it is
// drawn for that scale, at the same size, rather than enlarged from the drawing for scale 1.
#include "form1_fixture.h"
#include "ui/logo.h"

#include <QAccessible>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace {

struct ScaleCase {
    const char *name;
    qreal scale;
};
void PrintTo(const ScaleCase &row, std::ostream *out) {
    *out << row.name;
}

class LogoAtScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(LogoAtScale, HasTheScalesPixelsAtTheSameSize) {
    const qreal scale = GetParam().scale;
    const QPixmap logo = ulberaLogo(scale);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.devicePixelRatio(), scale);
    EXPECT_EQ(logo.size(), QSize(int(std::lround(96 * scale)), int(std::lround(65 * scale))));
    // In pixels at 96 DPI, so in twips, the size of the logo at scale 1, to a device pixel.
    EXPECT_NEAR(logo.deviceIndependentSize().width(), 96, 1 / scale);
    EXPECT_NEAR(logo.deviceIndependentSize().height(), 65, 1 / scale);
}

TEST_P(LogoAtScale, BlankIsOfTheDrawingsSizeAndRatio) {
    const qreal scale = GetParam().scale;
    const QPixmap blank = blankLogo(scale);
    const QPixmap logo = ulberaLogo(scale);
    EXPECT_EQ(blank.size(), logo.size());
    EXPECT_EQ(blank.devicePixelRatio(), logo.devicePixelRatio());
}

INSTANTIATE_TEST_SUITE_P(Scales, LogoAtScale,
                         testing::Values(ScaleCase{"scale_1", 1}, ScaleCase{"scale_1_25", 1.25},
                                         ScaleCase{"scale_1_5", 1.5}, ScaleCase{"scale_2", 2}),
                         cipher::test_support::RowName());

// The mean difference of two images of one size, over every channel of every pixel, in levels of
// 255.
double meanDifference(const QImage &a, const QImage &b) {
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * first.width() * first.height());
}

// How sharply the picture changes between neighbouring pixels: the sum of the squared steps of
// grey between each pixel and the one to its right and the one below it, counted separately for
// the steps that start on an even column or row (0 to 1, 2 to 3...) and on an odd one. An edge
// drawn at a scale is a step of one pixel; enlarged smoothly, it becomes two steps of half the
// height, a quarter of the sum each; enlarged by doubling each pixel, no step starts on an even
// column or row.
struct Steps {
    double fromEven = 0;
    double fromOdd = 0;
    double total() const { return fromEven + fromOdd; }
};
Steps steps(const QImage &image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    Steps result;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const int here = qGray(grey.pixel(x, y));
            if (x + 1 < grey.width()) {
                const double step = here - qGray(grey.pixel(x + 1, y));
                (x % 2 == 0 ? result.fromEven : result.fromOdd) += step * step;
            }
            if (y + 1 < grey.height()) {
                const double step = here - qGray(grey.pixel(x, y + 1));
                (y % 2 == 0 ? result.fromEven : result.fromOdd) += step * step;
            }
        }
    }
    return result;
}

TEST(Logo, AtScaleTwoIsDrawnAtScaleTwoNotEnlargedFromScaleOne) {
    const QImage one = ulberaLogo(1).toImage();
    const QImage two = ulberaLogo(2).toImage();
    ASSERT_EQ(two.size(), one.size() * 2);
    // The same picture: made small again, it is the drawing for scale 1 but for JPEG's noise and
    // the font's hinting at either size.
    EXPECT_LT(meanDifference(
                  two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), one),
              8.0);
    // Its edges as sharp as scale 1's, on twice the pixels: about twice the steps of scale 1
    // enlarged smoothly.
    const Steps drawn = steps(two);
    const Steps enlarged =
        steps(one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_GT(drawn.total(), 1.5 * enlarged.total()) << drawn.total() << " " << enlarged.total();
    // And not scale 1's pixels each doubled: its steps start on even and odd pixels alike.
    EXPECT_GT(drawn.fromEven, 0.5 * drawn.fromOdd) << drawn.fromEven << " " << drawn.fromOdd;
    const Steps doubled =
        steps(one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    EXPECT_LT(doubled.fromEven, 0.5 * doubled.fromOdd) << "the check itself tells doubling";
}

using LogoInTheWindow = Form1Test;

TEST_F(LogoInTheWindow, IsTheDrawingForTheWindowsScale) {
    // Read once the window has painted its first frame.
    const QImage drawing = ulberaLogo(window.devicePixelRatioF()).toImage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture1->pixmap().toImage() == drawing; }));
    const QPixmap shown = picture1->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), ulberaLogo(window.devicePixelRatioF()).devicePixelRatio());
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(96, 65));
}

// Before the window has painted its first frame, the logo is already a picture of its size to a
// screen reader, and Ver Ayuda shows its drawing.
TEST(LogoBeforeTheFirstFrame, IsAPictureOfItsSizeAndVerAyudaShowsTheDrawing) {
    Form1 window;
    auto *picture1 = window.findChild<QLabel *>(QStringLiteral("Picture1"));
    ASSERT_NE(picture1, nullptr);
    const QPixmap drawing = ulberaLogo(window.devicePixelRatioF());
    QAccessibleInterface *logo = QAccessible::queryAccessibleInterface(picture1);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->role(), QAccessible::Graphic);
    EXPECT_EQ(picture1->pixmap().size(), drawing.size());
    EXPECT_EQ(picture1->pixmap().devicePixelRatio(), drawing.devicePixelRatio());

    window.findChild<QAction *>(QStringLiteral("visible"))->trigger();
    EXPECT_EQ(picture1->pixmap().toImage(), drawing.toImage());
}

} // namespace
