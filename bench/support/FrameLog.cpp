#include "FrameLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace benchsupport {

void FrameLog::add(double frameMs, const engine::Renderer& r) {
    // GLINTORA_BENCH_FRAME_DUMP=<ms>: one line on stderr for each frame at
    // least that slow, its renderer phases split out (to find what a slow
    // frame spends).
    static const double dumpOver = [] {
        const char* env = std::getenv("GLINTORA_BENCH_FRAME_DUMP");
        return env ? std::atof(env) : -1.0;
    }();
    if (dumpOver >= 0 && frameMs >= dumpOver) {
        const engine::RenderStats& s = r.stats();
        std::fprintf(stderr,
                     "frame %zu %.2f ms: made %d queued %d waited %d | install %.2f request %.2f "
                     "draw %.2f flush %.2f trim %.2f | in flight %zu, tex %.1f MiB\n",
                     ms.size(), frameMs, s.textureMisses, s.rasterQueued, s.rasterWaited,
                     s.installMs, s.requestMs, s.drawMs, s.flushMs, s.trimMs, r.rasterPending(),
                     static_cast<double>(r.textureBytes()) / (1 << 20));
    }
    ms.push_back(frameMs);
    textures_ += r.stats().textureMisses;
    queued_ += r.stats().rasterQueued;
    drawnPixels_ += static_cast<double>(r.stats().drawnPixels);
    maxTextures_ = std::max(maxTextures_, r.stats().textureMisses);
    peakBytes_ = std::max(peakBytes_, r.textureBytes());
    peakInFrame_ = std::max(peakInFrame_, r.peakTextureBytes());
    waitedFrames_ += r.stats().rasterWaited > 0 ? 1 : 0;
    maxWaited_ = std::max(maxWaited_, r.stats().rasterWaited);
}

void FrameLog::report(benchmark::State& state) const {
    if (ms.empty())
        return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto n = sorted.size();
    double sum = 0;
    for (double v : sorted)
        sum += v;
    state.counters["frames"] = static_cast<double>(n);
    state.counters["max_ms"] = sorted.back();
    state.counters["p95_ms"] = sorted[std::min(n - 1, n * 95 / 100)];
    state.counters["mean_ms"] = sum / static_cast<double>(n);
    state.counters["tex_per_frame"] = textures_ / static_cast<double>(n);
    state.counters["tex_max_frame"] = maxTextures_;
    state.counters["peak_tex_MiB"] = static_cast<double>(peakBytes_) / (1 << 20);
    state.counters["queued_per_frame"] = queued_ / static_cast<double>(n);
    // Millions of pixels composited a frame (the software target's).
    state.counters["mpix_per_frame"] = drawnPixels_ / 1e6 / static_cast<double>(n);
    // Held at once, mid-frame included (since the back end was made).
    state.counters["peak_tex_any_MiB"] = static_cast<double>(peakInFrame_) / (1 << 20);
    // Frames that waited for the raster workers, and the most one waited for.
    state.counters["waited_frames"] = waitedFrames_;
    state.counters["waited_max"] = maxWaited_;
}

}  // namespace benchsupport
