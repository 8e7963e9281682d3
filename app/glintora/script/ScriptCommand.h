#pragma once

// One line of a play script, parsed and checked (ScriptParser): the command
// and its arguments. Coordinates are design pixels (1080 x 1920, origin top
// left), times seconds of game time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/JsonCheck.h"

namespace glintora {

enum class ScriptVerb {
    Frames,      // frames N
    Wait,        // wait SECONDS
    Tap,         // tap PATH
    Press,       // press WINDOW FIELD
    TapAt,       // tapat X Y
    Drag,        // drag X1 Y1 X2 Y2 [SECONDS]
    Pinch,       // pinch CX CY FACTOR [SECONDS]
    KeyBack,     // key back
    Sdk,         // sdk ANSWER
    Network,     // network on|off
    Locale,      // locale TAG
    Screenshot,  // screenshot FILE
    State,       // state
    Expect,      // expect PATH OP VALUE
};

// The answers `sdk` gives to the desktop SDK's waiting requests.
enum class SdkAnswer {
    AttributionOrganic,
    AttributionNonOrganic,
    RewardGranted,
    RewardClosed,
    InterstitialClosed,
    AppOpenClosed,
    PaySuccess,
    PayFail,
    LoginOk,
    LoginFail,
    ReviewDone,
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::State;
    int line = 0;
    std::string source;  // the line as written, without its comment

    std::int64_t frames = 0;     // frames; wait, drag and pinch in frames too
    std::string text;            // tap path, press window, locale, screenshot file, login uid
    std::string field;           // press field
    std::vector<float> numbers;  // tapat x y, drag x1 y1 x2 y2, pinch cx cy factor
    SdkAnswer sdk = SdkAnswer::ReviewDone;
    bool on = false;                       // network
    std::optional<engine::JsonPath> path;  // expect
    engine::CompareOp op = engine::CompareOp::Equal;
    engine::Json value;
};

}  // namespace glintora
