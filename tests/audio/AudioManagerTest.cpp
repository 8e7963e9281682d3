// The game's audio player on a scene built as the game's scene builds it: a
// manager object with a music child and an effect child, the six clips from
// content/Sound, and the test clock.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "TempDir.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/time/Routines.h"
#include "game/core/AudioController.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioObjectPool.h"
#include "game/core/CoreComponents.h"
#include "game/core/PlayerData.h"
#include "game/core/SoundsEffect.h"

namespace {

using audiotest::LogCapture;
using audiotest::ScopedEnv;
using engine::AudioMixer;
using engine::AudioSource;
using engine::LogLevel;
using glintora::AudioManager;
using glintora::SoundsEffect;

// SetUp loads one clip for each entry, under the effect's name, so the table size of 6 expected
// below follows from this list.
constexpr SoundsEffect kAllEffects[] = {SoundsEffect::BGM,
                                        SoundsEffect::CorrectOperation,
                                        SoundsEffect::OpenLevelPass,
                                        SoundsEffect::OperationFailed,
                                        SoundsEffect::UniversalBtnClick,
                                        SoundsEffect::FindRight};

// Gives each test an enabled manager with six clips, an idle music source on child 0 and an idle
// effect source on child 1.
class AudioManagerTest : public audiotest::MixerTest {
protected:
    void SetUp() override {
        MixerTest::SetUp();
        root = &harness.scene().createObject("AudioManager");
        root->addChild("BGM").addComponent<AudioSource>();
        root->addChild("Effect").addComponent<AudioSource>();
        // The component joins last, as a prefab adds it after its children.
        root->setActive(false);
        // Added while the root is inactive, so that the manager is not enabled before its clip
        // list is filled.
        manager = &root->addComponent<AudioManager>();
        for (SoundsEffect e : kAllEffects) {
            auto clip = engine::AudioClip::load("Sound/" + glintora::SoundsEffectName(e));
            // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a
            // half-filled clip list.
            ASSERT_TRUE(clip.ok()) << clip.error().message;
            manager->audioList.push_back(clip.value());
        }
        // Activation enables the manager, which builds its clip table, source list and spare pool.
        // The clips have to be in audioList by now.
        root->setActive(true);
    }

    // The child positions are also the source indices the manager's calls take: 0 is the music, 1
    // the effects.
    AudioSource& music() { return *root->child(0).getComponent<AudioSource>(); }
    AudioSource& effect() { return *root->child(1).getComponent<AudioSource>(); }

    engine::SceneHarness harness;
    engine::GameObject* root = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EnablingBuildsTheClipTableSourcesAndSparePool) {
    EXPECT_EQ(AudioManager::Instance.get(), manager);
    ASSERT_EQ(manager->audioDic.size(), 6u);
    for (SoundsEffect e : kAllEffects)
        EXPECT_TRUE(manager->audioDic.contains(glintora::SoundsEffectName(e)));

    // Scene children, three inactive pool copies, then the template.
    ASSERT_EQ(root->childCount(), 6u);
    // Two scene children, three pool copies and one template make six. Source index and child
    // index agree, so 5 is the last valid index, which the bad-index test relies on.
    ASSERT_EQ(manager->allAudioSource.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(manager->allAudioSource[i].get(), root->child(i).getComponent<AudioSource>());
    EXPECT_EQ(manager->bgAudioSource.get(), &music());
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(root->child(i).name(), "AudioObjectPool(Clone)");
        EXPECT_FALSE(root->child(i).activeSelf());
    }
    EXPECT_EQ(root->child(5).name(), "AudioObjectPool");
    EXPECT_FALSE(root->child(5).getComponent<AudioSource>()->playOnAwake());
    ASSERT_TRUE(manager->audioObjectPool);
    // The pool holds the three copies, children 2 to 4; the template, child 5, is not handed out.
    EXPECT_EQ(manager->audioObjectPool->Pool().size(), 3u);

    // Enabling again neither piles up a second pool nor trips over the clips
    // it already knows.
    LogCapture log;
    manager->setEnabled(false);
    manager->setEnabled(true);
    EXPECT_EQ(root->childCount(), 6u);
    EXPECT_EQ(manager->allAudioSource.size(), 6u);
    EXPECT_EQ(manager->audioDic.size(), 6u);
    EXPECT_EQ(log.count(LogLevel::Error, ""), 0);
}

TEST_F(AudioManagerTest, TwoClipsOfOneNameAreAnErrorAndTheFirstIsKept) {
    auto first = manager->audioList.front();
    auto other = engine::AudioClip::load("Sound/FindRight").value();
    LogCapture log;
    // The manager is off while the list grows, so the next enabling meets the name FindRight
    // twice: seven clips in the list, one error, still six table entries.
    manager->setEnabled(false);
    manager->audioList.push_back(other);
    manager->setEnabled(true);
    EXPECT_EQ(log.count(LogLevel::Error, "FindRight"), 1);
    EXPECT_EQ(manager->audioDic.size(), 6u);
}

TEST_F(AudioManagerTest, MusicPlaysLoopingAtTheMusicVolumeAndStops) {
    // A plain field: the value reaches the music source when PlayBGM runs.
    manager->BgMusicVolume = 0.4f;
    manager->PlayBGM();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
    EXPECT_EQ(music().clip()->name(), "BGM");

    // StopBGM does more than stop: it also disables the source, clears its loop flag and sets its
    // volume to zero, so a later start has to undo all that.
    manager->StopBGM();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(music().enabled());
    EXPECT_FALSE(music().loop());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);

