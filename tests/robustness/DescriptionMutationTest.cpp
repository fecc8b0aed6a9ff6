#include "ByteMutator.h"
#include "Description.h"
#include "Drovik_Radial_tilting.h"
#include "EmbeddedDescription.h"
#include "FormBuilder.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// Mutations of the window description the program carries and of its picture
// records: whatever the bytes, building the window must end in a clean
// run-time error or in a window that works, never in a crash, a hang, another
// exception or a sanitizer report.
//
// Every case is seeded; a failure names its seed and the change it made.
// TV_MUTATION_SEED picks another base seed, TV_MUTATION_SCALE multiplies the
// number of cases (0.1 for a quick look, 10 for a long hunt), and
// TV_MUTATION_TRACE=1 prints each case before it runs, to name the one that
// crashes.

namespace {

std::uint64_t baseSeed()
{
    const char* seed = std::getenv("TV_MUTATION_SEED");
    return seed ? std::strtoull(seed, nullptr, 10) : 20241214;
}

bool tracing() { return std::getenv("TV_MUTATION_TRACE") != nullptr; }

int scaled(int cases)
{
    const char* scale = std::getenv("TV_MUTATION_SCALE");
    double factor = scale ? std::strtod(scale, nullptr) : 1.0;
    return std::max(1, static_cast<int>(cases * factor));
}

std::string_view asText(const Bytes& bytes) { return { reinterpret_cast<const char*>(bytes.data()), bytes.size() }; }

Bytes toBytes(std::string_view text) { return { text.begin(), text.end() }; }

// Where each picture record starts, in the order the description names them.
std::vector<std::size_t> recordOffsets()
{
    std::vector<std::size_t> offsets;
    for (const forms::ControlNode& child : forms::readDescription(embeddedDescriptionText()).children) {
        const forms::Setting* picture = child.find("Picture");
        if (picture && picture->value.kind == forms::SettingValue::Kind::PictureRecord)
            offsets.push_back(static_cast<std::size_t>(picture->value.integer));
    }
    return offsets;
}

// How far a JPEG file's headers reach: up to the end of its start-of-scan
// segment, where the entropy-coded data begins.
std::size_t jpegHeaderLength(std::span<const std::uint8_t> jpeg)
{
    std::size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF) {
        std::size_t length = static_cast<std::size_t>(jpeg[p + 2]) << 8 | jpeg[p + 3];
        if (jpeg[p + 1] == 0xDA)
            return std::min(p + 2 + length, jpeg.size());
        p += 2 + length;
    }
    return std::min<std::size_t>(p, jpeg.size());
}

// The real description with a single element of Image1, the one of the first
// Begin Image block, whose picture record offset is then "@OFFSET" to fill in.
std::string onePictureTemplate()
{
    std::string text(embeddedDescriptionText());
    std::size_t first = text.find("   Begin Image");
    std::size_t firstEnd = text.find("   End\n", first);
    std::size_t rest = firstEnd + 7;
    std::size_t formEnd = text.rfind("End");
    std::string single = text.substr(0, rest) + text.substr(formEnd);
    std::size_t at = single.find("@", first);
    std::size_t atEnd = single.find('\n', at);
    return single.substr(0, at) + "@OFFSET" + single.substr(atEnd);
}

// The inputs every case starts from, made once.
const Bytes& realText()
{
    static const Bytes text = toBytes(embeddedDescriptionText());
    return text;
}

const Bytes& realRecords()
{
    static const Bytes records(embeddedPictureRecords().begin(), embeddedPictureRecords().end());
    return records;
}

const std::vector<std::size_t>& realOffsets()
{
    static const std::vector<std::size_t> offsets = recordOffsets();
    return offsets;
}

