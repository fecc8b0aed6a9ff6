#include "DecodedJpeg.h"

#include <csetjmp>
#include <cstddef>

#include <jpeglib.h>

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Decodes into rgb. A libjpeg error leaves this frame by longjmp, so it holds
// no object with a destructor of its own.
bool decompress(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& rgb, int& width, int& height, ErrorTrap& trap)
{
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jumpOnError;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    rgb.resize(stride * static_cast<std::size_t>(height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

DecodedJpeg DecodedJpeg::decode(const std::vector<unsigned char>& bytes)
{
    DecodedJpeg result;
    ErrorTrap trap;
    if (!decompress(bytes, result.m_rgb, result.m_width, result.m_height, trap)) {
        result = DecodedJpeg{};
        result.m_error = trap.message;
    }
    return result;
}

int DecodedJpeg::width() const
{
    return m_width;
}

int DecodedJpeg::height() const
{
    return m_height;
}

Rgb DecodedJpeg::pixel(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * m_width + x) * 3;
    return {m_rgb[at], m_rgb[at + 1], m_rgb[at + 2]};
}

const std::string& DecodedJpeg::error() const
{
    return m_error;
}
