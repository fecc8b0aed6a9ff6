/*
 * Decodes JPEG bytes with libjpeg into a QImage, or reads only the size the headers declare.
 * jpegSize and fromJpeg both check the opening bytes and then call decodeInto. decodeInto installs
 * onError and onMessage, so that a fatal error or a warning from libjpeg jumps back into it with
 * the library's text in the ErrorManager. A false return becomes an invalid-picture error carrying
 * that text. Picture::image serves either the image the picture holds or the one its decoding
 * produces.
 */
#include "Picture.h"

#include "PictureDecoding.h"
#include "RuntimeError.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace forms {

namespace {

    // libjpeg reports fatal errors through error_exit, which must not return;
    // we jump back to the decoder with the library's message.
    struct ErrorManager {
        // base must stay first: onError reaches the whole manager by casting the jpeg_error_mgr
        // pointer that libjpeg hands it.
        jpeg_error_mgr base {};
        std::jmp_buf jump {};
        char message[JMSG_LENGTH_MAX] = {};
    };

    void onError(j_common_ptr info)
    {
        auto* manager = reinterpret_cast<ErrorManager*>(info->err);
        (*info->err->format_message)(info, manager->message);
        // Lands in decodeInto's setjmp, which destroys the decompressor and returns false.
        std::longjmp(manager->jump, 1);
    }

    // A warning means corrupt data that libjpeg would paper over with grey
    // blocks; a picture in a window description must decode cleanly.
    void onMessage(j_common_ptr info, int level)
    {
        // Non-negative levels are advisory or trace messages and are dropped.
        if (level < 0)
            onError(info);
    }

    // The QImage cleanup hook: it deletes the heap copy of the shared_ptr, ending that image's
    // hold on the arena.
    void releaseArena(void* arena) { delete static_cast<std::shared_ptr<PixelArena>*>(arena); }

    // The image over a slot of an arena, which it keeps alive.
    QImage imageInSlot(const PixelSlot& slot)
    {
        std::uint8_t* pixels = slot.arena->data() + slot.offset;
        // Four bytes per pixel with no padding, so a 100-pixel row spans 400 bytes. The heap
        // shared_ptr keeps the arena alive for as long as the image lives.
        return QImage(pixels, slot.width, slot.height, slot.width * 4, QImage::Format_RGB32, releaseArena, new std::shared_ptr<PixelArena>(slot.arena));
    }

    constexpr unsigned largestSide = 16384;

    bool plausibleSize(const jpeg_decompress_struct& info, ErrorManager& errors)
    {
        // Both zero sides and sides beyond largestSide are refused; the size goes into the message
        // for the caller to raise.
        if (info.image_width > 0 && info.image_height > 0 && info.image_width <= largestSide && info.image_height <= largestSide)
            return true;
        std::snprintf(errors.message, sizeof errors.message, "unsupported size %ux%u", info.image_width, info.image_height);
        return false;
    }

    // Reads the headers for the size and, given an image to fill, the pixels.
    // Kept free of objects with destructors, since longjmp skips them.
    bool decodeInto(std::span<const std::uint8_t> bytes, const PixelSlot* slot, QSize& size, QImage* image, ErrorManager& errors)
    {
        jpeg_decompress_struct info {};
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = onError;
        errors.base.emit_message = onMessage;
        if (setjmp(errors.jump)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        // With TRUE, a stream of tables without an image is an error, so a read that returns has a
        // size.
        jpeg_read_header(&info, TRUE);
        if (!plausibleSize(info, errors)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        size = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
        // Without an image to fill, only the size was wanted, as jpegSize asks.
        if (!image) {
            jpeg_destroy_decompress(&info);
            return true;
        }
        // BGRA puts each pixel's bytes in the order QImage::Format_RGB32 uses on a little-endian
        // machine.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        // The slot's memory is used only when its size matches the output; otherwise a fresh image
        // is allocated.
        if (slot && slot->arena && static_cast<int>(info.output_width) == slot->width && static_cast<int>(info.output_height) == slot->height)
            *image = imageInSlot(*slot);
        else
            *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
        // Null here means the image memory could not be allocated.
        if (image->isNull()) {
            std::snprintf(errors.message, sizeof errors.message, "out of memory");
            jpeg_destroy_decompress(&info);
            return false;
        }
        // One row per call, decoded straight into the image's own row.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }

    void checkStart(std::span<const std::uint8_t> bytes)
    {
        // Short input, and input not opening with the bytes every JPEG file starts with, is
        // refused before libjpeg sees it.
        if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
            throw RuntimeError::invalidPicture("not a JPEG file");
    }

} // namespace

QSize Picture::jpegSize(std::span<const std::uint8_t> bytes)
{
    checkStart(bytes);
    QSize size;
    ErrorManager errors;
    if (!decodeInto(bytes, nullptr, size, nullptr, errors))
        throw RuntimeError::invalidPicture(errors.message);
    return size;
}

PictureRef Picture::fromJpeg(std::span<const std::uint8_t> bytes, const PixelSlot* slot)
{
    checkStart(bytes);
    QSize size;
    QImage image;
    ErrorManager errors;
    if (!decodeInto(bytes, slot, size, &image, errors))
        throw RuntimeError::invalidPicture(errors.message);
    return std::make_shared<const Picture>(std::move(image));
}

const QImage& Picture::image() const
{
    // A picture built from an image returns it; one built over a decoding defers to the picture
    // the decoding holds at m_index.
    if (!m_decoding)
        return m_image;
    return m_decoding->picture(m_index)->image();
}

} // namespace forms
