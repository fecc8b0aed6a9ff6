/*
 * Tests how picture records are stored and read back, and how a form description is parsed.
 * appendPictureRecord writes into the same byte vector that pictureRecord later reads, using the
 * offset it returns, so each record is checked by its layout in bytes and by a round trip. The
 * description test parses one text holding nested controls and every kind of setting value into a
 * ControlNode tree.
 */
#include "Description.h"
#include "RuntimeError.h"
#include "TestPictures.h"

#include <QColor>
#include <QSize>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace forms {
namespace {

    // Reads four bytes, lowest first; the caller must make sure at + 3 is inside `bytes`.
    std::uint32_t littleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at)
    {
        return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
            | static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    }

    TEST(PictureRecordTest, AppendedRecordsReadBackAsTheirJpegFiles)
    {
        const std::vector<std::uint8_t> red = test::jpegOf(test::solidImage(QSize(7, 5), Qt::red));
        const std::vector<std::uint8_t> blue = test::jpegOf(test::solidImage(QSize(3, 11), Qt::blue));
        std::vector<std::uint8_t> records;

        // A record: its count, then what the count covers: "lt" and two zero
        // bytes, the JPEG's length, the JPEG.
        const std::int64_t first = appendPictureRecord(records, red);
        ASSERT_EQ(first, 0);
        // With a red JPEG of n bytes, the record takes 4 + 8 + n bytes: a 4-byte count whose value
        // is n + 8, "lt" with two zero bytes, a 4-byte length of n, then the JPEG.
        ASSERT_EQ(records.size(), 4 + 8 + red.size());
        EXPECT_EQ(littleEndian32(records, 0), red.size() + 8);
        EXPECT_EQ(std::string(records.begin() + 4, records.begin() + 8), std::string("lt\0\0", 4));
        EXPECT_EQ(littleEndian32(records, 8), red.size());

        // The second offset is the size of the vector before this record is added, so records
        // follow each other with no gap.
        const std::int64_t second = appendPictureRecord(records, blue);
        ASSERT_EQ(second, static_cast<std::int64_t>(4 + 8 + red.size()));
        ASSERT_EQ(records.size(), 4 + 8 + red.size() + 4 + 8 + blue.size());

        // The name is carried only for error messages, as the next test checks.
        std::span<const std::uint8_t> readRed = pictureRecord(records, first, "Image1(1)");
        std::span<const std::uint8_t> readBlue = pictureRecord(records, second, "Image1(2)");
        EXPECT_TRUE(std::ranges::equal(readRed, red));
        EXPECT_TRUE(std::ranges::equal(readBlue, blue));
    }

    TEST(PictureRecordTest, ARecordCutShortOrBadlyPlacedIsRefused)
    {
        const std::vector<std::uint8_t> jpeg = test::jpegOf(test::solidImage(QSize(7, 5), Qt::red));
        std::vector<std::uint8_t> records;
        appendPictureRecord(records, jpeg);

        struct Case {
            const char* what;
            std::vector<std::uint8_t> records;
            std::int64_t offset = 0;
        };
        // Each case either cuts the single valid record short or points at it from the wrong
        // place. An offset of 1 lands inside the count, which is still within the bytes, so the
        // record must be refused on its contents and not just on its bounds.
        const std::vector<Case> cases = {
            { "the last byte missing", { records.begin(), records.end() - 1 }, 0 },
            { "only the count", { records.begin(), records.begin() + 4 }, 0 },
            { "no records at all", {}, 0 },
            { "an offset inside the record", records, 1 },
            { "an offset at the end", records, static_cast<std::int64_t>(records.size()) },
            { "an offset past the end", records, static_cast<std::int64_t>(records.size()) + 1 },
            { "a negative offset", records, -1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            try {
                pictureRecord(c.records, c.offset, "Image1(4)");
                ADD_FAILURE() << "accepted";
            } catch (const RuntimeError& error) {
                // Every refusal must raise 321 and name the picture in its message, whatever is
                // wrong with the record.
                EXPECT_EQ(error.number(), 321);
                EXPECT_NE(std::string(error.what()).find("Image1(4)"), std::string::npos) << error.what();
            }
        }
    }

    TEST(DescriptionReaderTest, ReadsNestingAndEveryKindOfValue)
    {
        const std::string text = "' leading comment\n"
                                 "Begin Form Main\n"
                                 "   Caption = \"  it's  \"\"here\"\"  \"   ' trailing comment\n"
                                 "   Left = -15\n"
                                 "   Scale = 14.955003\n"
                                 "   Style = FixedSingle\n"
                                 "   Begin PictureBox Box\n"
                                 "      Picture = @1234\n"
                                 "      Begin Timer Tick\n"
                                 "      End\n"
                                 "   End\n"
                                 "End\n";
        ControlNode root = readDescription(text);

        EXPECT_EQ(root.type, "Form");
        EXPECT_EQ(root.name, "Main");
        EXPECT_EQ(root.line, 2);
        // Only the four settings count here; the nested PictureBox goes into children, not
        // settings.
        ASSERT_EQ(root.settings.size(), 4u);

        const Setting* caption = root.find("Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->value.kind, SettingValue::Kind::Text);
        EXPECT_EQ(caption->value.text, "  it's  \"here\"  ");
        EXPECT_EQ(caption->line, 3);

        const Setting* left = root.find("Left");
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->value.kind, SettingValue::Kind::Integer);
        EXPECT_EQ(left->value.integer, -15);

        const Setting* scale = root.find("Scale");
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->value.kind, SettingValue::Kind::Decimal);
        EXPECT_DOUBLE_EQ(scale->value.decimal, 14.955003);

        const Setting* style = root.find("Style");
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->value.kind, SettingValue::Kind::Word);
        EXPECT_EQ(style->value.text, "FixedSingle");

        ASSERT_EQ(root.children.size(), 1u);
        const ControlNode& box = root.children[0];
        EXPECT_EQ(box.name, "Box");
        const Setting* picture = box.find("Picture");
        ASSERT_NE(picture, nullptr);
        // "@1234" becomes its own kind, PictureRecord, with the number stored in `integer`: the
        // offset a picture is read from in the records.
        EXPECT_EQ(picture->value.kind, SettingValue::Kind::PictureRecord);
        EXPECT_EQ(picture->value.integer, 1234);
        ASSERT_EQ(box.children.size(), 1u);
        EXPECT_EQ(box.children[0].type, "Timer");
        EXPECT_EQ(box.children[0].name, "Tick");
    }

} // namespace
} // namespace forms
