#include "JpegWriter.h"

#include "DecodedJpeg.h"
#include "JpegLayoutChecks.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(JpegWriter, OddSizedPictureRoundTripsClosely)
{
    // 37 x 23 is neither a whole number of 16 x 16 blocks wide nor high, so the
    // edge padding of the subsampled chrominance is exercised too.
    QImage picture(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + 5 * x, 30 + 8 * y, 220 - 3 * x - 2 * y));
    }

    const JpegWriter::Result jpeg = JpegWriter::encode(picture);
    ASSERT_EQ(jpeg.error, "");
    expectFrameLayout(jpeg.bytes, 37, 23);

    const DecodedJpeg decoded = DecodedJpeg::decode(jpeg.bytes);
    ASSERT_EQ(decoded.error(), "");
    ASSERT_EQ(decoded.width(), 37);
    ASSERT_EQ(decoded.height(), 23);
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb original = picture.pixel(x, y);
            const Rgb back = decoded.pixel(x, y);
            worst = std::max({worst, std::abs(back.r - qRed(original)), std::abs(back.g - qGreen(original)),
                              std::abs(back.b - qBlue(original))});
        }
    }
    // Loose on purpose: all-ones quantisation keeps every coefficient, but the
    // halved chrominance of a sloping gradient still costs a few levels.
    EXPECT_LE(worst, 6);
}

TEST(JpegWriter, EmptyPictureIsAnError)
{
    const JpegWriter::Result jpeg = JpegWriter::encode(QImage());
    EXPECT_NE(jpeg.error, "");
    EXPECT_TRUE(jpeg.bytes.empty());
}

} // namespace