// Sets a record's count to an edge value or near its own, and its header's
// length to agree with it, so that only the checks against the data itself
// (where the record ends, the JPEG file's markers) can catch the change.
std::string resizeRecord(ByteMutator& mutator, Bytes& records, std::size_t header)
{
    std::string change = mutator.setField32(records, { header, header + 1 });
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = count << 8 | records[header + static_cast<std::size_t>(i)];
    const std::uint32_t length = count - 8;
    for (int i = 0; i < 4; ++i)
        records[header + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    return change + ", the header's length agreeing";
}

enum class Outcome { Refused, Built };

class DescriptionMutationTest : public testing::Test {
protected:
    // Runs one case and reports anything but a run-time error or a good result.
    Outcome check(const std::string& what, const std::function<void()>& build)
    {
        SCOPED_TRACE(what);
        if (m_tracing)
            std::fprintf(stderr, "%s\n", what.c_str());
        try {
            build();
            ++m_built;
            return Outcome::Built;
        } catch (const forms::RuntimeError&) {
            ++m_refused;
            return Outcome::Refused;
        } catch (const std::exception& error) {
            ADD_FAILURE() << what << ": threw " << typeid(error).name() << ": " << error.what();
        } catch (...) {
            ADD_FAILURE() << what << ": threw something that is not an exception";
        }
        return Outcome::Refused;
    }

    // The whole window from the bytes; when it builds, start-up and a few
    // ticks must run and show frames.
    static void buildWindow(const Bytes& text, const Bytes& records)
    {
        Drovik_Radial_tilting window(forms::buildForm(asText(text), records));
        window.OnActivate();
        for (int tick = 0; tick < 21; ++tick)
            window.OnTimerTick();
        if (!window.Picture1.picture())
            ADD_FAILURE() << "a window that built shows no frame after its start-up";
    }

    // Only the form, for descriptions that are not the engine window's; a
    // picture that decodes has the size its element declares.
    static void buildFormOnly(const Bytes& text, const Bytes& records)
    {
        forms::BuiltForm built = forms::buildForm(asText(text), records);
        for (const auto& [index, image] : built.imageArray("Image1").elements()) {
            if (!image.picture || image.picture->image().size() != image.geometryPx.size())
                ADD_FAILURE() << "Image1(" << index << ") built without a picture of its size";
        }
    }

    void TearDown() override
    {
        RecordProperty("built", m_built);
        RecordProperty("refused", m_refused);
    }

    // The records to mutate, copied afresh for each case into one buffer that
    // keeps its memory: a new 2.6 MB buffer per case would cost a sanitizer
    // build far more than the case itself.
    Bytes& freshRecords()
    {
        if (m_records.capacity() < m_realRecords.size() + 64)
            m_records.reserve(m_realRecords.size() + 64);
        m_records.assign(m_realRecords.begin(), m_realRecords.end());
        return m_records;
    }

    static std::string label(std::uint64_t seed, const std::string& change) { return "seed " + std::to_string(seed) + ": " + change; }

    const Bytes& m_text = realText();
    const Bytes& m_realRecords = realRecords();
    const std::vector<std::size_t>& m_offsets = realOffsets();
    const bool m_tracing = tracing();
    Bytes m_records;
    int m_built = 0;
    int m_refused = 0;
};

TEST_F(DescriptionMutationTest, UnchangedInputsBuildTheWindow)
{
    EXPECT_EQ(check("the unchanged description", [&] { buildWindow(m_text, m_realRecords); }), Outcome::Built);
}

// The text mutated, the real records behind it: every change to a value,
// a keyword, a line or the length of the text.
TEST_F(DescriptionMutationTest, MutatedTextEndsInAnErrorOrAWorkingWindow)
{
    const int cases = scaled(300);
    for (int i = 0; i < cases; ++i) {
        std::uint64_t seed = baseSeed() + static_cast<std::uint64_t>(i);
        ByteMutator mutator(seed);
        Bytes text = m_text;
        std::string change;
        switch (mutator.pick(0, 4)) {
        case 0:
            change = mutator.setNumber(text);
            break;
        case 1:
            change = mutator.moveLine(text);
            break;
        default:
            change = mutator.anyChange(text, { 0, text.size() });
            break;
        }
        check(label(seed, change), [&] { buildWindow(text, m_realRecords); });
    }
    // Both outcomes, or the mutations missed what they aim at.
    EXPECT_GT(m_refused, 0);
    EXPECT_GT(m_built, 0);
}

// The records' headers (count, "lt" and length) mutated under the real text,
// the count and length sometimes together.
TEST_F(DescriptionMutationTest, MutatedRecordHeadersEndInAnError)
{
    const int cases = scaled(1500);
    for (int i = 0; i < cases; ++i) {
        std::uint64_t seed = baseSeed() + 1'000'000 + static_cast<std::uint64_t>(i);
        ByteMutator mutator(seed);
        Bytes& records = freshRecords();
        std::size_t header = m_offsets[mutator.pick(0, m_offsets.size())];
        std::string change = mutator.chance(0.3) ? resizeRecord(mutator, records, header) : mutator.anyChange(records, { header, header + 12 });
        check(label(seed, change), [&] { buildWindow(m_text, records); });
    }
    // A change that happens to write the byte already there still builds.
    EXPECT_GT(m_refused, cases * 9 / 10);
}

// The records cut short or made longer or shorter anywhere: every record
// after the change moves away from the offset the text gives it.
TEST_F(DescriptionMutationTest, RecordsOfAnotherLengthEndInAnError)
{
    const int cases = scaled(1500);
    for (int i = 0; i < cases; ++i) {
        std::uint64_t seed = baseSeed() + 2'000'000 + static_cast<std::uint64_t>(i);
        ByteMutator mutator(seed);
        Bytes& records = freshRecords();
        ByteRange everywhere { 0, records.size() };
        std::string change;
        switch (mutator.pick(0, 3)) {
        case 0:
            change = mutator.truncate(records, everywhere);
            break;
        case 1:
            change = mutator.eraseRun(records, everywhere);
            break;
        default:
            change = mutator.insertRun(records, everywhere);
            break;
        }
        check(label(seed, change), [&] { buildWindow(m_text, records); });
    }
    EXPECT_GT(m_refused, cases * 9 / 10);
}

// The JPEG files mutated, mostly in their headers (markers, tables, frame
// and scan headers) and sometimes in the coded data. Each case builds a form
// with one picture, the one changed, so that only it is decoded.
TEST_F(DescriptionMutationTest, MutatedPicturesEndInAnErrorOrADecodedPicture)
{
    const std::string textTemplate = onePictureTemplate();
    const int cases = scaled(1200);
    for (int i = 0; i < cases; ++i) {
        std::uint64_t seed = baseSeed() + 3'000'000 + static_cast<std::uint64_t>(i);
        ByteMutator mutator(seed);
        std::size_t record = m_offsets[mutator.pick(0, m_offsets.size())];
        std::span<const std::uint8_t> jpeg = forms::pictureRecord(m_realRecords, static_cast<std::int64_t>(record), "Image1");
        std::size_t start = record + 12;
        std::size_t headerEnd = start + jpegHeaderLength(jpeg);
        ByteRange range = mutator.chance(0.8) ? ByteRange { start, headerEnd + 16 } : ByteRange { start, start + jpeg.size() };
        Bytes& records = freshRecords();
        std::string change = mutator.chance(0.85) ? (mutator.chance(0.5) ? mutator.replaceByte(records, range) : mutator.flipBit(records, range))
                                                  : mutator.anyChange(records, range);
        std::string text = textTemplate;
        text.replace(text.find("@OFFSET") + 1, 6, std::to_string(record));
        check(label(seed, change), [&] { buildFormOnly(toBytes(text), records); });
    }
    EXPECT_GT(m_refused, 0);
    EXPECT_GT(m_built, 0);
}

} // namespace
