/*
 * Unit tests for RgbImage: the per-channel mean difference, the refusal to compare different
 * sizes, the choice of the nearest candidate, and a round trip through QImage.
 */
#include "RgbImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>

using tv::xtest::Rgb;
using tv::xtest::RgbImage;

TEST(RgbImage, MeanAbsoluteDifferenceAveragesEveryChannelOfEveryPixel)
{
    const RgbImage grey(3, 2, {100, 100, 100});
    RgbImage changed = grey;
    changed.setPixel(2, 1, {100, 100, 0});  // one channel of one pixel off by 100
    changed.setPixel(0, 0, {110, 90, 100});      // two channels off by 10, in both directions

    EXPECT_DOUBLE_EQ(*tv::xtest::meanAbsoluteDifference(grey, grey), 0.0);
    // 100 + 10 + 10 = 120 off, over 3*2*3 = 18 channels.
    EXPECT_DOUBLE_EQ(*tv::xtest::meanAbsoluteDifference(grey, changed), 120.0 / 18.0);
    EXPECT_DOUBLE_EQ(*tv::xtest::meanAbsoluteDifference(changed, grey), 120.0 / 18.0);
}

TEST(RgbImage, ImagesOfDifferentSizesAreNotCompared)
{
    EXPECT_EQ(tv::xtest::meanAbsoluteDifference(RgbImage(3, 2), RgbImage(2, 3)), std::nullopt);
}

TEST(RgbImage, NearestImagePicksTheClosestCandidateOfTheSameSize)
{
    const RgbImage shot(5, 3, {200, 10, 10});
    const std::array candidates{
        RgbImage(5, 3, {0, 0, 0}),
        RgbImage(3, 5, {200, 10, 10}), // the same colour, but not the same size
        RgbImage(5, 3, {190, 20, 10}),
        RgbImage(5, 3, {10, 10, 200}),
    };

    // Per pixel, candidate 2 differs by 10+10+0 = 20. Candidate 0 differs by 220, and candidate 3
    // by 380, so index 2 wins.
    EXPECT_EQ(tv::xtest::nearestImage(shot, candidates), 2u);
    // Only the wrong-sized candidate is left, so nothing is comparable.
    EXPECT_EQ(tv::xtest::nearestImage(shot, std::span(candidates).subspan(1, 1)), std::nullopt);
}

TEST(RgbImage, SurvivesARoundTripThroughQImage)
{
    // Odd sizes catch a lost row padding or swapped axes.
    RgbImage image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7});

    const QImage qimage = image.toQImage();
    ASSERT_EQ(qimage.size(), QSize(5, 3));
    // Pixel (4, 2) was set to x*50 = 200, y*100 = 200 and blue 7.
    EXPECT_EQ(qimage.pixel(4, 2), qRgb(200, 200, 7));

    // Going through ARGB32 makes fromQImage convert from a different format.
    const RgbImage back = RgbImage::fromQImage(qimage.convertToFormat(QImage::Format_ARGB32));
    EXPECT_DOUBLE_EQ(*tv::xtest::meanAbsoluteDifference(image, back), 0.0);
}
