#include "ScreenCapture.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <X11/Xutil.h>

namespace tv::xtest {

namespace {

// Scales a channel that the visual's mask selects to eight bits.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(value * 255 / maximum);
}

} // namespace

std::optional<RgbImage> captureScreen(const XConnection& connection, const Rect& area)
{
    const Size screen = connection.screenSize();
    if (area.width <= 0 || area.height <= 0 || !Rect{0, 0, screen.width, screen.height}.contains(area))
        return std::nullopt;
    XImage* raw = XGetImage(connection.display(), connection.root(), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes,
                            ZPixmap);
    if (raw == nullptr)
        return std::nullopt;
    // XDestroyImage is a macro, so the deleter wraps it.
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    const std::unique_ptr<XImage, decltype(destroy)> image(raw, destroy);

    RgbImage result(area.width, area.height);
    // The usual 24-bit screen: read its words directly, many times faster
    // than a call per pixel, which matters to tests that look at a running
    // animation.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000
        && image->green_mask == 0xff00 && image->blue_mask == 0xff) {
        std::uint8_t* out = result.bytes().data();
        for (int y = 0; y < area.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint8_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
            for (int x = 0; x < area.width; ++x, out += 3) {
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4];
            }
        }
        return result;
    }
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            result.setPixel(x, y, {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                   channel(pixel, image->blue_mask)});
        }
    }
    return result;
}

} // namespace tv::xtest
