// Clips decode on the engine's decode thread: sources asked to play before a
// clip is ready, data that only fails once decoded, and clips or the mixer
// going away while a decode is under way. The decode thread is held where a
// test must see a clip that is certainly not ready yet.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioTestSupport.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "TempDir.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

namespace {

using audiotest::LogCapture;
using audiotest::ScopedEnv;
using audiotest::waitFor;
using engine::AudioClip;
using engine::AudioDecoder;
using engine::AudioMixer;
using engine::AudioSource;

std::vector<unsigned char> contentBytes(const char* file) {
    std::ifstream in(std::string(GLINTORA_TEST_SOURCE_DIR) + "/content/Sound/" + file,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh clip (not the shared cache entry), so its decode certainly runs now.
std::shared_ptr<AudioClip> freshClip(const char* file) {
    auto c = AudioClip::fromMemory(file, contentBytes(file));
    EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error().message);
    return c.ok() ? c.value() : nullptr;
}

// Keeps the decode thread from starting anything while it lives.
struct HeldDecoder {
    HeldDecoder() { AudioDecoder::setHeld(true); }
    ~HeldDecoder() { release(); }
    void release() { AudioDecoder::setHeld(false); }
};

class AudioDecodeTest : public audiotest::MixerTest {
protected:
    AudioSource& addSource(const char* name) {
        return harness.scene().createObject(name).addComponent<AudioSource>();
    }
    engine::SceneHarness harness;
};

TEST_F(AudioDecodeTest, LoadingDoesNotWaitAndLengthWaitsForThatClipOnly) {
    AudioMixer::open();
    HeldDecoder held;
    auto music = freshClip("BGM.ogg");
    auto chime = freshClip("FindRight.ogg");
    ASSERT_TRUE(music && chime);
    EXPECT_FALSE(chime->isReady()) << "nothing decodes while the thread is held";
    // Decoded on the asking thread, ahead of the queue: the held worker
    // never gets to it.
    EXPECT_NEAR(chime->length(), 0.6f, 0.02f);
    EXPECT_TRUE(chime->isReady());
    EXPECT_FALSE(music->isReady());
    held.release();
    EXPECT_TRUE(waitFor([&] { return music->isReady(); }, 10.0));
    EXPECT_GT(music->length(), 5.0f);
}

TEST_F(AudioDecodeTest, CorruptDataLoadsThenLogsOnceAndPlaysSilently) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> ogg = contentBytes("FindRight.ogg");
    ogg.resize(60);  // the first page's header survives, nothing after it
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F', 200, 0,  0, 0, 'W', 'A', 'V',
                                      'E', 'f', 'm', 't', ' ', 99, 0, 0, 0,   1,   2};
    const Case cases[] = {{"CutOgg", ogg}, {"BrokenWav", wav}};
    AudioMixer::open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto loaded = AudioClip::fromMemory(c.name, c.bytes);
        ASSERT_TRUE(loaded.ok()) << "a recognisable header loads; the decode reports the fault";
        auto clip = loaded.value();
        EXPECT_EQ(clip->length(), 0.0f);
        AudioSource& source = addSource(c.name);
        source.setClip(clip);
        source.play();
        EXPECT_FALSE(source.isPlaying());
        source.playOneShot(clip);
        EXPECT_EQ(source.oneShotCount(), 0);
        EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
        AudioMixer::close();  // the same output again: nothing to decode anew
        AudioMixer::open();
        source.play();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(log.count(engine::LogLevel::Warning, std::string("\"") + c.name + "\""), 1);
    }
}

TEST_F(AudioDecodeTest, SourcesAskingEarlyStartOnceReadyOrNotAtAll) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> beforeReady;
        bool sounds;
        bool staysPaused = false;  // held, never started, until unPause()
    };
    const Case cases[] = {
        {"untouched", [](AudioSource&) {}, true},
        {"stopped", [](AudioSource& s) { s.stop(); }, false},
        {"disabled", [](AudioSource& s) { s.setEnabled(false); }, false},
        {"faded out and stopped", [](AudioSource& s) { s.fadeTo(0.0f, 0.0f, true); }, false},
        {"paused", [](AudioSource& s) { s.pause(); }, false, true},
        {"paused and resumed", [](AudioSource& s) { s.pause(), s.unPause(); }, true},
        {"mixer closed and opened",
         [](AudioSource&) {
             AudioMixer::close();
             AudioMixer::open();
         },
         false},
    };
    AudioMixer::open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = addSource(c.name);
        HeldDecoder held;
        auto clip = freshClip("UniversalBtnClick.ogg");
        source.setClip(clip);
        source.play();
        EXPECT_TRUE(source.isPlaying()) << "reads as playing while its clip decodes";
        EXPECT_EQ(AudioMixer::activeVoiceCount(), 1);
        c.beforeReady(source);
        held.release();
        (void)clip->length();  // the decode is done
        // Asking the source is what lets it start (as its frame update would).
        bool started = waitFor(
            [&] {
                (void)source.isPlaying();
                return AudioMixer::playingChannelCount() > 0;
            },
            0.3);
        EXPECT_EQ(started, c.sounds);
        EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }, 5.0));
        EXPECT_EQ(source.isPaused(), c.staysPaused);
        EXPECT_EQ(AudioMixer::activeVoiceCount(), c.staysPaused ? 1 : 0);
        source.stop();
        EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
    }
}

