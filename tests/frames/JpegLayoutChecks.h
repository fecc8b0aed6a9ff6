#pragma once

#include <vector>

// Checks, with gtest expectations, that a JPEG stream has exactly the marker
// layout the frame files use: SOI, APP0 (JFIF 1.01, 100 x 100 dots per inch,
// no thumbnail), two 8-bit all-ones DQT, SOF0 of the given size with 2 x 2
// luminance sampling, the four standard DHT, one three-component SOS and EOI,
// with 625 bytes outside the entropy-coded data.
void expectFrameLayout(const std::vector<unsigned char>& bytes, int width, int height);
