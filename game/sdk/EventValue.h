#pragma once

#include <string_view>

namespace ZorvelSDK {

// The outcome a level event reports. It crosses the bridge as its member
// name, never as its number.
enum class EventValue : int { ENTER = 0, PASS = 1, FAIL = 2 };

constexpr std::string_view EventValueName(EventValue value) {
    switch (value) {
        case EventValue::ENTER:
            return "ENTER";
        case EventValue::PASS:
            return "PASS";
        case EventValue::FAIL:
            return "FAIL";
    }
    return "";
}

}  // namespace ZorvelSDK
