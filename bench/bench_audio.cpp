// Audio costs in real time: the mixer with many voices, synthesised engines, clip loading.
// "core_pct" is the percentage of one core the work takes to keep up with playback (the
// library prints it with an "s" suffix, as for any inverted rate).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "kits/enginesound/EngineRecipeBook.h"
#include "kits/enginesound/EngineVoice.h"

namespace {

constexpr int kBlock = 512;  // frames per device callback

void reportRealTime(benchmark::State& state) {
    const double audioSeconds = double(state.iterations()) * kBlock / engine::kAudioSampleRate;
    state.counters["core_pct"] =
        benchmark::Counter(audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 32 clips from the shipped library, looping so none ends during the run.
void BM_Mix32Voices(benchmark::State& state) {
    engine::ClipLibrary lib;
    std::vector<std::string> errors;
    if (!lib.loadFile(engine::ClipLibrary::defaultPath(), errors)) {
        state.SkipWithError("content/sounds.json did not load");
        return;
    }
    engine::Mixer mixer;
    const std::vector<std::string> names = lib.names();
    for (int i = 0; i < 32; ++i)
        mixer.play(lib.get(names[size_t(i) % names.size()]),
                   {.volume = 0.1f, .pan = float(i % 5 - 2) / 2.0f, .loop = true});
    std::vector<float> out(kBlock * engine::Mixer::kChannels);
    for (auto _ : state) {
        mixer.mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state);
}
BENCHMARK(BM_Mix32Voices);

// Eight engines of every recipe, revving, mixed as the device would pull them.
void BM_Mix8EngineVoices(benchmark::State& state) {
    const auto& book = kits::enginesound::EngineRecipeBook::shipped();
    const std::vector<std::string> names = book.names();
    if (names.empty()) {
        state.SkipWithError("no engine recipes");
        return;
    }
    engine::Mixer mixer;
    std::vector<std::shared_ptr<kits::enginesound::EngineVoice>> voices;
    for (int i = 0; i < 8; ++i) {
        auto v = std::make_shared<kits::enginesound::EngineVoice>(*book.find(names[size_t(i) % names.size()]),
                                                                  uint32_t(i + 1));
        v->setLoad(0.8f);
        voices.push_back(v);
        mixer.playStream(v, {.volume = 0.12f});
    }
    std::vector<float> out(kBlock * engine::Mixer::kChannels);
    float rpm = 1000;
    for (auto _ : state) {
        rpm = rpm > 7000 ? 1000 : rpm + 20;
        for (auto& v : voices) v->setRpm(rpm);
        mixer.mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state);
}
BENCHMARK(BM_Mix8EngineVoices);

// Parsing and synthesising every shipped clip, as a scene start does once.
void BM_LoadClipLibrary(benchmark::State& state) {
    for (auto _ : state) {
        engine::ClipLibrary lib;
        std::vector<std::string> errors;
        benchmark::DoNotOptimize(lib.loadFile(engine::ClipLibrary::defaultPath(), errors));
    }
}
BENCHMARK(BM_LoadClipLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
