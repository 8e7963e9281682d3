#include "game/demo/DemoWidgets.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/NumberText.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweens.h"
#include "game/core/AudioManager.h"
#include "game/shell/AniCoin.h"
#include "game/shell/AnimatorEvent.h"

namespace glintora {

void DemoWidgets::Status(const std::string& text) {
    if (txtStatus)
        txtStatus->text = text;
}

void DemoWidgets::start() {
    // Each band's listeners are added here, one block per band.
    StartSelect();
    StartFx();
    StartInput();
    StartScroll();
}

// Select band: the level switches report the one switched on, the slider
// shows its whole-number value beside it, the drop-down the fruit picked.
void DemoWidgets::StartSelect() {
    engine::GameObject* band = gameObject().find("Panel/Rows/WidgetsSelect");
    if (!band)
        return;
    auto find = [band]<class T>(const char* path, engine::Handle<T>& out) {
        if (engine::GameObject* o = band->find(path))
            out = o->getComponent<T>();
    };
    find("tglEasy", tglEasy);
    find("tglHard", tglHard);
    find("sldVolume", sldVolume);
    find("txtVolume", txtVolume);
    find("ddFruit", ddFruit);

    engine::Handle<DemoWidgets> self(this);
    for (auto [toggle, name] : {std::pair{tglEasy, "Easy"}, std::pair{tglHard, "Hard"}})
        if (toggle)
            toggle->onValueChanged.add([self, level = std::string(name)](bool on) {
                if (self && on)
                    self->Status("Level: " + level);
            });
    if (sldVolume)
        sldVolume->onValueChanged.add([self](float value) {
            if (!self)
                return;
            std::string digits = std::to_string(std::lround(value));
            if (self->txtVolume)
                self->txtVolume->text = digits;
            self->Status("Volume: " + digits);
        });
    if (ddFruit)
        ddFruit->onValueChanged.add([self](int index) {
            if (!self || !self->ddFruit)
                return;
            const auto& options = self->ddFruit->options();
            if (index >= 0 && static_cast<std::size_t>(index) < options.size())
                self->Status("Fruit: " + options[static_cast<std::size_t>(index)].text);
        });
}

// Effects band: three fill amounts sweeping, a spotlight whose hole breathes
// and moves on a tap, the spinning coin (a tap pauses or resumes it), a
// particle burst, an animated heart whose animation events burst its sparks
// and count on a label, and a switch for the buttons' click sound.
void DemoWidgets::StartFx() {
    engine::GameObject* band = gameObject().find("Panel/Rows/WidgetsFx");
    if (!band)
        return;
    engine::Handle<DemoWidgets> self(this);
    auto image = [band](const char* path) {
        engine::GameObject* o = band->find(path);
        return o ? o->getComponent<engine::Image>() : nullptr;
    };
    auto text = [band](const char* path) {
        engine::GameObject* o = band->find(path);
        return o ? o->getComponent<engine::Text>() : nullptr;
    };
    auto button = [band](const char* path) {
        engine::GameObject* o = band->find(path);
        return o ? o->getComponent<engine::Button>() : nullptr;
    };

    // Fill amounts: horizontal, vertical and radial, each at its own pace.
    const std::pair<const char*, float> fills[] = {
        {"imgFillH/fill", 1.6f}, {"imgFillV/fill", 2.0f}, {"imgFillR/fill", 2.4f}};
    engine::Handle<engine::Text> txtFill = text("txtFill");
    for (const auto& [path, seconds] : fills) {
        engine::Image* img = image(path);
        if (!img)
            continue;
        auto tween = engine::UITweens::fillAmount(*img, 1, seconds)
                         .setEase(engine::Ease::InOutSine)
                         .setLoops(-1, engine::LoopType::Yoyo);
        if (std::string_view(path) == "imgFillR/fill") {
            engine::Handle<engine::Image> radial(img);
            tween.onUpdate([radial, txtFill] {
                if (radial && txtFill)
                    txtFill->text =
                        "Fill " +
                        std::to_string(static_cast<int>(radial->fillAmount * 100 + 0.5f)) + "%";
            });
        }
    }

    // The spotlight: a private copy of the shared mask material, its hole
    // radius tweened linearly in and out; a tap moves the hole's centre.
    if (engine::Image* spot = image("Spot/imgSpot"); spot && spot->material) {
        auto material = std::make_shared<engine::Material>(*spot->material);
        spot->material = material;
        material->setVector("_Center", {0, 0, 0, 0});
        material->setFloat("_Silder", 110);
        engine::UITweens::materialFloat(material, "_Silder", 34, 1.2f)
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopType::Yoyo);
        if (engine::Button* b = button("Spot/imgSpot")) {
            std::weak_ptr<engine::Material> weak = material;
            b->onClick.add([self, weak] {
                auto m = weak.lock();
                if (!self || !m)
                    return;
                static constexpr engine::Vector4 kSpots[] = {
                    {0, 0, 0, 0}, {-60, 60, 0, 0}, {60, -60, 0, 0}};
                static constexpr const char* kNames[] = {"the teddy", "the star", "the heart"};
                self->fxSpot_ = (self->fxSpot_ + 1) % 3;
                engine::UITweens::materialVector(m, "_Center", kSpots[self->fxSpot_], 0.4f);
                self->Status(std::string("Spotlight on ") + kNames[self->fxSpot_]);
            });
        }
    }

