// Checks the twenty frame files the build wrote, from their bytes and their
// decoded pixels alone.

#include "CrankSlider.h"
#include "EngineArtwork.h"
#include "JpegWriter.h"

#include "DecodedJpeg.h"
#include "JpegLayoutChecks.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Frame {
    int imageIndex = 0;
    int slot = 0;
    std::vector<unsigned char> bytes{};
    DecodedJpeg picture{};
};

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string framePath(int imageIndex)
{
    char name[32] = {};
    std::snprintf(name, sizeof name, "/image1-%02d.jpg", imageIndex);
    return std::string(TV_FRAMES_DIR) + name;
}

// Read and decoded once for all the checks below.
const std::vector<Frame>& frames()
{
    static const std::vector<Frame> loaded = [] {
        std::vector<Frame> all;
        for (int i = 1; i <= 20; ++i) {
            Frame frame{.imageIndex = i, .slot = CrankSlider::slotOfImage(i), .bytes = readFile(framePath(i))};
            frame.picture = DecodedJpeg::decode(frame.bytes);
            all.push_back(std::move(frame));
        }
        return all;
    }();
    return loaded;
}

bool isOrange(Rgb c)
{
    return c.r >= 200 && c.g >= 100 && c.g <= 185 && c.b <= 80;
}

bool isWhite(Rgb c)
{
    return c.r >= 235 && c.g >= 235 && c.b >= 235;
}

bool isDarkGrey(Rgb c)
{
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high <= 100 && high - low <= 20;
}

// White pixels inside the port's rectangle, x 141..259 and y 165..212.
int whitePortPixels(const DecodedJpeg& picture)
{
    int count = 0;
    for (int y = 165; y <= 212; ++y) {
        for (int x = 141; x <= 259; ++x)
            count += isWhite(picture.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool portShows(int slot)
{
    return slot >= 16 || slot <= 4;
}

TEST(FrameFiles, EachHasTheExactMarkerLayout)
{
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(framePath(frame.imageIndex));
        ASSERT_FALSE(frame.bytes.empty());
        expectFrameLayout(frame.bytes, 400, 720);
    }
}

TEST(FrameFiles, EachDecodesToTheFullPicture)
{
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(framePath(frame.imageIndex));
        EXPECT_EQ(frame.picture.error(), "");
        EXPECT_EQ(frame.picture.width(), 400);
        EXPECT_EQ(frame.picture.height(), 720);
    }
}

TEST(FrameFiles, OrangeRingSitsOnThePistonPin)
{
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(frame.slot);
        ASSERT_EQ(frame.picture.width(), 400);
        double sumX = 0.0;
        double sumY = 0.0;
        int count = 0;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (!isOrange(frame.picture.pixel(x, y)))
                    continue;
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
        ASSERT_GT(count, 100);
        const QPointF pin = CrankSlider::atSlot(frame.slot).pistonPin();
        EXPECT_NEAR(sumX / count, pin.x(), 2.0);
        EXPECT_NEAR(sumY / count, pin.y(), 2.0);
    }
}

TEST(FrameFiles, PortShowsOnlyWithin72DegreesOfBottomDeadCentre)
{
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(frame.slot);
        ASSERT_EQ(frame.picture.width(), 400);
        if (portShows(frame.slot))
            EXPECT_GT(whitePortPixels(frame.picture), 200);
        else
            EXPECT_EQ(whitePortPixels(frame.picture), 0);
    }
}

TEST(FrameFiles, PortIsWholeAtBottomDeadCentre)
{
    const DecodedJpeg& picture = frames()[0].picture;
    ASSERT_EQ(frames()[0].slot, 20);
    ASSERT_EQ(picture.width(), 400);
    // Inset from the port's edges and rounded corners, every pixel is open.
    for (int y = 169; y <= 208; ++y) {
        for (int x = 145; x <= 255; ++x)
            ASSERT_TRUE(isWhite(picture.pixel(x, y))) << x << "," << y;
    }
    // Down the middle the port is open to its last row: the crown clears it.
    for (int y = 166; y <= 212; ++y) {
        for (int x = 190; x <= 210; ++x)
            ASSERT_TRUE(isWhite(picture.pixel(x, y))) << x << "," << y;
    }
}

TEST(FrameFiles, CrankArmPointsAtTheCrankPin)
{
    // The dark grey crank arm is the only dark grey in a ring around the shaft,
    // outside the shaft's disc and inside the crank pin's reach.
    const QPointF shaft = CrankSlider::shaftCentre;
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(frame.slot);
        ASSERT_EQ(frame.picture.width(), 400);
        double sumX = 0.0;
        double sumY = 0.0;
        int count = 0;
        for (int y = 479; y <= 639; ++y) {
            for (int x = 120; x <= 280; ++x) {
                const double dx = x + 0.5 - shaft.x();
                const double dy = y + 0.5 - shaft.y();
                const double distance = std::hypot(dx, dy);
                if (distance < 26.0 || distance > 56.0 || !isDarkGrey(frame.picture.pixel(x, y)))
                    continue;
                sumX += dx;
                sumY += dy;
                ++count;
            }
        }
        ASSERT_GT(count, 100);
        const QPointF pin = CrankSlider::atSlot(frame.slot).crankPin() - shaft;
        const double seen = std::atan2(sumY, sumX);
        const double expected = std::atan2(pin.y(), pin.x());
        const double apart = std::remainder(seen - expected, 2 * std::numbers::pi) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(apart, 0.0, 8.0);
    }
}

TEST(FrameFiles, MatchAFreshDrawing)
{
    // The drawing depends on nothing but the crank angle, so redrawing gives
    // the very bytes the build wrote; a stale or unsteady frame differs.
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(frame.slot);
        const JpegWriter::Result jpeg = JpegWriter::encode(EngineArtwork(CrankSlider::atSlot(frame.slot)).render());
        ASSERT_EQ(jpeg.error, "");
        EXPECT_TRUE(jpeg.bytes == frame.bytes);
    }
}

} // namespace