TEST_F(AudioDecodeTest, PendingOneShotsStartAndDestroyedSourcesDropTheirStarts) {
    AudioMixer::open();
    AudioSource& source = addSource("Source");
    {
        HeldDecoder held;
        auto clip = freshClip("UniversalBtnClick.ogg");
        source.playOneShot(clip);
        source.playOneShot(clip);
        EXPECT_EQ(source.oneShotCount(), 2);
    }
    EXPECT_TRUE(waitFor(
        [&] {
            (void)source.oneShotCount();
            return AudioMixer::playingChannelCount() == 2;
        },
        5.0));
    EXPECT_TRUE(waitFor([&] { return source.oneShotCount() == 0; }, 5.0));

    HeldDecoder held;
    auto clip = freshClip("BGM.ogg");
    source.setClip(clip);
    source.play();
    source.playOneShot(clip);
    engine::GameObject::destroy(&source.gameObject());
    harness.step();
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
    held.release();
    (void)clip->length();
    harness.step();
    EXPECT_EQ(AudioMixer::playingChannelCount(), 0);
}

TEST_F(AudioDecodeTest, ClipsDroppedWhileQueuedOrDecodingLeaveTheThreadWorking) {
    AudioMixer::open();
    {
        HeldDecoder held;
        for (int i = 0; i < 4; ++i)
            (void)freshClip("BGM.ogg");  // dropped while queued
    }
    for (int i = 0; i < 4; ++i)
        (void)freshClip("BGM.ogg");  // dropped while (probably) decoding
    auto after = freshClip("FindRight.ogg");
    EXPECT_TRUE(waitFor([&] { return after->isReady(); }, 10.0));
    EXPECT_NEAR(after->length(), 0.6f, 0.02f);
}

// What reaches the disk driver's output when a source plays a clip the
// moment it is loaded.
TEST_F(AudioDecodeTest, PlayRightAfterLoadReachesTheOutput) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.path() / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    AudioMixer::open();
    ASSERT_EQ(AudioMixer::driverName(), "disk");
    AudioSource& source = addSource("Source");
    {
        HeldDecoder held;
        source.setClip(freshClip("FindRight.ogg"));
        source.play();
    }
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }, 10.0));
    AudioMixer::close();
    auto samples = audiotest::readSamples(file);
    // 0.6 s of chime, stereo at 48 kHz: most of it well above silence.
    EXPECT_GT(audiotest::loudSamples(samples), 20000u);
}

}  // namespace

// A WAV that fails on the decode thread leaves SDL's error text in that
// thread's storage. The thread must release it before it ends, or every
// failed decode leaks it for good once the thread is joined.
TEST_F(AudioDecodeTest, DecodeThreadReleasesItsStateWhenStopped) {
    AudioMixer::open();
    const std::vector<unsigned char> wav = {'R', 'I', 'F', 'F', 200, 0,  0, 0, 'W', 'A', 'V',
                                            'E', 'f', 'm', 't', ' ', 99, 0, 0, 0,   1,   2};
    auto bytes = std::make_shared<const std::vector<unsigned char>>(wav);
    LogCapture log;
    auto job = AudioDecoder::submit("ThreadWav", bytes, {}, nullptr);
    // Polled, not waited on: a wait would decode it here, on this thread.
    ASSERT_TRUE(waitFor([&] { return job->done(); }, 10.0));
    EXPECT_FALSE(job->ok());
    AudioDecoder::shutdown();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "\"ThreadWav\""), 1);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the stopped decode thread left memory";
#endif
    // The thread starts again on the next clip.
    auto again = AudioDecoder::submit("Again", bytes, {}, nullptr);
    ASSERT_TRUE(waitFor([&] { return again->done(); }, 10.0));
}
