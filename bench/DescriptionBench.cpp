#include "Description.h"
#include "EmbeddedDescription.h"
#include "FormBuilder.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// The window description's text read into its control tree.
void BM_ReadDescription(benchmark::State& state)
{
    std::string_view text = embeddedDescriptionText();
    for (auto _ : state) {
        forms::ControlNode root = forms::readDescription(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDescription)->Unit(benchmark::kMicrosecond);

// Builds the engine window's form over and over; `then` runs on each one
// inside the measured time. Wall time; taking the previous window down is
// left out.
template<typename Then>
void buildForms(benchmark::State& state, Then then)
{
    std::string_view text = embeddedDescriptionText();
    std::span<const std::uint8_t> records = embeddedPictureRecords();
    std::optional<forms::BuiltForm> built;
    for (auto _ : state) {
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
        built.emplace(forms::buildForm(text, records));
        then(*built);
    }
}

// The window built as start-up builds it: read, checked (the pictures'
// headers included), the widgets and the timer made, the twenty frames left
// decoding on the builder's threads.
void BM_BuildForm(benchmark::State& state)
{
    buildForms(state, [](const forms::BuiltForm&) {});
}
BENCHMARK(BM_BuildForm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same and every frame's pixels waited for, as the ticks that show them
// wait: the whole work, with the frames that no thread has begun decoded by
// the one that waits.
void BM_BuildFormAndWaitForEveryFrame(benchmark::State& state)
{
    buildForms(state, [](const forms::BuiltForm& built) {
        for (const auto& [index, image] : built.imageArray("Image1").elements())
            image.picture->waitForPixels();
    });
}
BENCHMARK(BM_BuildFormAndWaitForEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
