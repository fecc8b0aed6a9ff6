/*
 * Tests buildForm, which turns a packed window description (text plus picture record bytes) into a
 * BuiltForm holding the window, its named controls and the Image1 control array. Each test packs
 * described elements with the test helpers, builds, and then looks controls up by name or by array
 * index. errorOf captures the RuntimeError a build or lookup throws, so its number and message can
 * be checked. Damaged inputs are made by patching the packed records or text before building.
 * Faults in coded picture data only surface when the pixels are asked for, while the faults in the
 * last test stop the build before any window is left behind.
 */
#include "FormBuilder.h"
#include "Image.h"
#include "RuntimeError.h"
#include "TestDescription.h"
#include "TestPictures.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace forms {
namespace {

    using test::ImageElement;
    using test::PackedDescription;

    // Returns a copy of the RuntimeError that work throws, or nullopt if work returns normally; an
    // exception of any other type is not caught and fails the test by itself.
    std::optional<RuntimeError> errorOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const RuntimeError& error) {
            return error;
        }
        return std::nullopt;
    }

    // Three elements with gaps in their indexes, each with its own colour and
    // an odd size, one of them away from the corner.
    std::vector<ImageElement> threeElements()
    {
        // Indexes 1, 2 and 5 leave holes at 0, 3 and 4, so lookups must go by index and not by
        // position. The first two share a place, so only their colours tell their pictures apart.
        // The 9 x 4 element at (2, 3) checks that the picture size follows the element's size and
        // not its offset.
        return {
            { 1, QRect(0, 0, 7, 5), Qt::red, {} },
            { 2, QRect(0, 0, 7, 5), Qt::green, {} },
            { 5, QRect(2, 3, 9, 4), Qt::blue, {} },
        };
    }

    // The count must match so that no extra element slips in; the ASSERTs end the helper at a
    // missing element or picture before it is dereferenced.
    void expectElements(const ControlArray& array, const std::vector<ImageElement>& elements)
    {
        EXPECT_EQ(array.count(), elements.size());
        for (const ImageElement& expected : elements) {
            SCOPED_TRACE("Image1(" + std::to_string(expected.index) + ")");
            // The array takes int16 indexes, hence the casts from the element's int index.
            ASSERT_TRUE(array.contains(static_cast<std::int16_t>(expected.index)));
            const Image& image = array(static_cast<std::int16_t>(expected.index));
            EXPECT_EQ(image.index, expected.index);
            EXPECT_EQ(image.geometryPx, expected.placePx);
            // Every element is expected to start hidden after the build.
            EXPECT_FALSE(image.visible);
            ASSERT_TRUE(image.picture);
            EXPECT_EQ(image.picture->image().size(), expected.placePx.size());
            // Comparing against the expected colour catches a picture attached to the wrong
            // element, which a size check alone would miss for elements 1 and 2.
            EXPECT_TRUE(test::isAbout(image.picture->image(), expected.colour)) << "another element's picture";
        }
    }

    TEST(FormBuilderTest, BuildsTheWindowAndItsControlsFromTheDescription)
    {
        const PackedDescription packed = test::pack(threeElements());
        BuiltForm built = buildForm(packed.text, packed.records);

        EXPECT_EQ(built.name(), "Form1");
        Form& form = built.form();
        EXPECT_EQ(form.windowTitle(), test::captionShown) << "the caption's blanks and quotes are kept as written";
        EXPECT_EQ(form.size(), QSize(400, 720));
        // Equal minimum and maximum sizes are how the fixed border shows up on the widget.
        EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a fixed border";

        PictureBox& box = built.pictureBox("Picture1");
        EXPECT_EQ(box.parentWidget(), &form);
        // The box is 1017 x 769, larger than the 400 x 720 window, so parts of it lie outside the
        // window.
        EXPECT_EQ(box.geometry(), QRect(0, 0, 1017, 769));
        // toScale maps box pixels to the box's own units: the window corner (400, 720) gives about
        // (5.882, 13.974), i.e. about 14.955 units across the box's 1017 pixels.
        QPointF scaled = box.toScale(QPointF(400, 720));
        EXPECT_NEAR(scaled.x(), 5.882007, 1e-5);
        EXPECT_NEAR(scaled.y(), 13.973996, 1e-5);

        EXPECT_EQ(built.timer("Timer1").intervalMs(), 500);

        expectElements(built.imageArray("Image1"), threeElements());
    }

    TEST(FormBuilderTest, ElementsDoNotDependOnTheirOrderInTheDescription)
    {
        std::vector<ImageElement> reversed = threeElements();
        std::reverse(reversed.begin(), reversed.end());
        const PackedDescription forward = test::pack(threeElements());
        const PackedDescription backward = test::pack(reversed);

        BuiltForm first = buildForm(forward.text, forward.records);
        // The same elements, listed in reverse, must give the same array.
        BuiltForm second = buildForm(backward.text, backward.records);

        expectElements(second.imageArray("Image1"), threeElements());
        // Beyond matching the expected list, each index's pixels must be identical between the two
        // builds.
        for (const ImageElement& element : threeElements()) {
            auto index = static_cast<std::int16_t>(element.index);
            EXPECT_EQ(first.imageArray("Image1")(index).picture->image(), second.imageArray("Image1")(index).picture->image()) << element.index;
        }
    }

    TEST(FormBuilderTest, AMissingElementOrControlIsAnError)
    {
        const PackedDescription packed = test::pack(threeElements());
        BuiltForm built = buildForm(packed.text, packed.records);
        const ControlArray& images = built.imageArray("Image1");

        // 0, 3 and 6 lie in or next to the holes around indexes 1, 2 and 5; -1 is negative and
        // 32767 is the largest int16. The message must quote the requested index.
        for (std::int16_t missing : { 0, 3, 6, -1, 32767 }) {
            auto error = errorOf([&] { images(missing); });
            ASSERT_TRUE(error.has_value()) << missing;
            EXPECT_EQ(error->number(), 340);
            EXPECT_EQ(std::string(error->what()), "Control array element '" + std::to_string(missing) + "' doesn't exist");
        }

        // An unknown picture box name, a known name asked for as the wrong control kind, and an
        // unknown array all give 321, unlike the 340 of a missing array element.
        for (auto lookUp : std::vector<std::function<void()>> {
                 [&] { built.pictureBox("Picture2"); },
                 [&] { built.timer("Picture1"); },
                 [&] { built.imageArray("Image2"); },
             }) {
            auto error = errorOf(lookUp);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->number(), 321);
        }
    }

    // A damaged picture record of the one element Image1(1) of 7 x 5 pixels.
    PackedDescription damagedRecord(const std::function<void(std::vector<std::uint8_t>&)>& damage)
    {
        // One red 7 x 5 element is packed, and damage then patches its records in place through
        // the reference.
        PackedDescription packed = test::pack({ { 1, QRect(0, 0, 7, 5), Qt::red, {} } });
        damage(packed.records);
        return packed;
    }

    // Writes value into the four bytes starting at at, lowest byte first: 0x01020304 becomes 04 03
    // 02 01. at + 3 must lie inside bytes.
    void putLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    // Image1(1) with these bytes as its picture.
    PackedDescription withPicture(std::vector<std::uint8_t> jpeg, QSize elementSize = QSize(7, 5))
    {
        // The default size matches the 7 x 5 pictures the callers make; another size sets up the
        // size-mismatch case.
        return test::pack({ { 1, QRect(QPoint(0, 0), elementSize), Qt::red, std::move(jpeg) } });
    }

    // A JPEG file whose markers are all in place but whose entropy-coded data
    // has a marker in its middle, which no decoder can read past cleanly.
    std::vector<std::uint8_t> corruptInTheMiddle()
    {
        std::vector<std::uint8_t> jpeg = test::jpegOf(test::noiseImage(QSize(32, 24), 7));
        const std::uint8_t startOfScan[] = { 0xFF, 0xDA };
        // Position of the first start-of-scan marker.
        auto scan = static_cast<std::size_t>(std::search(jpeg.begin(), jpeg.end(), std::begin(startOfScan), std::end(startOfScan)) - jpeg.begin());
        // The two bytes after the marker are a big-endian segment length that counts itself, so
        // coded data starts that many bytes after them. For example, a marker at 100 with a length
        // of 12 gives 114.
        std::size_t dataStart = scan + 2 + (static_cast<std::size_t>(jpeg[scan + 2]) << 8 | jpeg[scan + 3]);
        // Halfway through the coded data, leaving the last two bytes of the file out of the span
        // so the file still ends as before.
        std::size_t middle = dataStart + (jpeg.size() - 2 - dataStart) / 2;
        // Writes eight two-byte marker pairs, 16 bytes from middle on.
        for (std::size_t i = middle; i < middle + 16; i += 2) {
            jpeg[i] = 0xFF;
            jpeg[i + 1] = 0xD5;
        }
        return jpeg;
    }

    // The pixels decode after the build. Sound headers over coded data that
    // does not decode build, and the fault comes where the pixels are first
    // needed, every time they are asked for, without harming the other
    // pictures.
    TEST(FormBuilderTest, APictureThatDoesNotDecodeFailsWhereItsPixelsAreNeeded)
    {
        // Element 2 gets its pixels from the corrupt bytes. Its 32 x 24 size matches the noise
        // image, so the size checks pass and only decoding can fail.
        const PackedDescription packed = test::pack({
            { 1, QRect(0, 0, 7, 5), Qt::red, {} },
            { 2, QRect(0, 0, 32, 24), {}, corruptInTheMiddle() },
            { 5, QRect(0, 0, 9, 4), Qt::blue, {} },
        });
        // The build itself must succeed despite the corrupt data.
        BuiltForm built = buildForm(packed.text, packed.records);
        const ControlArray& images = built.imageArray("Image1");
        // Asking twice shows that the failure is reported again each time, not remembered as a
        // success or swallowed after the first throw.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            auto error = errorOf([&] { images(2).picture->waitForPixels(); });
            ASSERT_TRUE(error.has_value()) << "attempt " << attempt;
            EXPECT_EQ(error->number(), 321);
            EXPECT_THAT(error->what(), testing::HasSubstr("Image1(2): Picture: Invalid picture")) << "attempt " << attempt;
        }
        // The neighbouring elements still decode to their own colours.
        EXPECT_TRUE(test::isAbout(images(1).picture->image(), Qt::red));
        EXPECT_TRUE(test::isAbout(images(5).picture->image(), Qt::blue));
    }

    TEST(FormBuilderTest, EachFaultInTheDescriptionGetsItsOwnError)
    {
        const PackedDescription valid = test::pack({ { 1, QRect(0, 0, 7, 5), Qt::red, {} } });
        const std::vector<std::uint8_t> goodJpeg = test::jpegOf(test::solidImage(QSize(7, 5), Qt::red));
        // Keeps the valid records and swaps in a changed text, so only the text fault is under
        // test.
        auto withText = [&](std::string text) { return PackedDescription { std::move(text), valid.records }; };

        struct Case {
            const char* what;
            PackedDescription input;
            std::vector<std::string> inMessage;
        };
        // Each case gives a label, the input and fragments the message must contain. Record faults
        // patch byte 5, flip the low bit of byte 8, or set the first four bytes to the records'
        // own size so that the count reaches past the end. Text faults replace one line, drop the
        // final End, or add text before or after the window.
        const std::vector<Case> cases = {
            { "wrong header letters", damagedRecord([](auto& records) { records[5] = 'x'; }), { "Image1(1)", "Picture", "\"lt\"" } },
            { "header length disagreeing with the count", damagedRecord([](auto& records) { records[8] ^= 1; }),
                { "Image1(1)", "Picture", "header length", "disagrees" } },
            { "count running past the data",
                damagedRecord([](auto& records) { putLittleEndian32(records, 0, static_cast<std::uint32_t>(records.size())); }),
                { "Image1(1)", "Picture", "runs past the end" } },
            { "offset outside the records", withText(test::replaced(valid.text, "@0", "@100000")),
                { "Image1(1)", "Picture", "outside the picture records" } },
            { "truncated JPEG", withPicture({ goodJpeg.begin(), goodJpeg.end() - 2 }), { "Image1(1)", "Picture", "end-of-image" } },
            { "not a JPEG", withPicture({ 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0xFF, 0xD9 }), { "Image1(1)", "Picture", "not a JPEG" } },
            { "JPEG headers that do not read", withPicture({ 0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xD9 }), { "Image1(1)", "Picture", "Invalid picture" } },
            { "picture of the wrong size", withPicture(goodJpeg, QSize(8, 5)), { "Image1(1)", "Picture", "7 x 5", "8 x 5" } },
            { "missing Index", withText(test::replaced(valid.text, "      Index           =   1\n", "")), { "Image1", "without an Index" } },
            { "repeated index", test::pack({ { 1, QRect(0, 0, 7, 5), Qt::red, {} }, { 1, QRect(0, 0, 7, 5), Qt::green, {} } }),
                { "Image1", "index 1 is used twice" } },
            { "unknown control type", withText(test::replaced(valid.text, "   Begin Image", "   Begin CommandButton Command1\n   End\n   Begin Image")),
                { "Command1", "unknown control type CommandButton" } },
            { "unknown setting", withText(test::replaced(valid.text, "Begin PictureBox Picture1\n", "Begin PictureBox Picture1\n      ForeColor = 255\n")),
                { "Picture1", "ForeColor", "unknown setting" } },
            { "text where a number belongs", withText(test::replaced(valid.text, "Interval        =   500", "Interval        =   \"fast\"")),
                { "Timer1", "Interval", "whole number" } },
            { "End missing", withText(valid.text.substr(0, valid.text.rfind("End\n"))), { "Form1", "End is missing" } },
            { "second window", withText(valid.text + "Begin Form Form2\nEnd\n"), { "second window" } },
            { "setting outside any control", withText("Caption = \"stray\"\n" + valid.text), { "line 1", "outside any control" } },
        };
        // Top-level windows before the cases, so any case that leaves a partly built window behind
        // is caught.
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The built form is discarded; only whether and what it throws matters.
            auto error = errorOf([&] { buildForm(c.input.text, c.input.records); });
            ASSERT_TRUE(error.has_value()) << "built without complaint";
            // Every description fault shares number 321; the message is printed to show which
            // fault was met instead.
            EXPECT_EQ(error->number(), 321) << error->what();
            for (const std::string& part : c.inMessage)
                EXPECT_NE(std::string(error->what()).find(part), std::string::npos) << "\"" << part << "\" not in: " << error->what();
            EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << "a window was made before the fault was found";
        }
    }

} // namespace
} // namespace forms
