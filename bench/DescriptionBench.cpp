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

// The whole window built as start-up builds it: read, checked, twenty frames
// decoded on the builder's threads, the widgets and the timer made. Wall time,
// since most of the work runs on other threads; taking the previous window
// down is left out.
void BM_BuildForm(benchmark::State& state)
{
    std::string_view text = embeddedDescriptionText();
    std::span<const std::uint8_t> records = embeddedPictureRecords();
    std::optional<forms::BuiltForm> built;
    for (auto _ : state) {
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
        built.emplace(forms::buildForm(text, records));
    }
}
BENCHMARK(BM_BuildForm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
