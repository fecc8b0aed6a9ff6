/*
 * Draws each frame of the engine and writes it as a JPEG into the folder, stopping at the first
 * failure. run checks the arguments and the folder, then hands each image index from 1 to
 * slotCount to writeFrame. writeFrame maps the index to a crank slot, renders it with
 * EngineArtwork, encodes it with JpegWriter and saves it through writeFile. Every failure comes
 * back as an optional message, and main prints it and exits with status 1.
 */
#include "CrankSlider.h"
#include "EngineArtwork.h"
#include "JpegWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// Build-time tool: draws the twenty frames and writes OUTDIR/image1-NN.jpg,
// where NN is the image-array index; element i shows frame-table slot 21 - i.

namespace {

using Failure = std::optional<std::string>;

std::string frameFileName(int imageIndex)
{
    char name[32] = {};
    // Zero-pads to two digits, e.g. index 7 gives image1-07.jpg.
    std::snprintf(name, sizeof name, "image1-%02d.jpg", imageIndex);
    return name;
}

Failure writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return "cannot open " + path.string() + ": " + std::strerror(errno);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed before the check so that an error while flushing buffered bytes is
    // caught too.
    out.close();
    if (!out)
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

Failure writeFrame(const std::filesystem::path& folder, int imageIndex)
{
    // Index 1 maps to slot 20, i.e. 360 degrees, which is bottom dead centre again; index 20 maps
    // to slot 1, i.e. 18 degrees.
    const CrankSlider crank = CrankSlider::atSlot(CrankSlider::slotOfImage(imageIndex));
    const JpegWriter::Result jpeg = JpegWriter::encode(EngineArtwork(crank).render());
    const std::filesystem::path path = folder / frameFileName(imageIndex);
    // When encoding fails no file is written for that frame.
    if (!jpeg.error.empty())
        return "cannot encode " + path.string() + ": " + jpeg.error;
    return writeFile(path, jpeg.bytes);
}

Failure run(int argc, char** argv)
{
    if (argc != 2)
        return "usage: frames-tool OUTDIR (writes image1-01.jpg .. image1-20.jpg into OUTDIR)";
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    const bool isFolder = std::filesystem::is_directory(folder, error);
    if (error)
        return "cannot look at " + folder.string() + ": " + error.message();
    if (!isFolder)
        return "not a folder: " + folder.string();
    // Frames written before a failure stay in the folder.
    for (int imageIndex = 1; imageIndex <= CrankSlider::slotCount; ++imageIndex) {
        if (Failure failure = writeFrame(folder, imageIndex))
            return failure;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const Failure failure = run(argc, argv);
    if (!failure)
        return 0;
    std::fprintf(stderr, "frames-tool: %s\n", failure->c_str());
    return 1;
}
