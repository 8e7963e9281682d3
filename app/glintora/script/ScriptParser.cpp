/*
 * Turns one line of a play script into a checked ScriptCommand, or into an error that quotes the
 * line. The line loses its comment and outer blanks, its first word picks the command, and a
 * LineParser made for that one line checks the arguments and fills in the command. The checking
 * helpers return an optional error, where an empty one means success, so callers pass an error on
 * as soon as they get it. Times are converted to frames here, so a parsed command carries no
 * seconds.
 */
#include "app/glintora/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace glintora {

namespace {

using engine::Error;

constexpr std::int64_t kMaxFrames = 100'000'000;  // 19 days of game time: a typo, not a plan
// 100,000,000 frames at 60 a second are about 1,666,666 seconds. The limit also keeps the
// conversion in `framesFor` well inside 64 bits.
constexpr double kMaxSeconds = static_cast<double>(kMaxFrames) / ScriptParser::kFramesPerSecond;

// Unlike `std::isspace`, this does not depend on the C locale and accepts negative `char` values,
// as the bytes of UTF-8 text may be.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// The line up to its comment: a '#' that starts a word, outside a quoted
// string (so `expect toast == "Level #3"` keeps its value).
std::string_view withoutComment(std::string_view line) {
    // Tracks JSON strings only roughly: after an opening quote that is never closed, the rest of
    // the line is kept and no comment is seen in it.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Skips the escaped character, so the `\"` in `"a\" # b"` does not end the string and
            // the `#` stays part of the value.
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && (i == 0 || isSpace(line[i - 1]))) {
            // Only a `#` at the start or after a blank gets here, so a path such as `Items/Box#2`
            // is kept whole.
            return line.substr(0, i);
        }
    }
    return line;
}

// Runs of blanks count as one separator, so no word is empty. The results are views into `s` and
// must not outlive its text.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        std::size_t end = i;
        while (end < s.size() && !isSpace(s[end]))
            ++end;
        if (end > i)
            out.push_back(s.substr(i, end - i));
        i = end;
    }
    return out;
}

// The first word and the rest of the line after it, trimmed.
std::pair<std::string_view, std::string_view> splitFirst(std::string_view s) {
    // Expects text without leading blanks; otherwise the first word would come out empty.
    std::size_t end = 0;
    while (end < s.size() && !isSpace(s[end]))
        ++end;
    return {s.substr(0, end), trim(s.substr(end))};
}

bool parseNumber(std::string_view s, double& out) {
    // `std::from_chars` does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word has to be used up, so `12px` fails although 12 was read from it. `from_chars`
    // also understands `inf` and `nan`, which the last test refuses. `out` may have been written
    // even when the result is false.
    return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(out);
}

// Parses a single line and is then used up: `parse` moves the command out, and `numbers` appends
// to it, so a second call would not start clean.
class LineParser {
public:
    LineParser(std::string_view source, int number) : number_(number) {
        command_.line = number;
        command_.source = std::string(source);
    }

    Error fail(const std::string& why) const {
        return Error{"line " + std::to_string(number_) + ": " + why + " (in '" + command_.source +
                     "')"};
    }

