#pragma once

#include <QImage>

#include <string>
#include <vector>

// Encodes a picture as a baseline JFIF stream with fixed, fully stated
// parameters, so that every frame file has the same marker layout:
// JFIF 1.01 at 100 x 100 dots per inch, no thumbnail; YCbCr with luminance
// sampled 2 x 2 and chrominance 1 x 1; two 8-bit quantisation tables of all
// ones; the standard Huffman tables; one interleaved scan; no restart
// interval, comment or further application segment.
class JpegWriter {
public:
    struct Result {
        std::vector<unsigned char> bytes{};
        // Empty when the encoding succeeded.
        std::string error{};
    };

    static Result encode(const QImage& image);
};
