/*
 * Turns a parsed icon set document into a sprite atlas in two passes. The first checks the
 * top-level keys and settles the default icon size; the second makes one vector sprite per icon,
 * with its body wrapped in an SVG document. The first problem met ends the build with an error
 * naming the file and the JSON place, so a half-filled atlas is not returned. The root must hold
 * "icons", which isIconSet tests. The SVG text is not parsed here, so a malformed body shows up
 * only when the image is parsed.
 */
#include "engine/resources/IconSet.h"

#include "engine/render/VectorImage.h"
#include "engine/resources/SpriteAtlas.h"

namespace engine {

using nlohmann::json;

namespace {

// Reads the view-box number `key` of `j` into `out` (kept when absent).
std::string readNumber(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    // Zero passes here; sizes get their own test once an icon's overrides are known.
    if (!it->is_number() || it->get<float>() < 0)
        return std::string(key) + ": expected a number of 0 or more";
    out = it->get<float>();
    return {};
}

}  // namespace

Result<std::shared_ptr<const SpriteAtlas>> IconSet::buildAtlas(const json& root,
                                                               const std::string& file,
                                                               const std::string& key) {
    float width = 16, height = 16;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& k = it.key();
        if (k == "prefix" || k == "info") {
            continue;
        } else if (k == "width" || k == "height") {
            if (std::string e = readNumber(root, k.c_str(), k == "width" ? width : height);
                !e.empty())
                return makeError(file + ": /" + e);
        } else if (k == "icons") {
            if (!it->is_object())
                return makeError(file + ": /icons: expected an object (name -> icon)");
        } else {
            return makeError(file + ": /" + k + ": unknown icon set setting");
        }
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = key;
    atlas->iconSet = true;
    const json& icons = root["icons"];
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        const std::string place = file + ": /icons/" + it.key();
        const json& icon = it.value();
        if (!icon.is_object())
            return makeError(place + ": expected an icon object with a \"body\"");
        // The file's size is the fallback: with a file width of 32 and an icon "width" of 24, w
        // ends as 24 while h keeps the file's height.
        float left = 0, top = 0, w = width, h = height;
        std::string body;
        for (auto f = icon.begin(); f != icon.end(); ++f) {
            const std::string& k = f.key();
            std::string e;
            if (k == "body") {
                if (!f->is_string() || f->get<std::string>().empty())
                    e = "body: expected the SVG elements as text";
                else
                    body = f->get<std::string>();
            } else if (k == "left") {
                e = readNumber(icon, "left", left);
            } else if (k == "top") {
                e = readNumber(icon, "top", top);
            } else if (k == "width") {
                e = readNumber(icon, "width", w);
            } else if (k == "height") {
                e = readNumber(icon, "height", h);
            } else {
                e = k + ": unknown icon setting";
            }
            if (!e.empty())
                return makeError(place + "/" + e);
        }
        if (body.empty())
            return makeError(place + ": an icon needs a \"body\"");
        // Tested after the icon's keys, so a file-level 0 is accepted if the icons give their own
        // sizes.
        if (w <= 0 || h <= 0)
            return makeError(place + ": an icon needs a width and height above 0");
        Sprite s;
        s.name = it.key();
        s.kind = SpriteKind::Vector;
        s.size = {w, h};
        s.vector = std::make_shared<VectorImage>(key + ":" + it.key(),
                                                 VectorImage::wrapBody(body, left, top, w, h));
        atlas->add(std::move(s));
    }
    return std::shared_ptr<const SpriteAtlas>(std::move(atlas));
}

}  // namespace engine
