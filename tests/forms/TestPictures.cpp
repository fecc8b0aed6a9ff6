/*
 * Makes the test pictures in memory: flat or seeded-noise RGB32 images, their JPEG bytes written
 * through a QBuffer, and a per-channel check of decoded pixels against one colour.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace forms::test {

QImage solidImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage noiseImage(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, static_cast<QRgb>(random()) | 0xFF000000u);
    }
    return image;
}

std::vector<std::uint8_t> jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode a test JPEG: " + writer.errorString().toStdString());
    return { bytes.begin(), bytes.end() };
}

bool isAbout(const QImage& image, QColor colour, int tolerance)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor pixel = image.pixelColor(x, y);
            // The first channel beyond the tolerance fails the image; an empty image has no pixels
            // and passes.
            if (std::abs(pixel.red() - colour.red()) > tolerance || std::abs(pixel.green() - colour.green()) > tolerance
                || std::abs(pixel.blue() - colour.blue()) > tolerance)
                return false;
        }
    }
    return true;
}

} // namespace forms::test
