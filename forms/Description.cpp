/*
 * Turns the text of a window description into a tree of controls, and reads and writes the binary
 * picture records it refers to. readDescription takes one line at a time, dropping comments, blank
 * lines and lines starting with '#', and keeps a stack of open controls: Begin adds a child to the
 * innermost one and pushes it, End pops it, and any other line becomes a setting of the innermost
 * control, its value read by parseValue. A picture record is a 4-byte little-endian count, then
 * "lt", two zero bytes, a 4-byte length and a JPEG file; appendPictureRecord writes that layout
 * and pictureRecord checks it. Errors throw an invalid-description run-time error, those from the
 * text naming their line.
 */
#include "Description.h"

#include "RuntimeError.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace forms {

namespace {

    // Counts open controls, the window included: a Begin with 16 already open fails.
    constexpr int maxDepth = 16;
    // The "lt" tag, two zero bytes and a 4-byte little-endian length, which together come before
    // the JPEG.
    constexpr std::size_t recordHeaderSize = 8;

    [[noreturn]] void fail(int line, const std::string& what)
    {
        throw RuntimeError::badDescription("line " + std::to_string(line) + ": " + what);
    }

    bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    std::string_view trim(std::string_view s)
    {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    }

    // Skips leading spaces and takes the longest run of word characters; when the text does not
    // start with a letter or underscore the word is empty and rest is only trimmed.
    std::string_view takeWord(std::string_view& rest)
    {
        rest = trim(rest);
        std::size_t length = 0;
        if (!rest.empty() && isWordStart(rest[0])) {
            while (length < rest.size() && isWordChar(rest[length]))
                ++length;
        }
        std::string_view word = rest.substr(0, length);
        rest.remove_prefix(length);
        return word;
    }

    // A comment runs from an apostrophe outside a quoted text to the line's end.
    std::string_view stripComment(std::string_view line)
    {
        // An apostrophe inside a quoted text, as in Caption = "Don't", is kept; a doubled quote
        // toggles twice and so leaves the state as it was.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == '\'' && !quoted)
                return line.substr(0, i);
        }
        return line;
    }

    std::optional<std::int64_t> parseInteger(std::string_view s)
    {
        std::int64_t value = 0;
        // The whole text must be used and only a minus sign is taken: "12a", "+5" or a value
        // beyond 64 bits gives nullopt.
        auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (error != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return value;
    }

    SettingValue parseValue(std::string_view s, int line)
    {
        SettingValue value;
        // The literal as written is kept for every kind; only a text replaces it with its unquoted
        // content.
        value.text = std::string(s);
        if (s.empty())
            fail(line, "a setting without a value");
        if (s.front() == '"') {
            if (s.size() < 2 || s.back() != '"')
                fail(line, "a text without its closing quote");
            std::string text;
            std::string_view inner = s.substr(1, s.size() - 2);
            for (std::size_t i = 0; i < inner.size(); ++i) {
                if (inner[i] == '"') {
                    // A doubled quote stands for one: "a""b" becomes a"b, the index stepping over
                    // the second quote.
                    if (i + 1 >= inner.size() || inner[i + 1] != '"')
                        fail(line, "a lone quote inside a text (write it twice)");
                    ++i;
                }
                text += inner[i];
            }
            value.kind = SettingValue::Kind::Text;
            value.text = text;
            return value;
        }
        if (s.front() == '@') {
            auto offset = parseInteger(s.substr(1));
            if (!offset || *offset < 0)
                fail(line, "a picture record offset that is not a number: " + std::string(s));
            value.kind = SettingValue::Kind::PictureRecord;
            value.integer = *offset;
            return value;
        }
        if (isWordStart(s.front())) {
            for (char c : s) {
                if (!isWordChar(c))
                    fail(line, "not a value: " + std::string(s));
            }
            value.kind = SettingValue::Kind::Word;
            return value;
        }
        // Integer is tried before Decimal, so "7" is Integer 7 with decimal 7.0; an integer too
        // large for 64 bits falls through and is read as a Decimal.
        if (auto integer = parseInteger(s)) {
            value.kind = SettingValue::Kind::Integer;
            value.integer = *integer;
            value.decimal = static_cast<double>(*integer);
            return value;
        }
        double decimal = 0.0;
        // The fixed format takes digits with an optional point but no exponent, so "1e3" stops at
        // 'e' and fails.
        auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), decimal, std::chars_format::fixed);
        if (error != std::errc() || end != s.data() + s.size())
            fail(line, "not a value: " + std::string(s));
        value.kind = SettingValue::Kind::Decimal;
        value.decimal = decimal;
        return value;
    }

    std::uint32_t readLittleEndian32(const std::uint8_t* p)
    {
        // Byte 0 is the lowest: the bytes 08 00 00 00 read as 8.
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16
            | static_cast<std::uint32_t>(p[3]) << 24;
    }

    void appendLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    }

} // namespace

const Setting* ControlNode::find(std::string_view settingName) const
{
    for (const Setting& setting : settings) {
        if (setting.name == settingName)
            return &setting;
    }
    return nullptr;
}

