/*
 * Walks the stream marker by marker: SOI, EOI and RSTn stand alone, other markers take a
 * big-endian length that counts its own two bytes, and after SOS the bytes are counted as
 * entropy-coded data up to the next real marker. Every failure returns the segments read so far
 * with error() set.
 */
#include "JpegSegments.h"

#include <string>
#include <utility>

namespace {

constexpr unsigned char kSoi = 0xD8;
constexpr unsigned char kEoi = 0xD9;
constexpr unsigned char kSos = 0xDA;

bool isRestart(unsigned char marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

} // namespace

JpegSegments JpegSegments::parse(const std::vector<unsigned char>& bytes)
{
    JpegSegments result;
    std::size_t at = 0;
    // Returns a copy taken after the message is set, so the segments already read go out with it.
    const auto fail = [&result](std::string message) {
        result.m_error = std::move(message);
        return result;
    };

    while (at < bytes.size()) {
        if (bytes[at] != 0xFF)
            return fail("expected a marker at byte " + std::to_string(at));
        const std::size_t markerAt = at;
        // Stepping past both marker bytes before the check catches a lone 0xFF as the last byte.
        at += 2;
        if (at > bytes.size())
            return fail("stream breaks off in a marker");
        const unsigned char marker = bytes[markerAt + 1];
        if (marker == kEoi) {
            result.m_segments.push_back({marker});
            if (at != bytes.size())
                return fail(std::to_string(bytes.size() - at) + " bytes after EOI");
            return result;
        }
        if (marker == kSoi || isRestart(marker)) {
            result.m_segments.push_back({marker});
            continue;
        }
        if (at + 2 > bytes.size())
            return fail("stream breaks off in a segment length");
        // Worked: length bytes 00 10 give 16, so the payload is the 14 bytes after the length
        // field.
        const std::size_t length = bytes[at] * 256u + bytes[at + 1];
        if (length < 2 || at + length > bytes.size())
            return fail("segment length runs past the end at byte " + std::to_string(markerAt));
        result.m_segments.push_back({marker, {bytes.begin() + static_cast<long>(at + 2), bytes.begin() + static_cast<long>(at + length)}});
        at += length;
        if (marker != kSos)
            continue;
        // Entropy-coded data runs to the next marker that is neither a stuffed
        // zero byte nor a restart marker.
        while (at < bytes.size()) {
            // A real marker stops the scan with at still on its 0xFF, for the outer loop to read;
            // a stuffed FF 00 falls through and both bytes count as entropy data.
            if (bytes[at] == 0xFF && at + 1 < bytes.size() && bytes[at + 1] != 0x00 && !isRestart(bytes[at + 1]))
                break;
            if (bytes[at] == 0xFF && at + 1 < bytes.size() && isRestart(bytes[at + 1])) {
                result.m_segments.push_back({bytes[at + 1]});
                at += 2;
                continue;
            }
            ++result.m_entropyBytes;
            ++at;
        }
    }
    // Reached when the bytes run out, an empty stream included.
    return fail("no EOI marker");
}

const std::vector<JpegSegment>& JpegSegments::segments() const
{
    return m_segments;
}

std::vector<unsigned char> JpegSegments::markers() const
{
    std::vector<unsigned char> markers;
    for (const JpegSegment& segment : m_segments)
        markers.push_back(segment.marker);
    return markers;
}

std::size_t JpegSegments::entropyBytes() const
{
    return m_entropyBytes;
}

const std::string& JpegSegments::error() const
{
    return m_error;
}
