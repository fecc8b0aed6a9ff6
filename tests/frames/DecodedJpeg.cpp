/*
 * Wraps the program's Picture decoder: decode catches only forms::RuntimeError, keeping its
 * message with a null image, and pixel drops alpha.
 */
#include "DecodedJpeg.h"

#include "Picture.h"
#include "RuntimeError.h"

DecodedJpeg DecodedJpeg::decode(const std::vector<unsigned char>& bytes)
{
    DecodedJpeg result;
    try {
        result.m_image = forms::Picture::fromJpeg(bytes)->image();
    } catch (const forms::RuntimeError& error) {
        result.m_error = error.what();
    }
    return result;
}

Rgb DecodedJpeg::pixel(int x, int y) const
{
    const QRgb colour = m_image.pixel(x, y);
    return {qRed(colour), qGreen(colour), qBlue(colour)};
}
