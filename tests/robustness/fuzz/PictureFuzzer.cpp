#include "Picture.h"
#include "RuntimeError.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The input decoded as a JPEG file. A RuntimeError is the decoder's answer to
// a bad file, so it ends a run normally; what the fuzzer hunts for is a crash
// or a sanitizer report around the jump out of libjpeg.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        forms::Picture::fromJpeg(std::span<const std::uint8_t>(data, size));
    } catch (const forms::RuntimeError&) {
    }
    return 0;
}
