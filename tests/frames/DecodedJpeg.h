#pragma once

#include <string>
#include <vector>

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A JPEG stream decoded by libjpeg into packed RGB, independently of Qt's
// image plugins, so the checks see the pixels any JPEG reader would see.
class DecodedJpeg {
public:
    static DecodedJpeg decode(const std::vector<unsigned char>& bytes);

    int width() const;
    int height() const;
    Rgb pixel(int x, int y) const;
    // Empty when the stream decoded.
    const std::string& error() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_rgb{};
    std::string m_error{};
};
