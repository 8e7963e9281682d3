#pragma once

// A spinning coin: while its object is active, `imgCoin` steps through the
// sprites "1" .. "9" of the atlas "Atlas/AniCoin" at ten frames a second,
// round and round. `index` (the next frame) survives a disable, so the coin
// resumes where it stopped.

#include <memory>

#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routines.h"
#include "engine/ui/Image.h"

namespace glintora {

class AniCoin : public engine::Component {
    ENGINE_COMPONENT(AniCoin)
public:
    engine::Handle<engine::Image> imgCoin;
    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
    int index = 1;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("imgCoin", imgCoin);
        v.field("index", index);
    }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void ShowNext();
    engine::Routines::Id routine_ = 0;
};

}  // namespace glintora
