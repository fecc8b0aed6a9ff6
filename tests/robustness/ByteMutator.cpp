/*
 * Implements the seeded mutations: each method draws from the one generator through pick and
 * chance, clamps its position into the range and the current size, changes the bytes in place and
 * returns an account of the change. Because every draw comes from that generator in call order,
 * the same seed and the same calls replay the same changes.
 */
#include "ByteMutator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Bytes that mean something to the description's reader or to a JPEG decoder
// turn up more often than chance would have them.
constexpr std::array<std::uint8_t, 24> telling { '0', '9', '-', '.', '"', '\'', '=', '@', ' ', '\t', '\n', '\r', '\0', 'E', 'e', '_',
    0x7F, 0x80, 0xC0, 0xD8, 0xD9, 0xDA, 0xFF, 0x01 };

// Whole values for setField32: zero, small counts, and the edges of the signed 16- and 32-bit
// ranges and of unsigned 32-bit.
constexpr std::array<std::uint32_t, 10> edge32 { 0, 1, 7, 8, 9, 0x7FFF, 0x8000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF };

// Text replacements for setNumber around the signed 16- and 32-bit limits, one too large for 64
// bits, and one in exponent form.
constexpr std::array<std::string_view, 12> edgeNumbers { "-1", "0", "1", "14", "15", "32767", "32768", "-32769", "2147483647",
    "2147483648", "99999999999999999999", "1e9" };

std::string at(std::size_t position) { return " at " + std::to_string(position); }

std::size_t lineStart(const Bytes& text, std::size_t position)
{
    while (position > 0 && text[position - 1] != '\n')
        --position;
    return position;
}

// Returns one past the newline so a copied line keeps it, or the size when the last line has none.
std::size_t lineEnd(const Bytes& text, std::size_t position)
{
    while (position < text.size() && text[position] != '\n')
        ++position;
    return std::min(position + 1, text.size());
}

} // namespace

std::uint8_t ByteMutator::someByte()
{
    if (chance(0.5))
        return telling[pick(0, telling.size())];
    return static_cast<std::uint8_t>(pick(0, 256));
}

std::size_t ByteMutator::position(ByteRange range, std::size_t size)
{
    // Clamps the range to the current size; an empty result returns its start directly, because
    // pick draws from [from, to - 1] and needs from < to. Worked: range {10, 20} on 12 bytes gives
    // 10 or 11, and {15, 20} gives 12.
    std::size_t to = std::min(range.to, size);
    std::size_t from = std::min(range.from, to);
    return from == to ? from : pick(from, to);
}

std::string ByteMutator::replaceByte(Bytes& bytes, ByteRange range)
{
    if (bytes.empty())
        return "nothing to replace";
    // position returns the size itself for an empty range at the end; clamping keeps the write on
    // the last byte.
    std::size_t p = std::min(position(range, bytes.size()), bytes.size() - 1);
    std::uint8_t value = someByte();
    bytes[p] = value;
    return "byte" + at(p) + " set to " + std::to_string(value);
}

std::string ByteMutator::flipBit(Bytes& bytes, ByteRange range)
{
    if (bytes.empty())
        return "nothing to flip";
    std::size_t p = std::min(position(range, bytes.size()), bytes.size() - 1);
    int bit = static_cast<int>(pick(0, 8));
    bytes[p] = static_cast<std::uint8_t>(bytes[p] ^ (1u << bit));
    return "bit " + std::to_string(bit) + " flipped" + at(p);
}

std::string ByteMutator::truncate(Bytes& bytes, ByteRange range)
{
    // A non-empty range inside the bytes gives p below the size, so at least one byte goes; an
    // empty range at the end cuts nothing.
    std::size_t p = position(range, bytes.size());
    bytes.resize(p);
    return "cut to " + std::to_string(p) + " bytes";
}

std::string ByteMutator::eraseRun(Bytes& bytes, ByteRange range)
{
    std::size_t p = position(range, bytes.size());
    // One to sixteen bytes, limited to what remains after p, so count is zero when p equals the
    // size.
    std::size_t count = std::min(pick(1, 17), bytes.size() - p);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(p), bytes.begin() + static_cast<std::ptrdiff_t>(p + count));
    return std::to_string(count) + " bytes taken out" + at(p);
}

