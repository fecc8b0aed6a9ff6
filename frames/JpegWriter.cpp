#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return;
// we jump back to the caller with the formatted message instead of exiting.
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

// All ones: every coefficient is kept, so the frames lose nothing but the
// chrominance subsampling and rounding.
constexpr unsigned int kUnitQuantisation[DCTSIZE2] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

void setParameters(jpeg_compress_struct& info)
{
    jpeg_set_defaults(&info);
    info.write_JFIF_header = TRUE;
    info.JFIF_major_version = 1;
    info.JFIF_minor_version = 1;
    info.density_unit = 1;
    info.X_density = 100;
    info.Y_density = 100;
    info.write_Adobe_marker = FALSE;
    info.arith_code = FALSE;
    info.optimize_coding = FALSE;
    info.restart_interval = 0;
    info.restart_in_rows = 0;
    info.dct_method = JDCT_ISLOW;

    jpeg_add_quant_table(&info, 0, kUnitQuantisation, 100, TRUE);
    jpeg_add_quant_table(&info, 1, kUnitQuantisation, 100, TRUE);

    jpeg_component_info* components = info.comp_info;
    components[0].h_samp_factor = 2;
    components[0].v_samp_factor = 2;
    components[0].quant_tbl_no = 0;
    components[0].dc_tbl_no = 0;
    components[0].ac_tbl_no = 0;
    for (int i = 1; i < 3; ++i) {
        components[i].h_samp_factor = 1;
        components[i].v_samp_factor = 1;
        components[i].quant_tbl_no = 1;
        components[i].dc_tbl_no = 1;
        components[i].ac_tbl_no = 1;
    }
}

// Runs the compressor over rows of packed RGB. A libjpeg error leaves this
// frame by longjmp, so nothing here may own a resource with a destructor; the
// caller frees *output whether or not the run succeeded.
bool compress(const QImage& rgb, unsigned char** output, unsigned long* outputSize, ErrorTrap& trap)
{
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jumpOnError;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }

    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    setParameters(info);

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg only reads the rows it is given, whatever the pointer type says.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        if (jpeg_write_scanlines(&info, &row, 1) != 1) {
            // Only a suspending destination refuses a row, and ours never suspends.
            std::snprintf(trap.message, sizeof trap.message, "libjpeg refused row %u", info.next_scanline);
            jpeg_destroy_compress(&info);
            return false;
        }
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

JpegWriter::Result JpegWriter::encode(const QImage& image)
{
    if (image.isNull())
        return {.error = "the picture is empty"};

    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    ErrorTrap trap;
    const bool encoded = compress(rgb, &output, &outputSize, trap);

    Result result;
    if (encoded)
        result.bytes.assign(output, output + outputSize);
    else
        result.error = trap.message;
    std::free(output);
    return result;
}
