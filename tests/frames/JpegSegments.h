#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One marker of a JPEG stream with the bytes of its segment after the length
// field; markers that carry no segment (SOI, EOI, RSTn) have an empty payload.
struct JpegSegment {
    unsigned char marker = 0;
    std::vector<unsigned char> payload{};
};

// Splits a JPEG stream into its markers and counts the entropy-coded bytes
// between them, without decoding anything. Parsing stops at EOI; a stream that
// breaks off, or goes on after EOI, is reported in error().
class JpegSegments {
public:
    static JpegSegments parse(const std::vector<unsigned char>& bytes);

    const std::vector<JpegSegment>& segments() const;
    std::vector<unsigned char> markers() const;
    std::size_t entropyBytes() const;
    const std::string& error() const;

private:
    std::vector<JpegSegment> m_segments{};
    std::size_t m_entropyBytes = 0;
    std::string m_error{};
};