    // `rest` is the text after the verb and `args` the same text split at blanks. Commands whose
    // argument may contain blanks (a path, a file name, a JSON value) use `rest`; the others use
    // `args`. Both are views, so whatever the command keeps is copied into its own strings.
    engine::Result<std::optional<ScriptCommand>> parse(std::string_view verb,
                                                       std::string_view rest) {
        const auto args = words(rest);
        auto& c = command_;
        // Has to pass before `args` is indexed, as nothing else guards those accesses.
        auto count = [&](std::size_t lo, std::size_t hi,
                         const char* usage) -> std::optional<Error> {
            if (args.size() < lo || args.size() > hi)
                return fail(std::string("usage: ") + usage);
            return std::nullopt;
        };
        if (verb == "frames") {
            if (auto e = count(1, 1, "frames N"))
                return *e;
            auto [p, ec] =
                std::from_chars(args[0].data(), args[0].data() + args[0].size(), c.frames);
            // A fraction such as `1.5` stops at the point and leaves characters over, and a number
            // too big for 64 bits sets `ec`; both are refused. Zero frames is allowed.
            if (ec != std::errc{} || p != args[0].data() + args[0].size() || c.frames < 0 ||
                c.frames > kMaxFrames) {
                return fail("frames wants a whole number from 0 to " + std::to_string(kMaxFrames));
            }
            c.verb = ScriptVerb::Frames;
        } else if (verb == "wait") {
            if (auto e = count(1, 1, "wait SECONDS"))
                return *e;
            double seconds = 0;
            if (!parseNumber(args[0], seconds) || seconds < 0 || seconds > kMaxSeconds)
                return fail("wait wants seconds, a number from 0");
            c.verb = ScriptVerb::Wait;
            // `wait 0.25` becomes 15 frames, `wait 0` none.
            c.frames = ScriptParser::framesFor(seconds);
        } else if (verb == "tap") {
            if (rest.empty())
                return fail("usage: tap PATH");
            c.verb = ScriptVerb::Tap;
            // Takes the rest of the line as it stands, so object names with blanks in them work
            // without quotes.
            c.text = std::string(rest);
        } else if (verb == "press") {
            if (auto e = count(2, 2, "press WINDOW FIELD"))
                return *e;
            c.verb = ScriptVerb::Press;
            c.text = std::string(args[0]);
            c.field = std::string(args[1]);
        } else if (verb == "tapat") {
            if (auto e = count(2, 2, "tapat X Y"))
                return *e;
            if (auto e = numbers(args, 2))
                return *e;
            c.verb = ScriptVerb::TapAt;
        } else if (verb == "drag") {
            if (auto e = count(4, 5, "drag X1 Y1 X2 Y2 [SECONDS]"))
                return *e;
            if (auto e = numbers(args, 4))
                return *e;
            // Index 4 is the optional fifth word; without it the drag takes 0.25 s, which is 15
            // frames.
            if (auto e = duration(args, 4, ScriptParser::kDragSeconds))
                return *e;
            c.verb = ScriptVerb::Drag;
        } else if (verb == "pinch") {
            if (auto e = count(3, 4, "pinch CX CY FACTOR [SECONDS]"))
                return *e;
            if (auto e = numbers(args, 3))
                return *e;
            // Tested after the narrowing to float, so a factor like 1e-50, which turns into 0, is
            // refused as well.
            if (!(c.numbers[2] > 0) || c.numbers[2] > 100)
                return fail("the pinch factor must be above 0 and at most 100");
            if (auto e = duration(args, 3, ScriptParser::kPinchSeconds))
                return *e;
            c.verb = ScriptVerb::Pinch;
        } else if (verb == "key") {
            if (args.size() != 1 || args[0] != "back")
                return fail("usage: key back");
            c.verb = ScriptVerb::KeyBack;
        } else if (verb == "sdk") {
            if (auto e = sdk(args))
                return *e;
            c.verb = ScriptVerb::Sdk;
        } else if (verb == "network") {
            if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
                return fail("usage: network on|off");
            c.verb = ScriptVerb::Network;
            c.on = args[0] == "on";
        } else if (verb == "locale") {
            if (auto e = count(1, 1, "locale TAG"))
                return *e;
            // Checks the characters only, not whether such a locale exists.
            for (char ch : args[0]) {
                const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                                (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == '.' ||
                                ch == '@';
                if (!ok)
                    return fail("a locale tag is letters, digits and - _ . @ (es-MX, zh-Hant-TW)");
            }
            c.verb = ScriptVerb::Locale;
            c.text = std::string(args[0]);
        } else if (verb == "screenshot") {
            if (rest.empty())
                return fail("usage: screenshot FILE");
            c.verb = ScriptVerb::Screenshot;
            c.text = std::string(rest);
        } else if (verb == "state") {
            if (!args.empty())
                return fail("usage: state");
            c.verb = ScriptVerb::State;
        } else if (verb == "expect") {
            // Gets the unsplit text, because the JSON value may contain blanks that matter.
            if (auto e = expect(rest))
                return *e;
            c.verb = ScriptVerb::Expect;
        } else {
            return fail("unknown command '" + std::string(verb) + "'");
        }
        return std::optional<ScriptCommand>(std::move(command_));
    }

private:
    // Appends the first `n` words in order, so `numbers[i]` matches `args[i]`. The caller must
    // have checked that there are at least `n` words.
    std::optional<Error> numbers(const std::vector<std::string_view>& args, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            double v = 0;
            if (!parseNumber(args[i], v) || std::abs(v) > 1e6)
                return fail("'" + std::string(args[i]) + "' is not a coordinate or number");
            command_.numbers.push_back(static_cast<float>(v));
        }
        return std::nullopt;
    }

