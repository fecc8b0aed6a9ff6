#include "PictureDecoding.h"
#include "RuntimeError.h"
#include "TestPictures.h"

#include <QColor>
#include <QSize>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace forms {
namespace {

    // Five pictures of odd sizes and distinct colours, and one whose coded
    // data ends early behind sound headers.
    struct Pictures {
        std::vector<QColor> colours { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta };
        std::vector<QSize> sizes { { 7, 5 }, { 9, 4 }, { 7, 5 }, { 33, 17 }, { 1, 1 } };
        std::vector<std::vector<std::uint8_t>> jpegs;

        Pictures()
        {
            for (std::size_t i = 0; i < colours.size(); ++i)
                jpegs.push_back(test::jpegOf(test::solidImage(sizes[i], colours[i])));
            std::vector<std::uint8_t> cut = test::jpegOf(test::noiseImage(QSize(32, 24), 3));
            cut.erase(cut.end() - static_cast<std::ptrdiff_t>(cut.size() / 3), cut.end() - 2);
            jpegs.push_back(std::move(cut));
            sizes.push_back({ 32, 24 });
        }

        std::vector<PictureDecoding::Source> sources() const
        {
            std::vector<PictureDecoding::Source> result;
            for (std::size_t i = 0; i < jpegs.size(); ++i)
                result.push_back({ jpegs[i], sizes[i], "Picture" + std::to_string(i) });
            return result;
        }
    };

    // Whether the threads are ahead of the taker, not yet started or absent,
    // each picture is its own, the same object every time it is taken, and
    // the broken one fails every time with its owner's name.
    TEST(PictureDecodingTest, EveryPictureIsItsOwnWhoeverDecodesIt)
    {
        using Priority = PictureDecoding::Priority;
        using Start = PictureDecoding::Start;
        const Pictures pictures;
        const std::tuple<std::size_t, Priority, Start> cases[] = {
            { 0, Priority::Normal, Start::Now },
            { 1, Priority::Normal, Start::Now },
            { 3, Priority::Normal, Start::Now },
            { 8, Priority::Normal, Start::Now },
            { 3, Priority::Lowest, Start::Now },
            { 3, Priority::Lowest, Start::Later },
        };
        for (auto [threads, priority, start] : cases) {
            SCOPED_TRACE(std::to_string(threads) + " threads" + (priority == Priority::Lowest ? ", lowest priority" : "")
                + (start == Start::Later ? ", started by the first taker" : ""));
            PictureDecoding decoding(pictures.sources(), threads, priority, start);
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = pictures.colours.size(); i-- > 0;) {
                    PictureRef picture = decoding.picture(i);
                    ASSERT_TRUE(picture);
                    EXPECT_EQ(picture->image().size(), pictures.sizes[i]) << i;
                    EXPECT_TRUE(test::isAbout(picture->image(), pictures.colours[i])) << i;
                    EXPECT_EQ(decoding.picture(i), picture) << i;
                }
                try {
                    decoding.picture(pictures.colours.size());
                    ADD_FAILURE() << "the broken picture decoded";
                } catch (const RuntimeError& error) {
                    EXPECT_EQ(error.number(), 321);
                    EXPECT_THAT(error.what(), testing::HasSubstr("Picture5: Picture: Invalid picture"));
                }
            }
        }
    }

    // A window closed before its pictures are taken must not wait for them
    // all, nor leave a thread writing into freed pixels (the sanitizer build
    // sees that).
    TEST(PictureDecodingTest, EndsCleanlyWithPicturesStillDecoding)
    {
        const Pictures pictures;
        for (int i = 0; i < 20; ++i) {
            PictureDecoding decoding(pictures.sources(), 4);
            if (i % 2)
                decoding.picture(0);
        }
    }

    TEST(PictureDecodingTest, NoMoreThreadsThanPicturesOrFour)
    {
        EXPECT_EQ(PictureDecoding::threadsFor(0), 0u);
        EXPECT_EQ(PictureDecoding::threadsFor(1), 1u);
        EXPECT_LE(PictureDecoding::threadsFor(20), 4u);
        EXPECT_GE(PictureDecoding::threadsFor(20), 1u);
    }

} // namespace
} // namespace forms
