/*
 * Turns name templates and numbers into the strings sent as event names and placement keys. The
 * Fill methods hand their placeholder letters to Replace; Stage, Special and ItemFound format
 * their numbers with N or D first and then fill. WithLevel and WithTag append the formatted number
 * to the text instead.
 */
#include "game/sdk/SDKEventNames.h"

#include <initializer_list>
#include <utility>

#include "engine/core/NumberText.h"
#include "game/core/Tool.h"
#include "game/sdk/SDKCustomEventName.h"

namespace ZorvelSDK {

namespace {

// Visits each template character once and writes either it or the text paired with it, so an x
// value that contains "y" is left alone. A placeholder letter is replaced wherever it stands, even
// inside a word, so a template must not use it as ordinary text.
std::string Replace(std::string_view tpl,
                    std::initializer_list<std::pair<char, std::string_view>> placeholders) {
    std::string out;
    out.reserve(tpl.size() + 8);
    for (char c : tpl) {
        bool replaced = false;
        for (const auto& [letter, text] : placeholders) {
            if (c == letter) {
                out += text;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += c;
    }
    return out;
}

}  // namespace

std::string SDKEventNames::N(double v) {
    return glintora::Tool::NumberFormat(v);
}

std::string SDKEventNames::D(double v) {
    return engine::toDotNetString(v);
}

std::string SDKEventNames::Tag(double v, double L) {
    return N(v) + "L" + D(L);
}

std::string SDKEventNames::FillXY(std::string_view tpl, std::string_view x, std::string_view y) {
    return Replace(tpl, {{'x', x}, {'y', y}});
}

std::string SDKEventNames::FillX(std::string_view tpl, std::string_view X) {
    return Replace(tpl, {{'X', X}});
}

std::string SDKEventNames::FillAN(std::string_view tpl, std::string_view a, std::string_view n) {
    return Replace(tpl, {{'a', a}, {'n', n}});
}

std::string SDKEventNames::Stage(std::string_view tpl, double level, double configured) {
    return FillXY(tpl, N(level), D(configured));
}

std::string SDKEventNames::Special(std::string_view tpl, double level) {
    return FillX(tpl, N(level));
}

std::string SDKEventNames::ItemFound(double configured, int position) {
    return FillAN(SDKCustomEventName::FindItemLevelIndex, D(configured), std::to_string(position));
}

std::string SDKEventNames::WithLevel(std::string_view tpl, double level) {
    return std::string(tpl) + N(level);
}

std::string SDKEventNames::WithTag(std::string_view tpl, double level, double L) {
    return std::string(tpl) + Tag(level, L);
}

}  // namespace ZorvelSDK
