/*
 * Turns a path text into steps, follows them through a JSON document, and compares the value found
 * there with an expected one. Syntax errors surface when the path is parsed, while a step that
 * does not fit the document only makes the lookup return null. Comparisons go through one operator
 * table for reading and printing, and integers take a separate exact route so that large values
 * are not rounded through double.
 */
#include "engine/testing/JsonCheck.h"

#include <charconv>

namespace engine {

namespace {

// Succeeds only when the whole text is a decimal number that fits: "12" passes, while "1x" stops
// early, "-1" has a sign an unsigned parse rejects, and too many digits report overflow.
bool parseIndex(std::string_view s, std::size_t& out) {
    if (s.empty())
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

Error pathError(std::string_view text, std::string_view why) {
    return Error{"bad path '" + std::string(text) + "': " + std::string(why)};
}

}  // namespace

Result<JsonPath> JsonPath::parse(std::string_view text) {
    JsonPath path;
    path.text_ = std::string(text);
    std::size_t i = 0;
    // For "a.b[0]" this goes false after a, true at the dot, false after b and stays false after
    // the bracket, so the end is accepted.
    bool expectStep = true;  // at the start or right after a '.'
    while (i < text.size()) {
        const char c = text[i];
        if (c == '[') {
            const std::size_t close = text.find(']', i);
            if (close == std::string_view::npos)
                return pathError(text, "'[' without ']'");
            std::string_view inner = text.substr(i + 1, close - i - 1);
            Step step;
            if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') {
                // A quoted key: JSON string rules, so \" and \\ work.
                auto key = Json::parse(std::string(inner), nullptr, false);
                if (key.is_discarded() || !key.is_string())
                    return pathError(text, "bad quoted key");
                step.key = key.get<std::string>();
            } else if (parseIndex(inner, step.index)) {
                step.key = std::string(inner);
                step.isNumber = true;
                // Keeps find from using the number as an object key, which a bare number may be.
                step.bracketIndex = true;
            } else {
                return pathError(text, "brackets hold an index or a quoted key");
            }
            path.steps_.push_back(std::move(step));
            i = close + 1;
            expectStep = false;
            continue;
        }
        if (c == '.') {
            if (expectStep)
                return pathError(text, "empty step");
            expectStep = true;
            ++i;
            continue;
        }
        // A bare step runs up to the next '.' or '[', so this is reached only right after a
        // bracket, as in "[0]b".
        if (!expectStep)
            return pathError(text, "a step must follow '.'");
        std::size_t end = i;
        while (end < text.size() && text[end] != '.' && text[end] != '[')
            ++end;
        Step step;
        step.key = std::string(text.substr(i, end - i));
        // Failure is fine here, since the step is then just a key. A bare "0" keeps both readings,
        // and find picks one by the container it meets.
        step.isNumber = parseIndex(step.key, step.index);
        path.steps_.push_back(std::move(step));
        i = end;
        expectStep = false;
    }
    // Catches the empty text, which yields no steps, and a trailing dot as in "a.".
    if (path.steps_.empty() || expectStep)
        return pathError(text, "empty step");
    return path;
}

// The result points into the document, so it is valid only while the document lives and is not
// restructured.
const Json* JsonPath::find(const Json& document) const {
    const Json* at = &document;
    for (const Step& step : steps_) {
        if (at->is_array()) {
            // The bound must be checked first, because indexing a const array out of range is
            // undefined in this library.
            if (!step.isNumber || step.index >= at->size())
                return nullptr;
            at = &(*at)[step.index];
        } else if (at->is_object() && !step.bracketIndex) {
            auto it = at->find(step.key);
            if (it == at->end())
                return nullptr;
            at = &*it;
        } else {
            return nullptr;
        }
    }
    return at;
}

namespace {

constexpr std::pair<std::string_view, CompareOp> kOps[] = {
    {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
    {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual}};

}  // namespace

Result<CompareOp> JsonCheck::parseOp(std::string_view text) {
    for (const auto& [name, op] : kOps)
        if (text == name)
            return op;
    return Error{"unknown comparison '" + std::string(text) + "' (== != < <= > >=)"};
}

std::string_view JsonCheck::opText(CompareOp op) {
    for (const auto& [name, value] : kOps)
        if (value == op)
            return name;
    return "?";
}

namespace {

// -1, 0 or 1: two integers compared exactly, signed or not.
int compareIntegers(const Json& a, const Json& b) {
    // The unsigned test comes first because a value above the signed 64-bit maximum would read as
    // negative through int64_t.
    auto negative = [](const Json& j) {
        return !j.is_number_unsigned() && j.get<std::int64_t>() < 0;
    };
    const bool na = negative(a);
    const bool nb = negative(b);
    if (na != nb)
        return na ? -1 : 1;
    if (na) {
        const auto x = a.get<std::int64_t>();
        const auto y = b.get<std::int64_t>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Neither value is negative here, so both fit in uint64_t without loss.
    const auto x = a.get<std::uint64_t>();
    const auto y = b.get<std::uint64_t>();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

bool JsonCheck::equal(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer())
            return compareIntegers(a, b) == 0;
        return a.get<double>() == b.get<double>();
    }
    // Numbers had to be handled before this test: a signed 5 and an unsigned 5 have different type
    // tags yet are equal.
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        // Equal sizes plus every key of one found in the other means the same key set, so no
        // second pass is needed. Members are looked up by key because ordered_json's own ==
        // depends on their order.
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !equal(it.value(), *other))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!equal(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

Result<bool> JsonCheck::compare(const Json& actual, CompareOp op, const Json& expected) {
    if (op == CompareOp::Equal)
        return equal(actual, expected);
    if (op == CompareOp::NotEqual)
        return !equal(actual, expected);
    int order = 0;
    if (actual.is_number() && expected.is_number()) {
        if (actual.is_number_integer() && expected.is_number_integer()) {
            order = compareIntegers(actual, expected);
        } else {
            const double x = actual.get<double>();
            const double y = expected.get<double>();
            // Without this the order would come out as 0 for NaN, and "<=" and ">=" would hold.
            if (x != x || y != y)
                return false;  // NaN is not ordered
            order = x < y ? -1 : (x > y ? 1 : 0);
        }
    } else if (actual.is_string() && expected.is_string()) {
        // Strings are ordered byte by byte, not by numeric value: "10" comes before "9".
        const int c =
            actual.get_ref<const std::string&>().compare(expected.get_ref<const std::string&>());
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
        return Error{std::string("cannot order ") + actual.type_name() + " against " +
                     expected.type_name()};
    }
    switch (op) {
        case CompareOp::Less:
            return order < 0;
        case CompareOp::LessEqual:
            return order <= 0;
        case CompareOp::Greater:
            return order > 0;
        case CompareOp::GreaterEqual:
            return order >= 0;
        default:
            return false;
    }
}

}  // namespace engine
