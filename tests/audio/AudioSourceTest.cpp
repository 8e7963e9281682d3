// The engine's audio layer: clips from content, sources on scene objects,
// fades on the test clock, and the mixer with and without a device.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TempDir.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

namespace {

using audiotest::LogCapture;
using audiotest::MixerTest;
using audiotest::ScopedEnv;
using audiotest::waitFor;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// Exercises audio from loading a clip to the samples that reach the output. The fixture closes the
// mixer around each test and selects SDL's dummy driver; tests that do not open the mixer
// themselves rely on it opening on demand. Playback runs in real time on another thread, so the
// tests poll or sleep for it, while fades move only when the harness is stepped. Tests of other
// drivers set the environment before opening the mixer. The clip helper records a failure and
// returns null when loading fails, so tests that dereference its result assert it first.
std::shared_ptr<AudioClip> clip(const char* path) {
    auto c = AudioClip::load(path);
    EXPECT_TRUE(c.ok()) << (c.ok() ? "" : c.error().message);
    return c.ok() ? c.value() : nullptr;
}

class AudioSourceTest : public MixerTest {
protected:
    // The object belongs to the harness's scene, so the returned reference is good only until that
    // object is destroyed.
    AudioSource& addSource(const char* name) {
        return harness.scene().createObject(name).addComponent<AudioSource>();
    }
    // TearDown closes the mixer while this scene still exists; the sources are destroyed
    // afterwards, together with the fixture.
    engine::SceneHarness harness;
};

TEST_F(AudioSourceTest, ClipsLoadFromContentByPathAndAreShared) {
    auto a = clip("Sound/FindRight");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "FindRight");
    EXPECT_EQ(a->path(), "Sound/FindRight");
    EXPECT_NEAR(a->length(), 0.6f, 0.02f);
    // This compares the shared pointers, so the second load has to give the very same object and
    // not just an equal one.
    EXPECT_EQ(clip("Sound/FindRight"), a);  // cached while held

    auto missing = AudioClip::load("Sound/NoSuchClip");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("Sound/NoSuchClip"), std::string::npos);

    // The bytes spell "not audio". The name given with them is the only thing that identifies
    // memory data, so the error has to carry it.
    auto garbage = AudioClip::fromMemory("junk", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
    ASSERT_FALSE(garbage.ok());
    EXPECT_NE(garbage.error().message.find("junk"), std::string::npos);
}

