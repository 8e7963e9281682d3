// The script language without a game: what each line parses to, what a
// malformed line says, and the paths and comparisons of `expect`.

#include <gtest/gtest.h>

#include "app/glintora/script/ScriptParser.h"
#include "engine/testing/Gestures.h"

namespace {

using glintora::ScriptCommand;
using glintora::ScriptParser;
using glintora::ScriptVerb;
using glintora::SdkAnswer;

ScriptCommand Parse(const std::string& line) {
    auto parsed = ScriptParser::parseLine(line, 1);
    // error() is read only in the failing branch of the conditional, because a result that is ok
    // has no error to show.
    EXPECT_TRUE(parsed.ok()) << line << ": " << (parsed.ok() ? "" : parsed.error().message);
    if (!parsed.ok() || !parsed.value())
        return {};
    return *parsed.value();
}

// One struct carries the arguments of every verb: durations end up in `frames`, coordinates in
// `numbers`, paths, names and ids in `text`. The checks below therefore also fix which field the
// runner has to read for a verb.
TEST(ScriptLanguageTest, EachCommandParsesToItsArguments) {
    // Leading blanks, the comment and the blanks before it are all dropped from `source`, which is
    // the text that failure messages quote later.
    auto c = Parse("  frames 12   # twelve");
    EXPECT_EQ(c.verb, ScriptVerb::Frames);
    EXPECT_EQ(c.frames, 12);
    EXPECT_EQ(c.source, "frames 12");

    // Seconds are turned into frames at 60 a second while parsing: 0.3 * 60 = 18 and 2 * 60 = 120.
    // The runner then has only frame counts to deal with.
    EXPECT_EQ(Parse("wait 0.3").frames, 18);
    EXPECT_EQ(Parse("wait 2").frames, 120);

    c = Parse("tap UIMain/BG/Bottom/Dropdown List");
    EXPECT_EQ(c.verb, ScriptVerb::Tap);
    EXPECT_EQ(c.text, "UIMain/BG/Bottom/Dropdown List") << "a path may hold spaces";

    c = Parse("press UILevelPass btnNext");
    EXPECT_EQ(c.verb, ScriptVerb::Press);
    EXPECT_EQ(c.text, "UILevelPass");
    EXPECT_EQ(c.field, "btnNext");

    // A leading plus sign and a fraction are both accepted in a coordinate, so +960.5 is stored as
    // 960.5.
    c = Parse("tapat 540 +960.5");
    EXPECT_EQ(c.verb, ScriptVerb::TapAt);
    EXPECT_EQ(c.numbers, (std::vector<float>{540, 960.5f}));

    c = Parse("drag 100 200 300 400");
    EXPECT_EQ(c.verb, ScriptVerb::Drag);
    EXPECT_EQ(c.numbers, (std::vector<float>{100, 200, 300, 400}));
    EXPECT_EQ(c.frames, 15) << "a quarter second unless told";
    // The optional fifth number is a time in seconds and goes to `frames`, not to `numbers`: 1.5 *
    // 60 = 90.
    EXPECT_EQ(Parse("drag 1 2 3 4 1.5").frames, 90);

    c = Parse("pinch 540 960 0.5");
    EXPECT_EQ(c.verb, ScriptVerb::Pinch);
    EXPECT_EQ(c.numbers, (std::vector<float>{540, 960, 0.5f}));
    // Without a time a pinch takes 30 frames, half a second, which is twice the default of a drag.
    EXPECT_EQ(c.frames, 30);

    EXPECT_EQ(Parse("key back").verb, ScriptVerb::KeyBack);
    EXPECT_TRUE(Parse("network on").on);
    EXPECT_FALSE(Parse("network off").on);
    EXPECT_EQ(Parse("locale zh-Hant-TW").text, "zh-Hant-TW");
    EXPECT_EQ(Parse("screenshot out/my shot.png").text, "out/my shot.png");
    EXPECT_EQ(Parse("state").verb, ScriptVerb::State);

    // `sdk login ok` is checked apart from this table because it takes a further argument, the
    // user id.
    const std::pair<const char*, SdkAnswer> answers[] = {
        {"sdk attribution organic", SdkAnswer::AttributionOrganic},
        {"sdk attribution nonorganic", SdkAnswer::AttributionNonOrganic},
        {"sdk reward granted", SdkAnswer::RewardGranted},
        {"sdk reward closed", SdkAnswer::RewardClosed},
        {"sdk interstitial closed", SdkAnswer::InterstitialClosed},
        {"sdk appopen closed", SdkAnswer::AppOpenClosed},
        {"sdk pay success", SdkAnswer::PaySuccess},
        {"sdk pay fail", SdkAnswer::PayFail},
        {"sdk login fail", SdkAnswer::LoginFail},
        {"sdk review done", SdkAnswer::ReviewDone},
    };
    for (const auto& [line, answer] : answers) {
        c = Parse(line);
        EXPECT_EQ(c.verb, ScriptVerb::Sdk) << line;
        EXPECT_EQ(c.sdk, answer) << line;
    }
    // The user id stays text, digits or not, and is handed over in the same field that a path
    // would use.
    c = Parse("sdk login ok 10086");
    EXPECT_EQ(c.sdk, SdkAnswer::LoginOk);
    EXPECT_EQ(c.text, "10086");

    c = Parse(R"(expect windows["UIHome"].active == true)");
    EXPECT_EQ(c.verb, ScriptVerb::Expect);
    // The path keeps the spelling it had in the script, brackets and quotes included, so a message
    // can repeat what the author of the script typed.
    EXPECT_EQ(c.path->text(), R"(windows["UIHome"].active)");
    EXPECT_EQ(c.op, engine::CompareOp::Equal);
    EXPECT_EQ(c.value, true);
    // A # inside a JSON string belongs to the value; only the one after the closing quote starts a
    // comment. Cutting the line at its first # would leave an unterminated string.
    c = Parse(R"(expect toast == "Tap #2 # not a comment"  # a comment)");
    EXPECT_EQ(c.value, "Tap #2 # not a comment");
    c = Parse(R"(expect level.remaining.0.rect != [1, 2, 3, 4])");
    EXPECT_EQ(c.op, engine::CompareOp::NotEqual);
    EXPECT_EQ(c.value.size(), 4u);

    // A line without a command is a success holding no value, not an error. The lone \r is what
    // remains of an empty line with Windows line ends once it has been split at \n.
    for (const char* blank : {"", "   ", "# a comment", "\t# indented comment", "\r"}) {
        auto parsed = ScriptParser::parseLine(blank, 1);
        ASSERT_TRUE(parsed.ok()) << blank;
        EXPECT_FALSE(parsed.value().has_value()) << blank;
    }
}

TEST(ScriptLanguageTest, AMalformedLineNamesItsNumberAndWhatIsWrong) {
    // The second text is only a part of the expected message, so wording around it may change
    // freely. Points worth keeping: verbs are case-sensitive, 100000001 is one above the largest
    // frame count, and `nan` and `inf` are refused although common number parsers accept them.
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Frames 3", "unknown command 'Frames'"},
        {"frames", "usage: frames N"},
        {"frames -1", "frames wants a whole number"},
        {"frames 1.5", "frames wants a whole number"},
        {"frames 100000001", "frames wants a whole number"},
        {"frames 3 4", "usage: frames N"},
        {"wait -0.5", "wait wants seconds"},
        {"wait soon", "wait wants seconds"},
        {"wait nan", "wait wants seconds"},
        {"tap", "usage: tap PATH"},
        {"tap   # only a comment", "usage: tap PATH"},
        {"press UIHome", "usage: press WINDOW FIELD"},
        {"tapat 10", "usage: tapat X Y"},
        {"tapat 10 ten", "'ten' is not a coordinate"},
        {"tapat 10 inf", "'inf' is not a coordinate"},
        {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [SECONDS]"},
        {"drag 1 2 3 4 0", "the time must be seconds above 0"},
        {"drag 1 2 3 4 -1", "the time must be seconds above 0"},
        {"pinch 1 2", "usage: pinch CX CY FACTOR [SECONDS]"},
        {"pinch 1 2 0", "the pinch factor must be above 0"},
        {"pinch 1 2 -2", "the pinch factor must be above 0"},
        {"key home", "usage: key back"},
        {"key", "usage: key back"},
        {"sdk", "usage: sdk attribution"},
        {"sdk reward maybe", "usage: sdk attribution"},
        {"sdk login ok", "usage: sdk login ok UID"},
        {"sdk review done now", "usage: sdk attribution"},
        {"network maybe", "usage: network on|off"},
        {"locale", "usage: locale TAG"},
        {"locale es MX", "usage: locale TAG"},
        {"locale es;MX", "a locale tag is letters"},
        {"screenshot", "usage: screenshot FILE"},
        {"state now", "usage: state"},
        {"expect player.TipsNum ==", "usage: expect PATH OP VALUE"},
        {"expect player.TipsNum = 3", "unknown comparison '='"},
        {"expect player.TipsNum == three", "the value must be JSON"},
        {"expect player..TipsNum == 3", "bad path 'player..TipsNum': empty step"},
        {"expect player. == 3", "empty step"},
        {"expect windows[UIHome] == 3", "brackets hold an index or a quoted key"},
        {"expect windows[\"UIHome\" == 3", "'[' without ']'"},
    };
    for (const auto& [line, message] : cases) {
        // The line number is passed in by the caller and comes back at the front of the message.
        // Using 7 rather than 1 shows that it is not a constant.
        auto parsed = ScriptParser::parseLine(line, 7);
        ASSERT_FALSE(parsed.ok()) << line;
        const std::string& text = parsed.error().message;
        // rfind with position 0 can match only at the very start, so this tests for a prefix
        // without searching the whole text.
        EXPECT_EQ(text.rfind("line 7: ", 0), 0u) << text;
        EXPECT_NE(text.find(message), std::string::npos) << line << " -> " << text;
    }
}

TEST(ScriptLanguageTest, PathsFindValuesInsideTheState) {
    const auto doc = engine::Json::parse(R"({
        "windows": {"UIHome": {"active": true, "sibling": 2}},
        "levelConfigs": {"1": 10, "2.5": 7},
        "level": {"name": "UIFindItemsLevel10",
                  "remaining": [{"path": "a/b", "rect": [1, 2, 3, 4]}]},
        "toast": null})");
    // A numeric step is an index in an array and a key in an object, so `remaining.0` and
    // `levelConfigs.1` both work. A key with a dot in it needs the quoted form, as in
    // levelConfigs["2.5"]. The `toast` row finds a value that is null, which is not the same as
    // finding nothing.
    const std::pair<const char*, const char*> found[] = {
        {"windows.UIHome.active", "true"},
        {"windows.UIHome", R"({"active":true,"sibling":2})"},
        {R"(windows["UIHome"].sibling)", "2"},
        {"levelConfigs.1", "10"},
        {R"(levelConfigs["2.5"])", "7"},
        {"level.remaining.0.rect.3", "4"},
        {"level.remaining[0].path", R"("a/b")"},
        {"toast", "null"},
    };
    for (const auto& [text, value] : found) {
        auto path = engine::JsonPath::parse(text);
        ASSERT_TRUE(path.ok()) << text;
        const engine::Json* at = path.value().find(doc);
        // ASSERT rather than EXPECT, since the pointer is dereferenced on the next line.
        ASSERT_NE(at, nullptr) << text;
        EXPECT_EQ(at->dump(), value) << text;
    }
    // These paths are well formed but lead nowhere, which is a null pointer from find() and not a
    // parse error. `levelConfigs.2.5` is read as key 2 and then key 5; `remaining.1` is past the
    // end of a one-element array; `toast.text` and `level.name.0` try to step into a null and a
    // string.
    for (const char* text : {"windows.UIShop", "levelConfigs.2.5", "level.remaining.1",
                             "level.remaining.x", "toast.text", "windows[0]", "level.name.0"}) {
        auto path = engine::JsonPath::parse(text);
        ASSERT_TRUE(path.ok()) << text;
        EXPECT_EQ(path.value().find(doc), nullptr) << text;
    }
}

TEST(ScriptLanguageTest, ComparisonsAreByContentAndOrderOnlyLikeWithLike) {
    using engine::CompareOp;
    // Both sides are JSON text and are parsed in the loop, so a row decides by its spelling
    // whether a number is an integer or a fraction.
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        bool holds;
    };
    // The large numbers guard against lossy conversions. 9007199254740993 is 2^53 + 1 and would
    // equal 2^53 as a double. 18446744073709551615 is 2^64 - 1, which has the same 64 bits as -1,
    // so signed and unsigned values must not be cast to one another. 2 >= 2.5 would hold if the
    // fraction were cut off.
    const Case cases[] = {
        {"1", "==", "1.0", true},
        {"1.5", "==", "1.5", true},
        {"2", "!=", "2.0", false},
        {"true", "==", "1", false},
        {"null", "==", "null", true},
        {"\"a\"", "==", "\"a\"", true},
        {R"({"a": 1, "b": [1, 2]})", "==", R"({"b": [1.0, 2], "a": 1})", true},
        {R"({"a": 1})", "==", R"({"a": 1, "b": 2})", false},
        {"[1, 2]", "==", "[2, 1]", false},
        {"3", "<", "3.5", true},
        {"3", "<=", "3", true},
        {"-1", ">", "-2", true},
        {"9007199254740993", ">", "9007199254740992", true},
        {"-3", "<", "2", true},
        {"18446744073709551615", ">", "-1", true},
        {"-1", "==", "18446744073709551615", false},
        {"2", ">=", "2.5", false},
        {"\"abc\"", "<", "\"abd\"", true},
        {"\"b\"", ">=", "\"a\"", true},
    };
    for (const Case& c : cases) {
        auto op = engine::JsonCheck::parseOp(c.op);
        ASSERT_TRUE(op.ok()) << c.op;
        auto holds = engine::JsonCheck::compare(engine::Json::parse(c.actual), op.value(),
                                                engine::Json::parse(c.expected));
        ASSERT_TRUE(holds.ok()) << c.actual << c.op << c.expected;
        EXPECT_EQ(holds.value(), c.holds) << c.actual << " " << c.op << " " << c.expected;
    }
    // Ordering values of different kinds is an error rather than false, so a script learns that
    // its comparison makes no sense. Here the string "1" meets the number 1. Two nulls cannot be
    // ordered either, although == holds for them.
    for (const char* op : {"<", "<=", ">", ">="}) {
        auto holds = engine::JsonCheck::compare(
            engine::Json("1"), engine::JsonCheck::parseOp(op).value(), engine::Json(1));
        ASSERT_FALSE(holds.ok()) << op;
        EXPECT_EQ(holds.error().message, "cannot order string against number");
        EXPECT_FALSE(engine::JsonCheck::compare(engine::Json(nullptr),
                                                engine::JsonCheck::parseOp(op).value(),
                                                engine::Json(nullptr))
                         .ok());
    }
}

