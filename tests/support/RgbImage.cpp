/*
 * Implements RgbImage as packed three-byte pixels with pixel access, conversion to and from QImage
 * through Format_RGB888, and PNG saving. It also provides the comparison helpers, where
 * nearestImage ranks candidates by meanAbsoluteDifference.
 */
#include "RgbImage.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <limits>

namespace tv::xtest {

RgbImage::RgbImage(int width, int height, Rgb fill)
    : m_width(width > 0 && height > 0 ? width : 0)
    , m_height(width > 0 && height > 0 ? height : 0)
{
    // The product is taken in size_t so the reserved size is not computed in int.
    m_bytes.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 3);
    for (int i = 0; i < m_width * m_height; ++i) {
        m_bytes.push_back(fill.red);
        m_bytes.push_back(fill.green);
        m_bytes.push_back(fill.blue);
    }
}

std::size_t RgbImage::offsetOf(int x, int y) const
{
    // With width 5, (2, 1) is at (1*5 + 2)*3 = 21. x is not checked against the width, and at()
    // catches only offsets past the buffer's end.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
}

Rgb RgbImage::pixel(int x, int y) const
{
    const std::size_t at = offsetOf(x, y);
    return {m_bytes.at(at), m_bytes.at(at + 1), m_bytes.at(at + 2)};
}

void RgbImage::setPixel(int x, int y, Rgb colour)
{
    const std::size_t at = offsetOf(x, y);
    m_bytes.at(at) = colour.red;
    m_bytes.at(at + 1) = colour.green;
    m_bytes.at(at + 2) = colour.blue;
}

RgbImage RgbImage::fromQImage(const QImage& image)
{
    // The conversion gives three bytes per pixel from any source format; scan lines may be padded,
    // so each row is read through its own pointer.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    RgbImage result(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            result.setPixel(x, y, {line[x * 3], line[x * 3 + 1], line[x * 3 + 2]});
    }
    return result;
}

QImage RgbImage::toQImage() const
{
    QImage image(m_width, m_height, QImage::Format_RGB888);
    for (int y = 0; y < m_height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < m_width; ++x) {
            const Rgb colour = pixel(x, y);
            line[x * 3] = colour.red;
            line[x * 3 + 1] = colour.green;
            line[x * 3 + 2] = colour.blue;
        }
    }
    return image;
}

bool RgbImage::savePng(const std::string& path) const
{
    return toQImage().save(QString::fromStdString(path), "PNG");
}

std::optional<double> meanAbsoluteDifference(const RgbImage& a, const RgbImage& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return std::nullopt;
    if (a.isEmpty())
        return 0.0;
    const auto p = a.bytes();
    const auto q = b.bytes();
    unsigned long long total = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        total += static_cast<unsigned>(std::abs(p[i] - q[i]));
    // Dividing by width*height*3 gives a mean per channel, such as 18 channels for 3x2.
    return static_cast<double>(total) / (3.0 * a.width() * a.height());
}

std::optional<std::size_t> nearestImage(const RgbImage& image, std::span<const RgbImage> candidates)
{
    std::optional<std::size_t> best = std::nullopt;
    double bestDifference = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto difference = meanAbsoluteDifference(image, candidates[i]);
        // The strict comparison keeps the earliest of equally close candidates, and candidates of
        // another size are skipped.
        if (!difference || *difference >= bestDifference)
            continue;
        best = i;
        bestDifference = *difference;
    }
    return best;
}

} // namespace tv::xtest
