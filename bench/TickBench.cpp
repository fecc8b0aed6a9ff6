#include "PaintCounter.h"
#include "StartedWindow.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// One tick while the drawing runs forwards: the command is applied, the
// position moves on and Picture1 is handed the next frame, which it paints at
// once into the offscreen platform's backing store.
void BM_TickRunning(benchmark::State& state)
{
    StartedWindow started(StartedWindow::Shown::Yes);
    Drovik_Radial_tilting& window = started.window();
    forms::PictureRef before = window.Picture1.picture();
    window.OnTimerTick();
    if (window.Picture1.picture() == before) {
        state.SkipWithError("a running tick did not change the picture");
        return;
    }
    for (auto _ : state)
        window.OnTimerTick();
}
BENCHMARK(BM_TickRunning);

// The tick and a pass of the event loop after it, as the program runs them:
// the pass finds no paint left over, and paints_per_tick shows each tick
// painted once.
void BM_TickRunningAndRepaint(benchmark::State& state)
{
    StartedWindow started(StartedWindow::Shown::Yes);
    Drovik_Radial_tilting& window = started.window();
    PaintCounter paints(window.Picture1);
    for (auto _ : state) {
        window.OnTimerTick();
        QCoreApplication::processEvents();
    }
    state.counters["paints_per_tick"] = benchmark::Counter(paints.count(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickRunningAndRepaint)->Unit(benchmark::kMicrosecond);

// A tick while the drawing stands: "." stepped once and left no command, so
// the tick shows the picture already on show and nothing is repainted.
void BM_TickStanding(benchmark::State& state)
{
    StartedWindow started(StartedWindow::Shown::Yes);
    Drovik_Radial_tilting& window = started.window();
    std::int16_t stop = '.';
    window.OnPictureKeyPress(stop);
    window.OnTimerTick();
    forms::PictureRef standing = window.Picture1.picture();
    window.OnTimerTick();
    if (window.Picture1.picture() != standing) {
        state.SkipWithError("the drawing did not stand after '.'");
        return;
    }
    for (auto _ : state)
        window.OnTimerTick();
}
BENCHMARK(BM_TickStanding);

} // namespace