    // The optional seconds at `index`, as frames (at least one).
    std::optional<Error> duration(const std::vector<std::string_view>& args, std::size_t index,
                                  double fallback) {
        // Keeps the fallback when the word is absent, because `parseNumber` then never runs.
        double seconds = fallback;
        if (args.size() > index &&
            (!parseNumber(args[index], seconds) || seconds <= 0 || seconds > 60)) {
            return fail("the time must be seconds above 0 and at most 60");
        }
        // `framesFor` can round a tiny time down to nothing: 1e-9 s is less than its tolerance and
        // gives 0, which becomes 1 here.
        command_.frames = std::max<std::int64_t>(1, ScriptParser::framesFor(seconds));
        return std::nullopt;
    }

    std::optional<Error> sdk(const std::vector<std::string_view>& args) {
        auto& c = command_;
        // Missing words become empty strings, which match no entry below and so end in the usage
        // message.
        const std::string what = args.empty() ? "" : std::string(args[0]);
        const std::string answer = args.size() < 2 ? "" : std::string(args[1]);
        struct Known {
            const char* what;
            const char* answer;
            SdkAnswer value;
        };
        static constexpr Known kKnown[] = {
            {"attribution", "organic", SdkAnswer::AttributionOrganic},
            {"attribution", "nonorganic", SdkAnswer::AttributionNonOrganic},
            {"reward", "granted", SdkAnswer::RewardGranted},
            {"reward", "closed", SdkAnswer::RewardClosed},
            {"interstitial", "closed", SdkAnswer::InterstitialClosed},
            {"appopen", "closed", SdkAnswer::AppOpenClosed},
            {"pay", "success", SdkAnswer::PaySuccess},
            {"pay", "fail", SdkAnswer::PayFail},
            {"login", "fail", SdkAnswer::LoginFail},
            {"review", "done", SdkAnswer::ReviewDone},
        };
        // Handled apart from the table because it is the one answer that carries a further word,
        // the UID.
        if (what == "login" && answer == "ok") {
            if (args.size() != 3)
                return fail("usage: sdk login ok UID");
            c.sdk = SdkAnswer::LoginOk;
            c.text = std::string(args[2]);
            return std::nullopt;
        }
        for (const Known& k : kKnown) {
            // The exact count refuses extra words, so `sdk pay success now` is an error.
            if (what == k.what && answer == k.answer && args.size() == 2) {
                c.sdk = k.value;
                return std::nullopt;
            }
        }
        return fail(
            "usage: sdk attribution organic|nonorganic, reward granted|closed, interstitial "
            "closed, appopen closed, pay success|fail, login ok UID|fail, review done");
    }

    std::optional<Error> expect(std::string_view rest) {
        auto& c = command_;
        // Two splits leave the value whole: `expect toast == "Level #3"` gives `toast`, `==` and
        // `"Level #3"` with its blank and quotes.
        auto [pathText, afterPath] = splitFirst(rest);
        auto [opText, valueText] = splitFirst(afterPath);
        if (pathText.empty() || opText.empty() || valueText.empty())
            return fail("usage: expect PATH OP VALUE");
        auto path = engine::JsonPath::parse(pathText);
        if (!path)
            return fail(path.error().message);
        auto op = engine::JsonCheck::parseOp(opText);
        if (!op)
            return fail(op.error().message);
        // The `false` turns exceptions off, so bad JSON comes back as a discarded value. Bare text
        // such as `hello` ends up there, since JSON strings need their quotes.
        auto value = engine::Json::parse(std::string(valueText), nullptr, false);
        if (value.is_discarded())
            return fail(
                "the value must be JSON (a number, true, false, null, \"text\", [..] or {..})");
        c.path = std::move(path).value();
        c.op = op.value();
        c.value = std::move(value);
        return std::nullopt;
    }

    int number_;
    ScriptCommand command_;
};

}  // namespace

// Rounds up so the frames cover the time: 0.26 s is 15.6 frames and gives 16. The small
// subtraction absorbs floating-point error just above a whole number. The caller must limit
// `seconds` first, as the cast is undefined for values beyond 64 bits.
std::int64_t ScriptParser::framesFor(double seconds) {
    return static_cast<std::int64_t>(std::ceil(seconds * kFramesPerSecond - 1e-6));
}

engine::Result<std::optional<ScriptCommand>> ScriptParser::parseLine(std::string_view line,
                                                                     int number) {
    // The comment goes first and the blanks after, so `tap A/B  # open` leaves `tap A/B` without
    // the blanks that stood before the `#`.
    const std::string_view code = trim(withoutComment(line));
    // An empty optional is a success with nothing to run, not an error.
    if (code.empty())
        return std::optional<ScriptCommand>();
    // Verbs are compared exactly, so `Tap` is an unknown command.
    auto [verb, rest] = splitFirst(code);
    return LineParser(code, number).parse(verb, rest);
}

}  // namespace glintora
