/*
 * Times the decoding of the JPEG pictures embedded in the window description, one frame alone and
 * all twenty in turn. Each benchmark first reads the description and collects every picture record
 * as a byte span, then reports throughput as iterations times those bytes.
 */
#include "Description.h"
#include "EmbeddedDescription.h"
#include "Picture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

namespace {

// The JPEG files of the description's pictures, in the order it lists them.
std::vector<std::span<const std::uint8_t>> embeddedJpegs()
{
    forms::ControlNode root = forms::readDescription(embeddedDescriptionText());
    std::vector<std::span<const std::uint8_t>> jpegs;
    for (const forms::ControlNode& child : root.children) {
        const forms::Setting* picture = child.find("Picture");
        // Only children whose Picture setting holds a picture record are collected, so the list
        // can be shorter than the children.
        if (picture && picture->value.kind == forms::SettingValue::Kind::PictureRecord)
            jpegs.push_back(forms::pictureRecord(embeddedPictureRecords(), picture->value.integer, child.name));
    }
    return jpegs;
}

std::int64_t totalBytes(const std::vector<std::span<const std::uint8_t>>& jpegs)
{
    std::int64_t total = 0;
    for (auto jpeg : jpegs)
        total += static_cast<std::int64_t>(jpeg.size());
    return total;
}

void BM_DecodeOneFrame(benchmark::State& state)
{
    // The description is read once, outside the timed loop, so only decoding is measured.
    const std::span<const std::uint8_t> jpeg = embeddedJpegs().front();
    for (auto _ : state) {
        forms::PictureRef picture = forms::Picture::fromJpeg(jpeg);
        benchmark::DoNotOptimize(picture);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(jpeg.size()));
}
BENCHMARK(BM_DecodeOneFrame)->Unit(benchmark::kMillisecond);

// All twenty frames one after another on one core: what start-up would wait
// for without the builder's threads.
void BM_DecodeTwentySequentially(benchmark::State& state)
{
    const std::vector<std::span<const std::uint8_t>> jpegs = embeddedJpegs();
    // With any other count the figure would measure different work, so the benchmark is skipped.
    if (jpegs.size() != 20) {
        state.SkipWithError("the description does not hold twenty pictures");
        return;
    }
    for (auto _ : state) {
        for (auto jpeg : jpegs) {
            forms::PictureRef picture = forms::Picture::fromJpeg(jpeg);
            benchmark::DoNotOptimize(picture);
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(jpegs));
}
BENCHMARK(BM_DecodeTwentySequentially)->Unit(benchmark::kMillisecond);

} // namespace
