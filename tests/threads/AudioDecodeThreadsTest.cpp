// The audio decode thread against the main thread's use of clips and the
// mixer: clips made, waited on and dropped while others decode, and the
// mixer closed and opened in between, with sources asking to play early.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../audio/AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/SceneHarness.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

std::vector<unsigned char> contentBytes(const char* file) {
    std::ifstream in(std::string(GLINTORA_TEST_SOURCE_DIR) + "/content/Sound/" + file,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioDecodeThreadsTest : public audiotest::MixerTest {};

TEST_F(AudioDecodeThreadsTest, ClipsAndTheMixerChangeWhileDecodesRun) {
    const auto music = contentBytes("BGM.ogg");
    const auto chime = contentBytes("FindRight.ogg");
    engine::SceneHarness harness;
    AudioSource& source = harness.scene().createObject("Source").addComponent<AudioSource>();
    AudioMixer::open();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        auto kept = AudioClip::fromMemory("Music", music).value();
        (void)AudioClip::fromMemory("Dropped", music).value();  // freed at once
        auto asked = AudioClip::fromMemory("Chime", chime).value();
        source.setClip(kept);
        source.play();
        source.playOneShot(asked);
        EXPECT_NEAR(asked->length(), 0.6f, 0.02f);  // waits for that decode alone
        if (round % 2 == 1) {
            AudioMixer::close();
            AudioMixer::open();
        }
        harness.step();
        EXPECT_GT(kept->length(), 5.0f);
        harness.step();
        // Started once ready, unless the close above dropped the start.
        EXPECT_EQ(source.isPlaying(), round % 2 == 0);
        source.stop();
    }
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
}

}  // namespace