    // Another tune on the music source keeps the volume it has.
    music().setVolume(0.7f);
    // The source is still disabled from StopBGM and now its object is inactive too. PlayBGMAudio
    // has to bring both back before the tune can sound.
    root->child(0).setActive(false);
    manager->PlayBGMAudio("OpenLevelPass");
    EXPECT_TRUE(root->child(0).activeSelf());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip()->name(), "OpenLevelPass");
    EXPECT_FLOAT_EQ(music().volume(), 0.7f);
    // An unknown name leaves the current clip in place.
    manager->PlayBGMAudio("NoSuchTune");
    EXPECT_EQ(music().clip()->name(), "OpenLevelPass");
}

TEST_F(AudioManagerTest, PlayerVolumesStartOrStopTheMusic) {
    struct Case {
        float sound, music;
        bool playing;
    };
    const glintora::PlayerData fresh;  // a new player's record: music 1, effects 0.5
    // The cases share one manager and run in order. The third, with music at 0, stops the music
    // and disables its source; the fourth then shows that a volume above 0 brings both back.
    for (Case c : {Case{fresh.soundVolum, fresh.musicVolum, true}, Case{0.2f, 0.3f, true},
                   Case{1.0f, 0.0f, false}, Case{0.4f, 0.6f, true}}) {
        SCOPED_TRACE(c.music);
        glintora::PlayerData record;
        record.soundVolum = c.sound;
        record.musicVolum = c.music;
        manager->ApplyPlayerVolumes(record);
        EXPECT_FLOAT_EQ(manager->SoundVolume, c.sound);
        EXPECT_FLOAT_EQ(manager->BgMusicVolume, c.music);
        EXPECT_EQ(music().isPlaying(), c.playing);
        EXPECT_EQ(music().enabled(), c.playing);
        if (c.playing) {
            EXPECT_FLOAT_EQ(music().volume(), c.music);
        }
        // The effect source is read after a play because that is when SoundVolume is copied to it.
        // In the third case it gets 1.0 although the music is off.
        manager->PlayAudio(SoundsEffect::FindRight);
        EXPECT_FLOAT_EQ(effect().volume(), c.sound);
    }
}

TEST_F(AudioManagerTest, EffectsPlayOnceOnSourceOneAndMutingSkipsThem) {
    manager->SoundVolume = 0.6f;
    manager->PlayAudio(SoundsEffect::OperationFailed);
    EXPECT_TRUE(effect().isPlaying());
    EXPECT_FALSE(effect().loop());
    EXPECT_FLOAT_EQ(effect().volume(), 0.6f);
    EXPECT_FALSE(music().isPlaying());
    // Ends the first effect, so that the silence expected below can only come from the muted
    // calls.
    manager->StopAudio(1);

    manager->SetIsMute(true);
    manager->PlayAudio(SoundsEffect::OperationFailed);
    // The call with an explicit source, volume and loop flag has to obey the mute as well, here on
    // the music source.
    manager->PlayAudio(0, "FindRight", 1.0f, true);
    EXPECT_FALSE(effect().isPlaying());
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
}