TEST_F(AudioSourceTest, PlaysToTheEndStopsPausesAndLoops) {
    AudioSource& source = addSource("Source");
    source.setClip(clip("Sound/UniversalBtnClick"));  // 0.08 s
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // The limit is far above the 0.08 s of the clip, to leave room for a busy machine; the poll
    // returns as soon as the sound ends.
    EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }, 3.0)) << "never finished";

    source.play();
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // More than twice the clip's length, so a pause that only hid the sound while it ran on would
    // be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(source.isPaused()) << "a paused sound must not run out";
    source.unPause();
    EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }, 3.0));

    source.setLoop(true);
    source.play();
    // 300 ms is nearly four times the 80 ms clip; without the loop the source would have ended
    // long before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several lengths
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayCutsOffTheLastClipWhileOneShotsOverlap) {
    AudioSource& source = addSource("Source");
    source.setClip(clip("Sound/CorrectOperation"));
    source.play();
    // The voice count is read only after both calls, so the test holds whether setClip or the
    // second play ends the first sound.
    source.setClip(clip("Sound/OpenLevelPass"));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 1);

    source.playOneShot(clip("Sound/FindRight"));
    source.playOneShot(clip("Sound/FindRight"), 0.5f);
    EXPECT_EQ(source.oneShotCount(), 2);
    // One voice for the clip started by play and one for each of the two one-shots, although both
    // use the same clip.
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 3);

    source.stop();  // one-shots too
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ManySourcesGetChannelsBeyondTheMixersFirstAllocation) {
    std::vector<AudioSource*> sources;
    auto c = clip("Sound/CorrectOperation");
    // All twenty share one clip but need a voice each at the same time. Nothing loops, so the clip
    // has to outlast the starting of all of them.
    for (int i = 0; i < 20; ++i) {
        AudioSource& s = addSource("S");
        s.setClip(c);
        s.play();
        sources.push_back(&s);
    }
    for (AudioSource* s : sources)
        EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 20);
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndDisablingOrDestroyingStops) {
    AudioSource& source = addSource("Source");
    source.setClip(clip("Sound/BGM"));
    source.setEnabled(false);
    source.play();
    EXPECT_FALSE(source.isPlaying());

    source.setEnabled(true);
    source.play();
    ASSERT_TRUE(source.isPlaying());
    // No frame is stepped before the check: deactivating the object has to stop the sound at once.
    source.gameObject().setActive(false);
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);

    source.gameObject().setActive(true);
    source.play();
    ASSERT_EQ(AudioMixer::activeVoiceCount(), 1);
    // Unlike deactivation, destruction is given one step to take effect. The source reference must
    // not be used from here on.
    engine::GameObject::destroy(&source.gameObject());
    harness.step();
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    engine::GameObject& object = harness.scene().createObject("Music");
    // The object is inactive while it is put together, so the clip and the flag are in place
    // before it first becomes active.
    object.setActive(false);
    AudioSource& source = object.addComponent<AudioSource>();
    source.setClip(clip("Sound/BGM"));
    source.setPlayOnAwake(true);
    EXPECT_FALSE(source.isPlaying());
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, FadesFollowTheTestClock) {
    AudioSource& source = addSource("Source");
    source.setClip(clip("Sound/BGM"));
    // Looping keeps the clip from running out during the test, so a source that no longer plays
    // was stopped by its fade.
    source.setLoop(true);
    source.play();
    source.fadeTo(0.0f, 1.0f, true);  // 60 frames at the harness's 1/60 s

    harness.step(30);
    EXPECT_NEAR(source.volume(), 0.5f, 0.02f);
    EXPECT_TRUE(source.isFading());
    EXPECT_TRUE(source.isPlaying());
    // 61 frames in all, one more than the fade needs, so rounding in the summed frame times cannot
    // leave it unfinished.
    harness.step(31);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    EXPECT_FALSE(source.isFading());
    EXPECT_FALSE(source.isPlaying()) << "stopAtEnd";

    // The first fade left the volume at 0, so this one climbs from there: 15 frames are 0.25 s,
    // half of the fade, which gives 0.4. The next 20 go past its 30 frames.
    source.play();
    source.fadeTo(0.8f, 0.5f);
    harness.step(15);
    EXPECT_NEAR(source.volume(), 0.4f, 0.02f);
    harness.step(20);
    EXPECT_FLOAT_EQ(source.volume(), 0.8f);
    EXPECT_TRUE(source.isPlaying());

    source.fadeTo(0.3f, 0.0f);  // no time: at once
    EXPECT_FLOAT_EQ(source.volume(), 0.3f);
}

TEST_F(AudioSourceTest, CopiesKeepTheClipAndSettings) {
    AudioSource& source = addSource("Source");
    source.setClip(clip("Sound/FindRight"));
    // Values unlike those of a fresh source, so a setting that clone failed to carry over would
    // show.
    source.setVolume(0.25f);
    source.setLoop(true);
    source.setMute(true);
    // The copy is owned by this pointer and goes away at the end of the test.
    std::unique_ptr<engine::GameObject> copy = source.gameObject().clone();
    auto* copied = copy->getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip(), source.clip());
    EXPECT_FLOAT_EQ(copied->volume(), 0.25f);
    EXPECT_TRUE(copied->loop());
    EXPECT_TRUE(copied->mute());
}

TEST_F(AudioSourceTest, VolumesAreClamped) {
    AudioSource& source = addSource("Source");
    source.setVolume(3.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.setVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    // The listener's volume is shared by the whole process; the fixture puts it back to 1 after
    // the test.
    engine::AudioListener::setVolume(7.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

// --- without a device ---------------------------------------------------------

TEST_F(AudioSourceTest, NoDeviceFallsBackToSilenceAndLogsOnce) {
    // Takes the place of the fixture's dummy setting until the test body ends, then puts it back.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Has to exist before the mixer opens, as it collects only the lines logged during its own
    // life.
    LogCapture log;
    auto warnings = [&] { return log.count(engine::LogLevel::Warning, "no output device"); };
    AudioMixer::open();
    EXPECT_TRUE(AudioMixer::isOpen());
    EXPECT_FALSE(AudioMixer::hasDevice());
    EXPECT_EQ(AudioMixer::driverName(), "dummy");
    // Once per process: in a run of the whole suite an earlier test may
    // already have said it.
    const int said = warnings();
    EXPECT_LE(said, 1);

    // Sources behave as with a device: they play, run their length and end.
    AudioSource& source = addSource("Source");
    source.setClip(clip("Sound/UniversalBtnClick"));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }, 3.0));

    // Closing and opening again goes through the failed device a second time, and the warning
    // count must not grow.
    AudioMixer::close();
    AudioMixer::open();
    EXPECT_FALSE(AudioMixer::hasDevice());
    source.play();  // the clip decodes again for the new opening
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(warnings(), said);
}