    // The coin: a tap switches its animation off and on again; it resumes
    // on the frame after the one it stopped at.
    if (engine::GameObject* coinObject = band->find("imgCoin")) {
        engine::Handle<AniCoin> coin(coinObject->getComponent<AniCoin>());
        if (engine::Button* b = coinObject->getComponent<engine::Button>())
            b->onClick.add([self, coin] {
                if (!self || !coin)
                    return;
                coin->setEnabled(!coin->enabled());
                self->Status(coin->enabled()
                                 ? "Coin spinning again from frame " + std::to_string(coin->index)
                                 : "Coin paused before frame " + std::to_string(coin->index));
            });
    }

    // The burst button.
    if (engine::GameObject* burstObject = band->find("psBurst")) {
        engine::Handle<engine::ParticleSystem> burst(
            burstObject->getComponent<engine::ParticleSystem>());
        if (engine::Button* b = button("btnBurst"))
            b->onClick.add([self, burst] {
                if (!self || !burst)
                    return;
                burst->play();
                self->Status("Particle burst: " + std::to_string(burst->particleCount()) +
                             " stars");
            });
    }

    // The click-sound switch (UniversalToggle shows its picture): off mutes
    // the effects, so every button of the window clicks silently.
    if (engine::GameObject* switchObject = band->find("tglSound")) {
        if (auto* toggle = switchObject->getComponent<engine::Toggle>())
            toggle->onValueChanged.add(engine::Delegate<void(bool)>([self](bool on) {
                if (AudioManager* audio = AudioManager::Instance.get())
                    audio->SetIsMute(!on);
                if (self)
                    self->Status(on ? "Click sounds on" : "Click sounds muted: buttons still work");
            }));
    }

    // The animated heart: its animation event "EndOfGuessing" reaches the
    // relay once a round, which counts on the label.
    if (engine::GameObject* pulse = band->find("Pulse")) {
        engine::Handle<engine::Text> txtEvents = text("txtEvents");
        if (auto* relay = pulse->getComponent<AnimatorEvent>())
            relay->SetData([self, txtEvents] {
                if (!self)
                    return;
                ++self->fxEvents_;
                if (txtEvents)
                    txtEvents->text = "Events: " + std::to_string(self->fxEvents_);
            });
    }
}

// Text input band: the field's count label and the status line; the pinch
// pad reports its scale.
void DemoWidgets::StartInput() {
    engine::GameObject* band = gameObject().find("Panel/Rows/WidgetsInput");
    if (!band)
        return;
    auto find = [band]<class T>(const char* path, engine::Handle<T>& out) {
        if (engine::GameObject* o = band->find(path))
            out = o->getComponent<T>();
    };
    find("inputName", inputName);
    find("txtInputCount", txtInputCount);
    find("PinchPad", pinchPad);
    if (inputName) {
        inputName->onValueChanged.add(this, &DemoWidgets::OnInputChanged);
        inputName->onEndEdit.add(this, &DemoWidgets::OnInputEnded);
    }
    if (pinchPad)
        pinchPad->onStatus.add(this, &DemoWidgets::Status);
}

void DemoWidgets::OnInputChanged(const std::string& text) {
    if (txtInputCount && inputName) {
        std::size_t codePoints = 0;
        for (unsigned char c : text)
            codePoints += (c & 0xC0) != 0x80;
        txtInputCount->text =
            std::to_string(codePoints) + " / " + std::to_string(inputName->characterLimit);
    }
    Status("Typing: " + text);
}

void DemoWidgets::OnInputEnded(const std::string& text) {
    Status(text.empty() ? std::string("No name entered") : "Hello, " + text + "!");
}

// Scroll band: a masked, elastic scroll view over a grid of 30 emoji cells
// (laid out by a grid layout, sized by a content size fitter), its position
// on a label, the tapped cell on another, a button back to the top and a
// clamped horizontal strip of colour chips.
void DemoWidgets::StartScroll() {
    engine::GameObject* band = gameObject().find("Panel/Rows/WidgetsScroll");
    if (!band)
        return;
    engine::GameObject* grid = band->find("svEmoji/Viewport/Content");
    scrollEmoji_ =
        band->find("svEmoji") ? band->find("svEmoji")->getComponent<engine::ScrollRect>() : nullptr;
    if (auto* o = band->find("Side/txtScrollPos"))
        scrollPosText_ = o->getComponent<engine::Text>();
    if (auto* o = band->find("Side/txtCell"))
        scrollCellText_ = o->getComponent<engine::Text>();
    if (scrollEmoji_)
        scrollEmoji_->onValueChanged.add(engine::Delegate(this, &DemoWidgets::OnEmojiScroll));
    engine::Handle<DemoWidgets> self(this);
    if (grid) {
        for (std::size_t i = 0; i < grid->childCount(); ++i) {
            auto* button = grid->child(i).getComponent<engine::Button>();
            if (!button)
                continue;
            std::string number = engine::toDotNetString(static_cast<double>(i + 1));
            button->onClick.add([self, number] {
                if (!self)
                    return;
                if (self->scrollCellText_)
                    self->scrollCellText_->text = "cell " + number;
                self->Status("Tapped emoji cell " + number);
            });
        }
    }
    if (auto* o = band->find("Side/btnTop"); o && o->getComponent<engine::Button>()) {
        o->getComponent<engine::Button>()->onClick.add([self] {
            if (!self || !self->scrollEmoji_)
                return;
            self->scrollEmoji_->stopMovement();
            self->scrollEmoji_->setVerticalNormalizedPosition(1);
            self->Status("Scrolled the emoji grid back to the top");
        });
    }
}

void DemoWidgets::OnEmojiScroll(engine::Vector2 position) {
    // 0 % at the top of the grid, 100 % at its bottom.
    double percent = std::round(std::clamp(1.0f - position.y, 0.0f, 1.0f) * 100);
    if (scrollPosText_)
        scrollPosText_->text = "scrolled " + engine::toDotNetString(percent) + " %";
}

}  // namespace glintora
