#pragma once

// The timed frames of one gesture and the figures reported for them as
// benchmark counters: the slowest, the 95th percentile, the mean, textures
// made a frame (mean and most), the texture caches' peak bytes, the
// textures queued for the raster workers a frame, the frames that waited
// for them and the pixels composited a frame.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace benchsupport {

class FrameLog {
public:
    std::vector<double> ms;

    void add(double frameMs, const engine::Renderer& r);
    void report(benchmark::State& state) const;

private:
    double textures_ = 0, queued_ = 0, drawnPixels_ = 0;
    int maxTextures_ = 0;
    std::size_t peakBytes_ = 0, peakInFrame_ = 0;
    int waitedFrames_ = 0, maxWaited_ = 0;
};

}  // namespace benchsupport
