// Whole-file loading, asset search and streamed chunk loading (cache hits and misses).
#include "BenchReport.h"
#include <benchmark/benchmark.h>

#include "engine/files/Loader.h"
#include "engine/files/PathRegistry.h"
#include "engine/files/StreamedFile.h"
#include "platform/DeviceProfile.h"
#include "tests/support/ChunkedFileWriter.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ChunkedFileWriter;
using testsupport::PatternBytes;

// The argument is the file's size in bytes. The file is written before the timed loop, so an
// iteration times one load and the unload that gives its buffer back; without that unload, memory
// would grow with the iteration count.
void BM_LoadFile(benchmark::State& state) {
    testsupport::TempDir dir;
    std::string path = dir.Write("blob.bin", PatternBytes(1, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::uint32_t size = 0;
        unsigned char* data = mw::Loader::LoadFile(path, &size);
        benchmark::DoNotOptimize(data);
        mw::Loader::UnloadFile(data);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// 4096 and 262144 bytes.
BENCHMARK(BM_LoadFile)->Arg(4 << 10)->Arg(256 << 10);

// The profile is shared by the whole program, so it is filled in before the registry is created
// and reset after the registry is destroyed; otherwise these folders would stay set for benchmarks
// that run later.
void BM_FindFile(benchmark::State& state) {
    testsupport::TempDir dir;
    platform::ResetProfile();
    platform::Profile().titlePath = dir / "Title";
    platform::Profile().dataRoot = dir / "Data";
    platform::Profile().packageId = "BENCH";
    dir.Write("Title/Audio/clip.wav", std::string("x"));
    mw::PathRegistry::Create();
    mw::PathRegistry& r = *mw::PathRegistry::sm_pInstance;
    // Five packs before the title's own folders, as with every extra downloaded.
    for (int i = 0; i < 5; ++i) r.m_AudioPaths.push_back(dir / ("Pack" + std::to_string(i) + "/Files"));
    std::string found;
    for (auto _ : state) benchmark::DoNotOptimize(r.FindFile(r.m_AudioPaths, "clip.wav", found));
    mw::PathRegistry::Destroy();
    platform::ResetProfile();
}
BENCHMARK(BM_FindFile);

// Sixteen chunks of 32768 bytes, 512 KiB before any compression, each with a pattern made from its
// own index. Returns the path of the file written into dir, which the caller must keep alive while
// it reads.
std::string WriteChunkedFile(const testsupport::TempDir& dir, bool compressed) {
    ChunkedFileWriter w;
    w.Compressed(compressed).StaticData(PatternBytes(9, 256));
    for (std::uint32_t i = 0; i < 16; ++i) w.AddChunk(i, PatternBytes(i, 32 << 10));
    return dir.Write("world.render", w.Build());
}

void BM_StreamedChunkHit(benchmark::State& state) {
    testsupport::TempDir dir;
    mw::StreamedFile file;
    file.Load(WriteChunkedFile(dir, true), 4);
    // This load has no matching release, so the loop's pairs of load and release begin with chunk
    // 3 already loaded.
    file.LoadChunk(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.LoadChunk(3));
        file.ReleaseChunk(3);
    }
}
BENCHMARK(BM_StreamedChunkHit);

// Three chunks through two slots: every load reads (and unpacks) its chunk.
void BM_StreamedChunkMiss(benchmark::State& state) {
    testsupport::TempDir dir;
    mw::StreamedFile file;
    file.Load(WriteChunkedFile(dir, state.range(0) != 0), 2);
    std::uint32_t next = 0;
    for (auto _ : state) {
        // Runs 0, 1, 2, 0, and so on, releasing each chunk before the next is asked for.
        std::uint32_t index = next++ % 3;
        benchmark::DoNotOptimize(file.LoadChunk(index));
        file.ReleaseChunk(index);
    }
    // Counts unpacked bytes, 32768 a load, so the plain and the compressed rates compare directly.
    state.SetBytesProcessed(state.iterations() * (32 << 10));
}
// 0 stores the chunks plain, 1 compressed.
BENCHMARK(BM_StreamedChunkMiss)->Arg(0)->Arg(1);

} // namespace

// Interleaved repetitions, medians (BenchReport.h).
int main(int argc, char** argv) { return benchreport::Run(argc, argv); }