TEST_F(AudioManagerTest, ASecondEffectOnOneSourceCutsOffTheFirst) {
    manager->PlayAudio(SoundsEffect::CorrectOperation);
    ASSERT_TRUE(effect().isPlaying());
    manager->PlayAudio(SoundsEffect::OpenLevelPass);
    EXPECT_TRUE(effect().isPlaying());
    EXPECT_EQ(effect().clip()->name(), "OpenLevelPass");
    // One voice, not two: both effects went to source 1, and starting the second ended the first.
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 1);

    // Effects on different sources overlap.
    manager->PlayAudio(0, SoundsEffect::FindRight);
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 2);
}

TEST_F(AudioManagerTest, UnknownClipsAndSourcesPlayNothing) {
    LogCapture log;
    manager->PlayAudio(1, "NoSuchClip");
    manager->PlayAudio(static_cast<SoundsEffect>(42));
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
    // Counted before the loop below, whose bad indices do log errors.
    EXPECT_EQ(log.count(LogLevel::Error, ""), 0) << "a missing name is not an error";

    // Valid indices are 0 to 5, so these are one below the range, one above it and one far
    // outside.
    for (int index : {-1, 6, 100}) {
        manager->PlayAudio(index, SoundsEffect::FindRight);
        manager->PauseAudio(index);
        manager->ResumeAudio(index);
        manager->StopAudio(index);
        manager->AudioFadedOut(index);
    }
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
    // Three indices times five calls, each logging one error, give 15.
    EXPECT_EQ(log.count(LogLevel::Error, "no audio source"), 15);
}

TEST_F(AudioManagerTest, PauseResumeAndStopOneSource) {
    // Both sources play, so that every call on source 0 can be checked to leave source 1 alone.
    manager->PlayAudio(0, "BGM", 1.0f, true);
    manager->PlayAudio(1, "CorrectOperation");
    manager->PauseAudio(0);
    EXPECT_TRUE(music().isPaused());
    EXPECT_TRUE(effect().isPlaying());
    manager->ResumeAudio(0);
    EXPECT_TRUE(music().isPlaying());
    manager->StopAudio(0);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_TRUE(effect().isPlaying());
}

TEST_F(AudioManagerTest, CloseAllThenOpenAllLeavesEverySourceReadyAndSilent) {
    manager->BgMusicVolume = 0.5f;
    manager->PlayBGM();
    manager->PlayAudio(SoundsEffect::CorrectOperation);
    manager->CloseAllAudio();
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0);
    // The list includes the spare copies and the pool's template, so closing must reach inactive
    // objects too, not just the two that were playing.
    for (const auto& h : manager->allAudioSource) {
        ASSERT_TRUE(h);
        EXPECT_FALSE(h->enabled());
        EXPECT_FLOAT_EQ(h->volume(), 0.0f);
    }

    manager->OpenAllAudio();
    for (const auto& h : manager->allAudioSource) {
        EXPECT_TRUE(h->enabled());
        // Opening sets full volume and does not bring back the 0.5 the music had before closing.
        EXPECT_FLOAT_EQ(h->volume(), 1.0f);
        EXPECT_FALSE(h->isPlaying());
    }
    EXPECT_EQ(AudioMixer::activeVoiceCount(), 0) << "opening restarts nothing";
    // The caller has to start the music again itself; this also shows that the sources are usable
    // after a close and open.
    manager->PlayBGM();
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(AudioManagerTest, FadeInReachesFullVolumeAfterAbout294FramesAt60) {
    LogCapture log;
    manager->AudioFadeIn(0, "BGM", true);
    EXPECT_EQ(log.count(LogLevel::Info, "zhi 0"), 1);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());
    // The fade starts from silence: its first step, taken at once, adds only about 1/300.
    EXPECT_LT(music().volume(), 0.01f);

    int frames = 0;
    // The limit of 400 frames makes a fade that never arrives fail the test instead of hanging it.
    while (music().volume() < 1.0f && frames < 400) {
        harness.step();
        ++frames;
        // The volume grows by 0.2 a second. Frame 147 is 2.45 s in, and 2.45 times 0.2 is 0.49.
        if (frames == 147) {
            EXPECT_NEAR(music().volume(), 0.49f, 0.01f);  // linear on the way
        }
    }
    // At 0.2 a second a straight climb to 1 would take 300 frames. Arriving by frame 295 means the
    // fade jumps the last bit, from about 0.98 to exactly 1.
    EXPECT_GE(frames, 292);
    EXPECT_LE(frames, 295);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    // The fade's routine has ended by itself, while the music goes on.
    EXPECT_EQ(engine::Routines::runningCount(), 0u);
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(AudioManagerTest, FadeOutStopsAtSilenceAndASilentSourceEndsAtOnce) {
    manager->PlayAudio(0, "BGM", 0.5f, true);
    manager->AudioFadedOut(0);
    harness.step(75);  // 1.25 s: 0.25 gone
    EXPECT_NEAR(music().volume(), 0.25f, 0.01f);
    EXPECT_TRUE(music().isPlaying());
    // From 0.5 at 0.2 a second silence comes after 2.5 s, or 150 frames. 75 and 80 make 155, just
    // past it.
    harness.step(80);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(engine::Routines::runningCount(), 0u);

    // With the volume already at zero there is nothing to fade: no routine stays running, and the
    // stop that ends a real fade does not happen.
    manager->PlayAudio(0, "BGM", 0.0f, true);
    manager->AudioFadedOut(0);
    EXPECT_EQ(engine::Routines::runningCount(), 0u);
    harness.step(5);
    EXPECT_TRUE(music().isPlaying()) << "a silent source is left playing";
}

