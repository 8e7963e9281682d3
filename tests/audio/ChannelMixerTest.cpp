// The engine's channel mixer, run without a device: what one call of the
// device's callback writes for the channels set up before it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/ChannelMixer.h"

namespace {

using engine::AudioChunk;
using engine::ChannelMixer;

// Checks the samples the channel mixer writes and the state its channels keep, with each mix call
// standing for one callback of the device. Sounds are chunks that point into the tests' own sample
// vectors, which therefore have to outlive their playback. The third argument of play counts extra
// rounds, with -1 for endless, and volumes run up to 128. The helper fills the buffer with a
// nonzero value first, so samples the mixer failed to write would show.
std::vector<std::int16_t> mixSamples(ChannelMixer& mixer, std::size_t count) {
    std::vector<std::int16_t> out(count, 12345);  // not silence: the mix clears it
    mixer.mix(reinterpret_cast<std::uint8_t*>(out.data()),
              static_cast<int>(count * sizeof(std::int16_t)));
    return out;
}

TEST(ChannelMixer, AddsChannelsWithTheirVolumesAndClips) {
    const std::vector<std::int16_t> a{1000, -1000, 30000, -30000};
    const std::vector<std::int16_t> b{500, 500, 10000, -10000};
    const AudioChunk ca{a.data(), a.size()}, cb{b.data(), b.size()};
    struct Case {
        const char* what;
        int volumeA, volumeB, master;
        std::vector<std::int16_t> expected;
    };
    // For the third sample, 30000 + 10000 is clipped to 32767, and with the first channel at 64 it
    // is 15000 + 10000 = 25000. A master of 64 gives 20000, so it applies before clipping; after
    // it, the result would be 16383.
    for (const Case& c : {
             Case{"full volume adds and clips", 128, 128, 128, {1500, -500, 32767, -32768}},
             Case{"half the first", 64, 128, 128, {1000, 0, 25000, -25000}},
             Case{"master halves both", 128, 128, 64, {750, -250, 20000, -20000}},
             Case{"silent channel", 0, 128, 128, {500, 500, 10000, -10000}},
         }) {
        SCOPED_TRACE(c.what);
        // A new mixer for each case, so no channel or volume carries over.
        ChannelMixer mixer;
        mixer.setMasterVolume(c.master);
        ASSERT_TRUE(mixer.play(0, &ca, 0, c.volumeA));
        ASSERT_TRUE(mixer.play(3, &cb, 0, c.volumeB));
        EXPECT_EQ(mixSamples(mixer, 4), c.expected);
    }
}

TEST(ChannelMixer, ChannelsFinishLoopPauseAndHalt) {
    const std::vector<std::int16_t> s{100, 200, 300};
    const AudioChunk chunk{s.data(), s.size()};
    ChannelMixer mixer;
    ASSERT_TRUE(mixer.play(0, &chunk, 0, 128));
    EXPECT_EQ(mixer.playing(0), 1);
    EXPECT_EQ(mixSamples(mixer, 5), (std::vector<std::int16_t>{100, 200, 300, 0, 0}))
        << "played once, then silence";
    EXPECT_EQ(mixer.playing(0), 0) << "the channel is free once its sound ended";

    ASSERT_TRUE(mixer.play(1, &chunk, 1, 128));
    EXPECT_EQ(mixSamples(mixer, 4), (std::vector<std::int16_t>{100, 200, 300, 100}));
    EXPECT_EQ(mixSamples(mixer, 4), (std::vector<std::int16_t>{200, 300, 0, 0}))
        << "one loop: twice in all, continued across callbacks";
    EXPECT_EQ(mixer.playing(-1), 0);

    ASSERT_TRUE(mixer.play(2, &chunk, -1, 128));
    // Seven samples end one past the start of the chunk, so the resume below has to go on with
    // 200.
    EXPECT_EQ(mixSamples(mixer, 7), (std::vector<std::int16_t>{100, 200, 300, 100, 200, 300, 100}));
    mixer.pause(2);
    EXPECT_TRUE(mixer.paused(2));
    EXPECT_EQ(mixSamples(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(mixer.playing(2), 1) << "paused still counts as playing";
    mixer.resume(2);
    EXPECT_EQ(mixSamples(mixer, 2), (std::vector<std::int16_t>{200, 300})) << "resumes in place";

    ASSERT_TRUE(mixer.play(5, &chunk, -1, 128));
    EXPECT_EQ(mixer.playing(-1), 2);
    // Channels are found by the chunk's address, and both 2 and 5 play this one.
    mixer.haltChunk(&chunk);
    EXPECT_EQ(mixer.playing(-1), 0) << "a chunk going away stops every channel on it";
    EXPECT_EQ(mixSamples(mixer, 2), (std::vector<std::int16_t>{0, 0}));

    const AudioChunk empty{s.data(), 0};
    EXPECT_FALSE(mixer.play(0, &empty, 0, 128));
    // Channels count from 0, so the default count is itself the first index out of range.
    EXPECT_FALSE(mixer.play(ChannelMixer::kDefaultChannels, &chunk, 0, 128))
        << "no such channel yet";
    EXPECT_EQ(mixer.allocate(12), 12);
    // The result is the count in force, not the count asked for.
    EXPECT_EQ(mixer.allocate(4), 12) << "never shrinks";
    EXPECT_TRUE(mixer.play(11, &chunk, 0, 128));
    mixer.halt(-1);
    EXPECT_EQ(mixer.playing(-1), 0);
}

}  // namespace