std::string ByteMutator::insertRun(Bytes& bytes, ByteRange range)
{
    // size + 1 lets the run go after the last byte.
    std::size_t p = position(range, bytes.size() + 1);
    std::size_t count = pick(1, 17);
    Bytes run;
    for (std::size_t i = 0; i < count; ++i)
        run.push_back(someByte());
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(p), run.begin(), run.end());
    return std::to_string(count) + " bytes put in" + at(p);
}

std::string ByteMutator::setField32(Bytes& bytes, ByteRange range)
{
    if (bytes.size() < 4)
        return "no room for a 32-bit field";
    // Clamped so all four bytes fit; a range near the end moves the field back.
    std::size_t p = std::min(position(range, bytes.size()), bytes.size() - 4);
    std::uint32_t old = static_cast<std::uint32_t>(bytes[p]) | static_cast<std::uint32_t>(bytes[p + 1]) << 8
        | static_cast<std::uint32_t>(bytes[p + 2]) << 16 | static_cast<std::uint32_t>(bytes[p + 3]) << 24;
    // The nearby value is old - 4 to old + 4 in unsigned arithmetic, so an old 0 can wrap to
    // 0xFFFFFFFC.
    std::uint32_t value = chance(0.5) ? edge32[pick(0, edge32.size())] : old + static_cast<std::uint32_t>(pick(0, 9)) - 4u;
    for (int i = 0; i < 4; ++i)
        bytes[p + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return "32-bit field" + at(p) + " set to " + std::to_string(value);
}

std::string ByteMutator::setNumber(Bytes& text)
{
    std::vector<std::size_t> starts;
    // Keeps only the first digit of each run, so "120" offers one start, not three.
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        bool afterDigit = i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
        if (digit && !afterDigit)
            starts.push_back(i);
    }
    if (starts.empty())
        return "no number to change";
    std::size_t start = starts[pick(0, starts.size())];
    std::size_t end = start;
    // The number runs on over dots, so "1.25" is replaced whole; a sign before it stays, so "-3"
    // set to "-1" reads "--1".
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
        ++end;
    std::string_view value = edgeNumbers[pick(0, edgeNumbers.size())];
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(start), text.begin() + static_cast<std::ptrdiff_t>(end));
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(start), value.begin(), value.end());
    return "number" + at(start) + " set to " + std::string(value);
}

std::string ByteMutator::moveLine(Bytes& text)
{
    if (text.empty())
        return "no line to move";
    // a and b are the starts of the lines holding two random positions.
    std::size_t a = lineStart(text, pick(0, text.size()));
    Bytes line(text.begin() + static_cast<std::ptrdiff_t>(a), text.begin() + static_cast<std::ptrdiff_t>(lineEnd(text, a)));
    std::size_t b = lineStart(text, pick(0, text.size()));
    if (chance(0.5)) {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(b), line.begin(), line.end());
        return "line" + at(a) + " copied to " + std::to_string(b);
    }
    if (b < a)
        std::swap(a, b);
    std::size_t aEnd = lineEnd(text, a);
    // Both picks landed on one line, whose end then passes b.
    if (aEnd > b)
        return "line" + at(a) + " left in place";
    Bytes first(text.begin() + static_cast<std::ptrdiff_t>(a), text.begin() + static_cast<std::ptrdiff_t>(aEnd));
    Bytes second(text.begin() + static_cast<std::ptrdiff_t>(b), text.begin() + static_cast<std::ptrdiff_t>(lineEnd(text, b)));
    // Rebuilds the text as prefix, second line, the lines between, first line, rest.
    Bytes swapped(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(a));
    swapped.insert(swapped.end(), second.begin(), second.end());
    swapped.insert(swapped.end(), text.begin() + static_cast<std::ptrdiff_t>(aEnd), text.begin() + static_cast<std::ptrdiff_t>(b));
    swapped.insert(swapped.end(), first.begin(), first.end());
    swapped.insert(swapped.end(), text.begin() + static_cast<std::ptrdiff_t>(lineEnd(text, b)), text.end());
    text = std::move(swapped);
    return "lines" + at(a) + " and " + std::to_string(b) + " swapped";
}

std::string ByteMutator::anyChange(Bytes& bytes, ByteRange range)
{
    // Six kinds with equal odds; the default takes the sixth, setField32.
    switch (pick(0, 6)) {
    case 0:
        return replaceByte(bytes, range);
    case 1:
        return flipBit(bytes, range);
    case 2:
        return truncate(bytes, range);
    case 3:
        return eraseRun(bytes, range);
    case 4:
        return insertRun(bytes, range);
    default:
        return setField32(bytes, range);
    }
}
