/*
 * Holds a fixed table of sample strings and builds a draw list that shows them as a sheet, one
 * card per row. The table drives both entry points: one returns a view of it, the other divides
 * the target height by its size, so an added entry makes the rows smaller without other changes.
 * Commands are appended background first, then card, label and text for each row.
 */
#include "engine/text/TextSamples.h"

#include <array>

namespace engine {

namespace {

// The middle number goes into the text style as its language and is not a row number, so EN, RU
// and emoji can share 1.
constexpr std::array kSamples = {
    LanguageSample{"CN", 0, "开始游戏 设置 恭喜通关！找到XX个目标解锁下一关！简体中文"},
    LanguageSample{"TW", 2, "開始遊戲 設置 恭喜通關！網路連結異常，請連結網路！繁體中文"},
    LanguageSample{"EN", 1, "Find XX items to unlock next level! Start Playing"},
    LanguageSample{"VN", 3, "Tìm XX vật phẩm để mở khóa màn tiếp theo! Tiếng Việt"},
    LanguageSample{"RU", 1, "Найдите XX предметов, чтобы открыть следующий уровень! русский"},
    LanguageSample{"ES", 4, "¡Encuentra XX objetos para desbloquear el siguiente nivel! Español"},
    LanguageSample{"KR", 5, "다음 레벨을 열려면 XX개의 아이템을 찾으세요! 한어"},
    LanguageSample{"ID", 6, "Temukan XX item untuk membuka level berikutnya! Bahasa Indonesian"},
    LanguageSample{"DE", 7, "Finde XX Gegenstände, um das nächste Level freizuschalten! Deutsche"},
    LanguageSample{"TH", 8, "ค้นหาไอเทม XX ชิ้นเพื่อปลดล็อกด่านถัดไป! ไทย"},
    LanguageSample{"JP", 9, "XX個のアイテムを見つけて次のレベルを解放しよう！日本語"},
    LanguageSample{"FR", 10, "Trouvez XX objets pour débloquer le niveau suivant ! Français"},
    LanguageSample{"emoji", 1,
                   "Hints 🎁 ⭐ 👍🏽 👨‍👩‍👧 🇯🇵 ❤️ 1️⃣ 🔍"},
};

Quad box(float x, float y, float w, float h) {
    return Quad{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
}

}  // namespace

std::span<const LanguageSample> TextSamples::all() {
    return kSamples;
}

DrawList TextSamples::sheet(int width, int height) {
    DrawList list;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    DrawCommand bg;
    bg.sprite.kind = SpriteKind::Panel;
    bg.sprite.gradient = true;
    bg.sprite.color = {0.98f, 0.95f, 0.88f, 1};
    bg.sprite.color2 = {0.85f, 0.90f, 0.98f, 1};
    bg.quad = box(0, 0, w, h);
    list.add(bg);
    const float margin = w * 0.04f;
    // A 1000 by 1120 target gives margin 40 and rows of (1120 - 80) / 13 = 80. The margin comes
    // from the width alone, so the height must be more than 8% of the width for rows to have a
    // positive height.
    const float rowH = (h - 2 * margin) / static_cast<float>(kSamples.size());
    for (std::size_t i = 0; i < kSamples.size(); ++i) {
        const float y = margin + rowH * static_cast<float>(i);
        DrawCommand card;
        card.sprite.kind = SpriteKind::Shape;
        card.sprite.shape = ShapeKind::RoundedRect;
        card.sprite.cornerRadius = rowH * 0.18f;
        card.sprite.color = i % 2 ? Color{1, 1, 1, 0.9f} : Color{0.96f, 0.98f, 1, 0.9f};
        card.quad = box(margin, y + rowH * 0.06f, w - 2 * margin, rowH * 0.88f);
        list.add(card);
        DrawCommand label;
        label.kind = DrawKind::Text;
        label.color = {0.45f, 0.32f, 0.2f, 1};
        label.text.text = std::string(kSamples[i].code);
        label.text.style.fontSize = rowH * 0.22f;
        label.text.style.style = FontStyle::Bold;
        label.text.align = TextAlign::MiddleLeft;
        label.text.boxSize = {w * 0.1f, rowH};
        label.quad = box(margin * 1.5f, y, label.text.boxSize.x, rowH);
        list.add(label);
        DrawCommand text;
        text.kind = DrawKind::Text;
        text.color = {0.12f, 0.14f, 0.2f, 1};
        text.text.text = std::string(kSamples[i].text);
        text.text.style.fontSize = rowH * 0.24f;
        text.text.style.language = kSamples[i].language;
        text.text.align = TextAlign::MiddleLeft;
        // At width 1000 the label spans 60 to 160 and the text 160 to 940, inside a card from 40
        // to 960. Moving one box needs a matching change in the other.
        text.text.boxSize = {w - 2 * margin - w * 0.14f, rowH};
        text.quad = box(margin + w * 0.12f, y, text.text.boxSize.x, rowH);
        list.add(text);
    }
    return list;
}

}  // namespace engine
