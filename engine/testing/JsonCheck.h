#pragma once

// Checks a value inside a JSON document: a dotted path ("player.TipsNum",
// "windows.UIHome.active", "level.remaining.0.rect", with ["key.with.dots"]
// or [0] where a step needs brackets), a comparison and an expected JSON
// value. Equality is by content (object keys in any order, 1 == 1.0);
// ordering compares two numbers or two strings.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

using Json = nlohmann::ordered_json;

class JsonPath {
public:
    // A step: an object key, or an array index (a bare number names either,
    // whichever the value holds).
    struct Step {
        std::string key;
        bool bracketIndex = false;  // written "[N]": arrays only
        bool isNumber = false;
        std::size_t index = 0;
    };

    static Result<JsonPath> parse(std::string_view text);
    // The value at the path, or null when a step is missing.
    const Json* find(const Json& document) const;

    const std::string& text() const { return text_; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::string text_;
    std::vector<Step> steps_;
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

class JsonCheck {
public:
    // "==", "!=", "<", "<=", ">", ">=".
    static Result<CompareOp> parseOp(std::string_view text);
    static std::string_view opText(CompareOp op);

    // Deep equality by content.
    static bool equal(const Json& a, const Json& b);
    // Whether `actual OP expected` holds; an error when the op orders values
    // that are not both numbers or both strings.
    static Result<bool> compare(const Json& actual, CompareOp op, const Json& expected);
};

}  // namespace engine
