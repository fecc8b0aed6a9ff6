#pragma once

#include "PixelArena.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <span>

namespace forms {

class Picture;

// Pictures are decoded once and then shared: a frame table, an image element
// and a picture box all hold counted references to the same object.
using PictureRef = std::shared_ptr<const Picture>;

// A decoded picture, kept in the pixel format the screen paints fastest.
class Picture {
public:
    explicit Picture(QImage image)
        : m_image(std::move(image))
    {
    }

    // Decodes a complete JPEG file. Raises an invalid-picture run-time error
    // naming what is wrong when the bytes are not a JPEG that decodes.
    // With a slot whose size matches the picture's, the pixels go there.
    static PictureRef fromJpeg(std::span<const std::uint8_t> bytes, const PixelSlot* slot = nullptr);

    // The size a JPEG file declares in its headers, read without decoding
    // its pixels; raises the same errors as fromJpeg for what the headers
    // hold.
    static QSize jpegSize(std::span<const std::uint8_t> bytes);

    const QImage& image() const { return m_image; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

private:
    QImage m_image;
};

} // namespace forms