TEST_F(AudioSourceTest, NoDeviceAndNoFallbackEverythingIsQuietlyIgnored) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::AudioSettings settings;
    // With no fallback named, a driver that cannot be opened leaves the mixer closed, where the
    // test above ended up on the dummy driver.
    settings.fallbackDriver.clear();
    AudioMixer::open(settings);
    EXPECT_FALSE(AudioMixer::isOpen());

    auto c = clip("Sound/FindRight");  // loads, cannot decode
    ASSERT_TRUE(c);
    // Loading succeeds without a mixer, but the length comes from the decoded sound and so stays
    // 0.
    EXPECT_EQ(c->length(), 0.0f);
    AudioSource& source = addSource("Source");
    source.setClip(c);
    source.play();
    source.playOneShot(c);
    source.pause();
    source.unPause();
    source.fadeTo(0.0f, 0.5f, true);
    // 40 frames are about 0.67 s, past the end of the 0.5 s fade, so its stop at the end also runs
    // with nothing playing.
    harness.step(40);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
}

// --- what reaches the output ---------------------------------------------------

class DiskOutputTest : public AudioSourceTest {
protected:
    // The base SetUp goes first because it selects the dummy driver, which would otherwise replace
    // the disk driver set here.
    void SetUp() override {
        AudioSourceTest::SetUp();
        file = dir.path() / "mix.raw";
        driver = std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk");
        output = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", file.c_str());
        delay = std::make_unique<ScopedEnv>("SDL_DISKAUDIODELAY", "0");
    }
    // Plays `clipPath` once on a fresh source set up by `prepare`, closes the
    // output and returns what was written.
    std::vector<std::int16_t> playAndCapture(const char* clipPath,
                                             const std::function<void(AudioSource&)>& prepare) {
        AudioMixer::open();
        EXPECT_EQ(AudioMixer::driverName(), "disk");
        AudioSource& source = addSource("Source");
        source.setClip(clip(clipPath));
        // Runs before play, so a setting such as mute already holds for the first sample written.
        prepare(source);
        source.play();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }, 10.0));
        // Closing ends the writing, so the file is complete before it is read.
        AudioMixer::close();
        return audiotest::readSamples(file);
    }

    testsupport::TempDir dir;
    std::filesystem::path file;
    std::unique_ptr<ScopedEnv> driver, output, delay;
};

TEST_F(DiskOutputTest, AnEffectReachesTheOutput) {
    auto samples = playAndCapture("Sound/FindRight", [](AudioSource&) {});
    ASSERT_FALSE(samples.empty());
    // 0.6 s of chime, stereo at 48 kHz: most of it well above silence.
    EXPECT_GT(audiotest::loudSamples(samples), 20000u);
}

TEST_F(DiskOutputTest, MutedSourceAndSilentListenerWriteSilence) {
    auto muted = playAndCapture("Sound/FindRight", [](AudioSource& s) { s.setMute(true); });
    // Output must exist for the silence to mean anything: a muted source still runs its length and
    // writes zeros.
    ASSERT_FALSE(muted.empty());
    // With a threshold of 0, each sample other than zero counts as loud.
    EXPECT_EQ(audiotest::loudSamples(muted, 0), 0u);

    // Removes the first run's output, so the second check cannot pass on samples left from it.
    std::filesystem::remove(file);
    engine::AudioListener::setVolume(0);
    auto silent = playAndCapture("Sound/FindRight", [](AudioSource&) {});
    ASSERT_FALSE(silent.empty());
    EXPECT_EQ(audiotest::loudSamples(silent, 0), 0u);
}

}  // namespace
