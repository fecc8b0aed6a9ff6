#pragma once

#include <QImage>

#include <string>
#include <vector>

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A JPEG stream decoded by the program's own libjpeg decoder, independently
// of Qt's image plugins, so the checks see the pixels the program shows.
class DecodedJpeg {
public:
    static DecodedJpeg decode(const std::vector<unsigned char>& bytes);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    Rgb pixel(int x, int y) const;
    // Empty when the stream decoded.
    const std::string& error() const { return m_error; }

private:
    QImage m_image{};
    std::string m_error{};
};
