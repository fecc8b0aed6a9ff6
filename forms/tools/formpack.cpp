// formpack: turns a window description whose pictures name JPEG files
//   Picture = file "image1-20.jpg"
// into the description the program carries, whose pictures name records
//   Picture = @0
// in a records file written beside it. Usage:
//   formpack TEMPLATE PICTURE_DIR OUT_TEXT OUT_RECORDS

#include "Description.h"
#include "RuntimeError.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole file in binary mode; an empty file gives an empty vector, and only a file that
// cannot be opened throws.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Truncates any existing file. The stream is checked after the write, so a failed open and a
// failed write both end in the same exception.
void writeBytes(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 means wrong usage; 1 means any std::exception caught below.
    if (argc != 5) {
        std::cerr << "usage: formpack TEMPLATE PICTURE_DIR OUT_TEXT OUT_RECORDS\n";
        return 2;
    }
    try {
        std::filesystem::path pictureDir = argv[2];
        std::ifstream in(argv[1]);
        if (!in)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::vector<std::uint8_t> records;
        std::ostringstream text;
        const std::string marker = "Picture = file \"";
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            // Only the first marker on a line is replaced; text before it and after the closing
            // quote is kept unchanged.
            std::size_t at = line.find(marker);
            if (at != std::string::npos) {
                std::size_t end = line.find('"', at + marker.size());
                if (end == std::string::npos)
                    throw std::runtime_error("line " + std::to_string(lineNumber) + ": unterminated file name");
                // Takes the name between the marker and the next quote, e.g. `Picture = file
                // "image1-20.jpg"` gives image1-20.jpg, which is then read from PICTURE_DIR.
                std::string file = line.substr(at + marker.size(), end - at - marker.size());
                std::vector<std::uint8_t> jpeg = readBytes(pictureDir / file);
                std::int64_t offset = forms::appendPictureRecord(records, jpeg);
                forms::pictureRecord(records, offset, file);
                // With an offset of 0 the line becomes `Picture = @0`, keeping whatever followed
                // the closing quote.
                line = line.substr(0, at) + "Picture = @" + std::to_string(offset) + line.substr(end + 1);
            }
            text << line << '\n';
        }
        std::string out = text.str();
        // The result must read back cleanly.
        forms::readDescription(out);
        // Nothing is written unless the check above passes; the text goes first, so a failure
        // writing the records leaves the text file already written.
        writeBytes(argv[3], out.data(), out.size());
        writeBytes(argv[4], records.data(), records.size());
    } catch (const std::exception& error) {
        std::cerr << "formpack: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