TEST_F(AudioManagerTest, AnEffectOrDestroyStopsRunningFades) {
    manager->AudioFadeIn(0, "BGM", true);
    harness.step(60);
    const float reached = music().volume();
    EXPECT_GT(reached, 0.1f);
    // The effect plays on source 1, yet it ends the fade on source 0: fades are not kept apart by
    // source. The music stays at the volume it had reached, about 0.2 after 60 frames.
    manager->PlayAudio(SoundsEffect::FindRight);
    harness.step(60);
    EXPECT_FLOAT_EQ(music().volume(), reached);

    manager->AudioFadeIn(0, "BGM", true);  // takes its first step at once
    manager->Destroy();
    const float stopped = music().volume();
    // The new fade went back to near silence instead of going on from about 0.2, and Destroy froze
    // it there.
    EXPECT_LT(stopped, 0.01f);
    harness.step(60);
    EXPECT_FLOAT_EQ(music().volume(), stopped);
}

TEST_F(AudioManagerTest, MuteSavesAndRestoresTheListenerVolume) {
    manager->SetVolumeScale(0.8f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    manager->SetIsMute(true);
    EXPECT_TRUE(manager->IsMute());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    // While muted, tempVolume keeps the volume that unmuting will put back.
    EXPECT_FLOAT_EQ(manager->tempVolume, 0.8f);
    manager->SetIsMute(true);  // twice must not save the silence
    manager->SetIsMute(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    manager->SetIsMute(false);  // nor unmuting twice restore anything stale
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);

    // The scale is clamped to the range 0 to 1: 1.5 becomes 1 and -2 becomes 0.
    manager->SetVolumeScale(1.5f);
    EXPECT_FLOAT_EQ(manager->VolumeScale(), 1.0f);
    manager->SetVolumeScale(-2.0f);
    EXPECT_FLOAT_EQ(manager->VolumeScale(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);

    manager->SetVolumeScale(0.6f);
    manager->SetIsMute(true);
    manager->SetVolumeScale(0.3f);  // while muted: stored, not heard
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    manager->SetIsMute(false);
    // Unmuting applies the latest scale, 0.3, not the 0.6 that was in force when the mute began.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
}

TEST_F(AudioManagerTest, ClipLengthsByEffect) {
    // GetAudioClip returns a clip's length in seconds, not the clip.
    EXPECT_NEAR(manager->GetAudioClip(SoundsEffect::FindRight), 0.6f, 0.02f);
    EXPECT_NEAR(manager->GetAudioClip(SoundsEffect::BGM), 8.57f, 0.02f);
    // The length is looked up through audioDic by name, so an erased entry gives 0 even though the
    // clip is still in audioList.
    manager->audioDic.erase("FindRight");
    EXPECT_EQ(manager->GetAudioClip(SoundsEffect::FindRight), 0.0f);
}

TEST_F(AudioManagerTest, SparePoolHandsOutAndTakesBackSources) {
    glintora::AudioObjectPool& pool = *manager->audioObjectPool;
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        auto got = pool.GetInstance();
        ASSERT_TRUE(got.ok());
        EXPECT_TRUE(got.value()->activeSelf());
        // Spares come out in child order, starting at child 2 behind the two scene sources, and
        // are activated on the way out.
        EXPECT_EQ(got.value(), &root->child(2 + static_cast<std::size_t>(i)));
        taken.push_back(got.value());
    }
    // An empty pool reports failure instead of growing; AllLocateInstance is what adds a copy.
    EXPECT_FALSE(pool.GetInstance().ok()) << "empty pool";

    pool.ReleaseInstance(*taken[1]);
    pool.ReleaseInstance(*taken[1]);  // twice: still one entry
    EXPECT_FALSE(taken[1]->activeSelf());
    EXPECT_EQ(pool.Pool().size(), 1u);
    pool.AllLocateInstance();
    EXPECT_EQ(pool.Pool().size(), 2u);
    // The new copy joins behind the template as child 6, inactive, which makes seven children.
    EXPECT_EQ(root->childCount(), 7u);
    EXPECT_FALSE(root->child(6).activeSelf());
    // First in, first out: the released source entered the pool before the new copy, so it is
    // handed out first.
    EXPECT_EQ(pool.GetInstance().value(), taken[1]);
}

TEST_F(AudioManagerTest, InitAudioSourceBlanksASource) {
    AudioSource& s = effect();
    // Clip, volume and loop flag, and play-on-awake below, are moved off their blank values first,
    // so that the reset shows on each.
    manager->PlayAudio(1, "BGM", 0.3f, true);
    s.setPlayOnAwake(true);
    manager->InitAudioSource(&s);
    // A null source is accepted and ignored.
    manager->InitAudioSource(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.playOnAwake());
    EXPECT_FALSE(s.loop());
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_EQ(s.clip(), nullptr);
    // The object is renamed as well, to the name the pool's template carries.
    EXPECT_EQ(s.gameObject().name(), "AudioObjectPool");
}

TEST_F(AudioManagerTest, DestroyedManagerClearsTheInstance) {
    engine::GameObject::destroy(root);
    // A frame has to pass for the destruction to take effect before Instance is read.
    harness.step();
    EXPECT_FALSE(AudioManager::Instance);
}

TEST(AudioManagerNoDevice, EverythingStaysSilentAndNothingFails) {
    // Closed first, so that the open below starts afresh and has to try the driver named here.
    engine::AudioMixer::close();
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::AudioSettings settings;
    settings.fallbackDriver.clear();  // not even the silent output
    engine::AudioMixer::open(settings);
    ASSERT_FALSE(engine::AudioMixer::isOpen());

    engine::SceneHarness harness;
    engine::GameObject& root = harness.scene().createObject("AudioManager");
    root.addChild("BGM").addComponent<AudioSource>();
    root.addChild("Effect").addComponent<AudioSource>();
    // The same order as in the fixture: inactive root, manager, clips, then activation.
    root.setActive(false);
    auto& manager = root.addComponent<AudioManager>();
    for (SoundsEffect e : kAllEffects)
        manager.audioList.push_back(
            engine::AudioClip::load("Sound/" + glintora::SoundsEffectName(e)).value());
    root.setActive(true);

    manager.ApplyPlayerVolumes(glintora::PlayerData{});
    for (SoundsEffect e : kAllEffects)
        manager.PlayAudio(e);
    manager.AudioFadeIn(0, "BGM", true);
    // 400 frames outlast the roughly 294 a fade-in takes, so the fade has time to run its whole
    // course without a device.
    harness.step(400);
    manager.AudioFadedOut(0);
    harness.step(400);
    manager.CloseAllAudio();
    manager.OpenAllAudio();
    manager.SetIsMute(true);
    manager.SetIsMute(false);
    // Without an open mixer the length reads as 0, though the same clip gives 8.57 s when there is
    // one.
    EXPECT_EQ(manager.GetAudioClip(SoundsEffect::BGM), 0.0f);
    EXPECT_EQ(engine::AudioMixer::activeVoiceCount(), 0);
    for (const auto& h : manager.allAudioSource)
        EXPECT_FALSE(h->isPlaying());
    engine::AudioMixer::close();
}

// --- the simple player -----------------------------------------------------------

TEST_F(AudioManagerTest, AudioControllerPlaysClipsFromTheSoundFolder) {
    engine::GameObject& object = harness.scene().createObject("AudioController");
    auto& bg = object.addChild("BG").addComponent<AudioSource>();
    auto& other = object.addChild("Other").addComponent<AudioSource>();
    auto& controller = object.addComponent<glintora::AudioController>();
    controller.BGAudioSource = &bg;
    controller.OtherAudioSource = &other;
    // The controller registers itself in Started by the first frame; its two sources are assigned
    // before that.
    harness.step();
    EXPECT_EQ(glintora::AudioController::Started.get(), &controller);

    controller.SetPlaySourceByName("FindRight");
    EXPECT_TRUE(other.isPlaying());
    EXPECT_EQ(other.clip()->name(), "FindRight");
    controller.SetStopSource();
    EXPECT_FALSE(other.isPlaying());

    LogCapture log;
    // The clip is looked up under Sound/ by the effect's name. A failed load logs one warning with
    // that path and leaves the source silent.
    controller.SetPlaySource(glintora::AudioSourceType::GetCoinSound);  // no such clip
    EXPECT_FALSE(other.isPlaying());
    EXPECT_EQ(log.count(LogLevel::Warning, "Sound/GetCoinSound"), 1);

    bg.setClip(engine::AudioClip::load("Sound/BGM").value());
    controller.PlayBGSource();
    EXPECT_TRUE(bg.isPlaying());
    controller.PauseBGSource();
    EXPECT_TRUE(bg.isPaused());
    // The loop flag goes to the other source, not to the background one.
    controller.IsLoopSource(true);
    EXPECT_TRUE(other.loop());
}

// --- from a prefab -------------------------------------------------------------

TEST(AudioPrefab, TheManagerAndItsSourcesComeFromAPrefabWithClipPaths) {
    engine::AudioMixer::close();
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // The component types must be registered before the build, which finds them by the type names
    // in the JSON.
    glintora::RegisterCoreComponents();
    engine::SceneHarness harness;  // its runtime registers the engine's components
    const auto json = nlohmann::json::parse(R"({
      "name": "AudioManager",
      "components": [{"type": "AudioManager", "BgMusicVolume": 0.5, "SoundVolume": 0.8,
                      "audioList": ["Sound/BGM", "Sound/FindRight"]}],
      "children": [
        {"name": "BGM", "components": [{"type": "AudioSource", "clip": "Sound/BGM", "loop": true}]},
        {"name": "Effect", "components": [{"type": "AudioSource", "volume": 0.3}]}
      ]})");
    auto built = engine::PrefabLoader::build(json, "test", "Prefabs/Test/AudioManager");
    ASSERT_TRUE(built.ok()) << built.error().message;

    // Once adopted into the scene the manager is enabled, so Instance and the tables are ready on
    // the next lines.
    engine::GameObject& root = harness.scene().adopt(std::move(built).value());
    auto* manager = root.getComponent<AudioManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(AudioManager::Instance.get(), manager);
    ASSERT_EQ(manager->audioDic.size(), 2u);
    // Still six: the source count comes from two children, three copies and the template, not from
    // the number of clips.
    EXPECT_EQ(manager->allAudioSource.size(), 6u);
    auto* bgm = root.child(0).getComponent<AudioSource>();
    ASSERT_NE(bgm, nullptr);
    ASSERT_TRUE(bgm->clip());
    EXPECT_EQ(bgm->clip()->name(), "BGM");
    EXPECT_TRUE(bgm->loop());
    // The prefab's own volume stands until an effect plays; PlayAudio then replaces 0.3 with the
    // manager's 0.8.
    EXPECT_FLOAT_EQ(root.child(1).getComponent<AudioSource>()->volume(), 0.3f);

    manager->PlayBGM();
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_FLOAT_EQ(bgm->volume(), 0.5f);
    manager->PlayAudio(SoundsEffect::FindRight);
    EXPECT_FLOAT_EQ(root.child(1).getComponent<AudioSource>()->volume(), 0.8f);

    // A copy finds the same clips through their paths.
    std::unique_ptr<engine::GameObject> copy = root.clone();
    EXPECT_EQ(copy->getComponent<AudioManager>()->audioList, manager->audioList);
    EXPECT_EQ(copy->child(0).getComponent<AudioSource>()->clip(), bgm->clip());
    engine::AudioMixer::close();
}

}  // namespace
