#include "Description.h"
#include "RuntimeError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The input read as a window description, and as picture records at offset 0
// and at the offset its first byte names. A RuntimeError is the reader's
// answer to bad input, so it ends a run normally; anything else (a crash, a
// sanitizer report, another exception) is what the fuzzer hunts for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        forms::readDescription(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const forms::RuntimeError&) {
    }
    std::span<const std::uint8_t> records(data, size);
    for (std::int64_t offset : { std::int64_t { 0 }, std::int64_t { size > 0 ? data[0] : 0 } }) {
        try {
            forms::pictureRecord(records, offset, "Image1(1)");
        } catch (const forms::RuntimeError&) {
        }
    }
    return 0;
}
