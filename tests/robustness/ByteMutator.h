#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Half-open range of byte positions that a mutation may touch.
struct ByteRange {
    std::size_t from = 0;
    std::size_t to = 0;
};

// Seeded random changes to a byte string: a byte replaced or a bit flipped,
// the string cut short, bytes taken out or put in, a little-endian 32-bit
// field or a number in a text set to an edge value. Each call makes one
// change and returns what it did, so that a failing case can be replayed
// from its seed and read in the failure message.
class ByteMutator {
public:
    explicit ByteMutator(std::uint64_t seed)
        : m_random(seed)
    {
    }

    // Any one of the changes below, inside the range.
    std::string anyChange(Bytes& bytes, ByteRange range);

    std::string replaceByte(Bytes& bytes, ByteRange range);
    std::string flipBit(Bytes& bytes, ByteRange range);
    std::string truncate(Bytes& bytes, ByteRange range);
    std::string eraseRun(Bytes& bytes, ByteRange range);
    std::string insertRun(Bytes& bytes, ByteRange range);
    // Sets the four bytes at a position in the range to an edge value or to
    // their value plus or minus a little.
    std::string setField32(Bytes& bytes, ByteRange range);
    // Replaces one run of digits in a text with an edge value ("-1", "0",
    // "2147483648", ...); the text is left alone when it has no digit.
    std::string setNumber(Bytes& text);
    // Copies one text line over another place or swaps two lines.
    std::string moveLine(Bytes& text);

    std::size_t pick(std::size_t from, std::size_t to) { return std::uniform_int_distribution<std::size_t>(from, to - 1)(m_random); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }

private:
    std::uint8_t someByte();
    std::size_t position(ByteRange range, std::size_t size);

    std::mt19937_64 m_random;
};
