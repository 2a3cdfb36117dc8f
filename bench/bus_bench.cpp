// Benchmarks of the event bus: a broadcast to six listeners, beside the plain loop it should cost about
// as much as (six std::function calls), and a broadcast by name for comparison.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "bench_support.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/run/world.h"

namespace {

constexpr int kListeners = 6;

// Each listener adds what it hears to its own total, so no call can be folded away. The handler is
// kept out of line on both sides, as the game's handlers are (each in its own file): the figures
// compare the ways of reaching the handlers, not a handler inlined into a loop against one that
// cannot be.
struct Counter {
    std::int64_t total = 0;
    [[gnu::noinline]] void OnBallMerged(std::int32_t value) { total += value; }
};

// A world with six counters listening to the merge event, as the level listens to it in play.
class BusWorld {
public:
    BusWorld() : world_(TestWorldSettings(scratch_)) {
        for (Counter& counter : counters_) {
            Messenger<std::int32_t>::AddListener(Message::OnBallMerged,
                                                 Listener(&counter, &Counter::OnBallMerged));
        }
    }

    std::int64_t Total() const {
        std::int64_t total = 0;
        for (const Counter& counter : counters_) {
            total += counter.total;
        }
        return total;
    }

private:
    bench::ScratchFolder scratch_;
    engine::World world_;
    std::array<Counter, kListeners> counters_{};
};

// The call site as the game writes it: the event made once, then broadcast by index.
void BM_BroadcastToSixListeners(benchmark::State& state) {
    BusWorld bus;
    static const MessengerEvent merged(Message::OnBallMerged);
    std::int32_t value = 2;
    for (auto _ : state) {
        Messenger<std::int32_t>::Broadcast(merged, value);
        value ^= 6;
    }
    benchmark::DoNotOptimize(bus.Total());
    state.counters["listeners"] = kListeners;
}
BENCHMARK(BM_BroadcastToSixListeners);

// The same broadcast with the event given by its name, looked up on every call.
void BM_BroadcastToSixListenersByName(benchmark::State& state) {
    BusWorld bus;
    std::int32_t value = 2;
    for (auto _ : state) {
        Messenger<std::int32_t>::Broadcast(Message::OnBallMerged, value);
        value ^= 6;
    }
    benchmark::DoNotOptimize(bus.Total());
    state.counters["listeners"] = kListeners;
}
BENCHMARK(BM_BroadcastToSixListenersByName);

// The reference: what the six calls cost with no bus at all.
void BM_FunctionLoopSixListeners(benchmark::State& state) {
    std::array<Counter, kListeners> counters{};
    std::vector<std::function<void(std::int32_t)>> listeners;
    for (Counter& counter : counters) {
        listeners.emplace_back([&counter](std::int32_t value) { counter.OnBallMerged(value); });
    }
    std::int32_t value = 2;
    for (auto _ : state) {
        for (const std::function<void(std::int32_t)>& listener : listeners) {
            listener(value);
        }
        benchmark::DoNotOptimize(listeners.data());
        value ^= 6;
    }
    std::int64_t total = 0;
    for (const Counter& counter : counters) {
        total += counter.total;
    }
    benchmark::DoNotOptimize(total);
    state.counters["listeners"] = kListeners;
}
BENCHMARK(BM_FunctionLoopSixListeners);

} // namespace

BENCHMARK_MAIN();