TEST(ScriptLanguageTest, GesturesAreTheFramesOfEventsAFingerMakes) {
    using engine::InputEventKind;
    // Each element is the list of events for one frame. Press and release fall in separate frames,
    // so a tap takes two.
    const auto tap = engine::Gestures::tap({10, 20});
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[0].at(0).kind, InputEventKind::PointerDown);
    EXPECT_EQ(tap[1].at(0).kind, InputEventKind::PointerUp);

    // Four steps give six frames: the press, four moves and the release. The first move is a
    // quarter of the way, (25, 12.5), and the fourth is already at the target, so the release in
    // frame 5 comes after the full distance.
    const auto drag = engine::Gestures::drag({0, 0}, {100, 50}, 4);
    ASSERT_EQ(drag.size(), 6u);
    EXPECT_EQ(drag[1].at(0).position, (engine::Vector2{25, 12.5f}));
    EXPECT_EQ(drag[4].at(0).position, (engine::Vector2{100, 50}));
    EXPECT_EQ(drag[5].at(0).kind, InputEventKind::PointerUp);

    // The fingers start 200 apart, 100 to each side of the centre, at x = 400 and 600. The factor
    // 0.5 brings them to 100 apart, x = 450 and 550. Two moves plus landing, resting and lifting
    // make five frames.
    const auto pinch = engine::Gestures::pinch({500, 500}, 200, 0.5f, 2, 1);
    ASSERT_EQ(pinch.size(), 5u);
    EXPECT_EQ(pinch[0].at(0).position, (engine::Vector2{400, 500}));
    EXPECT_EQ(pinch[0].at(1).position, (engine::Vector2{600, 500}));
    EXPECT_EQ(pinch[0].at(1).pointerId, 2);
    EXPECT_TRUE(pinch[1].empty()) << "the fingers rest a frame where they land";
    EXPECT_EQ(pinch[3].at(0).position, (engine::Vector2{450, 500}));
    EXPECT_EQ(pinch[4].at(1).kind, InputEventKind::PointerUp);
    EXPECT_EQ(pinch[4].at(1).position, (engine::Vector2{550, 500}));
}

}  // namespace
