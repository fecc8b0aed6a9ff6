#include "FrameTable.h"

#include "Picture.h"
#include "RuntimeError.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace tv::e2e {

namespace {

// The program shows the decoded pixels unchanged on a 24-bit screen, so a
// frame on show matches its reference but for rounding. The two closest
// frames differ by nearly three times this, the plain background by far more.
constexpr double sameFrameDifference = 1.0;
constexpr int sampleStep = 4;

// The background is one grey, light enough not to be an unpainted (black)
// window.
bool isPlainGrey(const xtest::RgbImage& shot)
{
    const xtest::Rgb first = shot.pixel(0, 0);
    if (first.red != first.green || first.green != first.blue || first.red < 128)
        return false;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// The mean absolute difference over a grid of every `step`-th pixel across
// and down: a quick way to find the nearest frame, which the full comparison
// then confirms.
double sampledDifference(const xtest::RgbImage& a, const xtest::RgbImage& b, int step)
{
    const auto p = a.bytes();
    const auto q = b.bytes();
    const auto rowBytes = static_cast<std::size_t>(a.width()) * 3;
    long long total = 0;
    long long count = 0;
    for (int y = step / 2; y < a.height(); y += step) {
        const std::size_t row = static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t i = row + static_cast<std::size_t>(step / 2) * 3; i < row + rowBytes; i += static_cast<std::size_t>(step) * 3) {
            total += std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]);
            ++count;
        }
    }
    return count == 0 ? 0.0 : static_cast<double>(total) / (3.0 * static_cast<double>(count));
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string frameFileName(int fileIndex)
{
    char name[32] = {};
    std::snprintf(name, sizeof name, "image1-%02d.jpg", fileIndex);
    return name;
}

} // namespace

FramesLoaded FrameTable::load(const std::filesystem::path& folder)
{
    FrameTable table;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::filesystem::path path = folder / frameFileName(slotCount + 1 - slot);
        const auto bytes = readFile(path);
        if (!bytes)
            return {std::nullopt, "cannot read " + path.string()};
        try {
            const forms::PictureRef picture = forms::Picture::fromJpeg(*bytes);
            table.m_frames[static_cast<std::size_t>(slot - 1)] = xtest::RgbImage::fromQImage(picture->image());
        } catch (const forms::RuntimeError& error) {
            return {std::nullopt, path.string() + ": " + error.what()};
        }
    }
    return {std::move(table), {}};
}

std::optional<int> FrameTable::identify(const xtest::RgbImage& shot) const
{
    if (shot.width() != m_frames[0].width() || shot.height() != m_frames[0].height())
        return std::nullopt;
    // Looks come many times a second: the nearest frame is picked on a grid
    // of pixels and confirmed on all of them.
    std::size_t nearest = 0;
    double nearestDifference = sampledDifference(shot, m_frames[0], sampleStep);
    for (std::size_t i = 1; i < m_frames.size(); ++i) {
        const double difference = sampledDifference(shot, m_frames[i], sampleStep);
        if (difference < nearestDifference) {
            nearest = i;
            nearestDifference = difference;
        }
    }
    if (xtest::meanAbsoluteDifference(shot, m_frames[nearest]) <= sameFrameDifference)
        return static_cast<int>(nearest) + 1;
    if (isPlainGrey(shot))
        return background;
    return std::nullopt;
}

int FrameTable::stepped(int slot, int frames)
{
    return ((slot - 1 + frames) % slotCount + slotCount) % slotCount + 1;
}

} // namespace tv::e2e
