#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QImage;

namespace tv::xtest {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Eight-bit RGB pixels, row by row: what a capture of the screen gives, and
// what a test compares against its reference pictures.
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, Rgb fill = {});

    static RgbImage fromQImage(const QImage& image);
    QImage toQImage() const;
    // Writes a PNG, for looking at what a failed test saw.
    bool savePng(const std::string& path) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    // The pixels, three bytes each, row after row without padding: for
    // loops that run over every pixel many times a second.
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::span<std::uint8_t> bytes() { return m_bytes; }

private:
    std::size_t offsetOf(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bytes = {};
};

// The mean absolute difference over every channel of every pixel, from 0
// (identical) to 255; std::nullopt when the sizes differ.
std::optional<double> meanAbsoluteDifference(const RgbImage& a, const RgbImage& b);

// Which of the candidates looks most like the image (smallest mean absolute
// difference); std::nullopt when none has the image's size.
std::optional<std::size_t> nearestImage(const RgbImage& image, std::span<const RgbImage> candidates);

} // namespace tv::xtest
