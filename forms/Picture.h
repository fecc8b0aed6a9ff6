#pragma once

#include "PixelArena.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace forms {

class Picture;
class PictureDecoding;

// Pictures are decoded once and then shared: a frame table, an image element
// and a picture box all hold counted references to the same object.
using PictureRef = std::shared_ptr<const Picture>;

// A picture, kept in the pixel format the screen paints fastest. Its pixels
// may still be decoding on another thread; they are waited for where they are
// first needed, and until then holding the picture costs nothing.
class Picture {
public:
    explicit Picture(QImage image)
        : m_image(std::move(image))
        , m_size(m_image.size())
    {
    }

    // Picture `index` of a decoding, of the size its headers declare.
    Picture(QSize size, std::shared_ptr<PictureDecoding> decoding, std::size_t index)
        : m_size(size)
        , m_decoding(std::move(decoding))
        , m_index(index)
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

    // Waits until the pixels are there; raises the decoding's run-time error
    // when they do not decode, each time it is asked.
    void waitForPixels() const { image(); }
    // The pixels, waited for as waitForPixels does.
    const QImage& image() const;
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }

private:
    QImage m_image;
    QSize m_size;
    std::shared_ptr<PictureDecoding> m_decoding;
    std::size_t m_index = 0;
};

} // namespace forms
