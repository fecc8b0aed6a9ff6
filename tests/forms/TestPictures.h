#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace forms::test {

// Pictures for the tests, made here rather than read from files: a small odd
// size shows a size mix-up, a distinct colour per element shows a mix-up of
// elements.
QImage solidImage(QSize size, QColor colour);

// Random-looking pixels, the same for the same seed: enough entropy-coded
// data that damage in the middle of it cannot go unnoticed.
QImage noiseImage(QSize size, unsigned seed);

// A complete baseline JPEG file of the image.
std::vector<std::uint8_t> jpegOf(const QImage& image);

// True when every pixel lies within `tolerance` of `colour` in each channel;
// JPEG keeps a flat colour close, not exact.
bool isAbout(const QImage& image, QColor colour, int tolerance = 12);

} // namespace forms::test