// Each pointer in open stays valid: a new child is added only to the innermost open control, whose
// earlier children are all closed, and root lives in an optional that is never moved while
// parsing.
ControlNode readDescription(std::string_view text)
{
    std::optional<ControlNode> root;
    std::vector<ControlNode*> open;
    int lineNumber = 0;
    bool closed = false;

    while (!text.empty()) {
        // A last line without a newline is taken whole; a carriage return before a newline is
        // removed by trim as white space.
        std::size_t newline = text.find('\n');
        std::string_view rawLine = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;

        // Checked on the raw line, so a NUL inside a comment fails too.
        if (std::memchr(rawLine.data(), '\0', rawLine.size()))
            fail(lineNumber, "a NUL byte in the text");
        std::string_view line = trim(stripComment(rawLine));
        if (line.empty() || line.front() == '#')
            continue;

        std::string_view rest = line;
        std::string_view first = takeWord(rest);
        if (first == "Begin") {
            std::string_view type = takeWord(rest);
            std::string_view name = takeWord(rest);
            if (type.empty() || name.empty() || !trim(rest).empty())
                fail(lineNumber, "Begin takes a control type and a name");
            if (open.size() >= maxDepth)
                fail(lineNumber, "controls nested too deeply");
            ControlNode node { std::string(type), std::string(name), lineNumber, {}, {} };
            if (open.empty()) {
                if (root)
                    fail(lineNumber, "a second window: " + std::string(name));
                root = std::move(node);
                open.push_back(&*root);
            } else {
                open.back()->children.push_back(std::move(node));
                open.push_back(&open.back()->children.back());
            }
            continue;
        }
        // Begin is handled above this check, so a Begin after the window's End fails as a second
        // window, and anything else after it fails here.
        if (closed)
            fail(lineNumber, "text after the window's End");
        if (first == "End") {
            if (!trim(rest).empty())
                fail(lineNumber, "End takes nothing after it");
            if (open.empty())
                fail(lineNumber, "End without Begin");
            open.pop_back();
            closed = open.empty();
            continue;
        }
        if (first.empty())
            fail(lineNumber, "not a setting: " + std::string(line));
        rest = trim(rest);
        if (rest.empty() || rest.front() != '=')
            fail(lineNumber, "a setting needs '=' after its name");
        if (open.empty())
            fail(lineNumber, "a setting outside any control");
        rest.remove_prefix(1);
        ControlNode& owner = *open.back();
        if (owner.find(first))
            fail(lineNumber, owner.name + " has " + std::string(first) + " twice");
        owner.settings.push_back({ std::string(first), parseValue(trim(rest), lineNumber), lineNumber });
    }
    if (!root)
        fail(lineNumber, "no window in the description");
    if (!open.empty())
        fail(lineNumber, "the description ends inside " + open.back()->name + " (an End is missing)");
    return std::move(*root);
}

std::span<const std::uint8_t> pictureRecord(std::span<const std::uint8_t> records, std::int64_t offset, const std::string& owner)
{
    auto bad = [&](const std::string& what) { return RuntimeError::badDescription(owner + ": Picture: " + what); };
    // The 4-byte count must fit: with 10 bytes of records, offset 7 passes the first test but
    // leaves 3 bytes and fails.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > records.size() || records.size() - static_cast<std::size_t>(offset) < 4)
        throw bad("the record at offset " + std::to_string(offset) + " lies outside the picture records");
    std::span<const std::uint8_t> rest = records.subspan(static_cast<std::size_t>(offset));
    std::uint32_t count = readLittleEndian32(rest.data());
    rest = rest.subspan(4);
    if (count < recordHeaderSize)
        throw bad("record count " + std::to_string(count) + " is shorter than its header");
    // The count covers the header and the JPEG but not itself; bytes beyond it are allowed, as
    // further records may follow.
    if (count > rest.size())
        throw bad("record count " + std::to_string(count) + " runs past the end of the data (" + std::to_string(rest.size()) + " bytes left)");
    // Indexing is in range because the count is at least 8 and no larger than rest.
    if (rest[0] != 'l' || rest[1] != 't' || rest[2] != 0 || rest[3] != 0)
        throw bad("the record header does not start with \"lt\" and two zero bytes");
    std::uint32_t length = readLittleEndian32(rest.data() + 4);
    // For a 100-byte JPEG the count is 108 and the length 100; the record takes 112 bytes in all.
    if (length != count - recordHeaderSize)
        throw bad("header length " + std::to_string(length) + " disagrees with the record count " + std::to_string(count));
    std::span<const std::uint8_t> jpeg = rest.subspan(recordHeaderSize, length);
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        throw bad("the data is not a JPEG file (no start-of-image marker)");
    if (jpeg[jpeg.size() - 2] != 0xFF || jpeg[jpeg.size() - 1] != 0xD9)
        throw bad("the JPEG file does not end with its end-of-image marker");
    return jpeg;
}

std::int64_t appendPictureRecord(std::vector<std::uint8_t>& records, std::span<const std::uint8_t> jpeg)
{
    // Keeps length + 8 within 32 bits for the count field.
    if (jpeg.size() > std::numeric_limits<std::uint32_t>::max() - recordHeaderSize)
        throw RuntimeError::badDescription("a picture too large for its record");
    // The offset is where the count field starts, the value pictureRecord takes; appending leaves
    // earlier offsets unchanged.
    auto offset = static_cast<std::int64_t>(records.size());
    auto length = static_cast<std::uint32_t>(jpeg.size());
    appendLittleEndian32(records, length + static_cast<std::uint32_t>(recordHeaderSize));
    records.insert(records.end(), { 'l', 't', 0, 0 });
    appendLittleEndian32(records, length);
    records.insert(records.end(), jpeg.begin(), jpeg.end());
    return offset;
}

} // namespace forms
