/*
 * Feeds LenientJson text that mixes JSON with single-quoted strings and checks what it accepts,
 * refuses and rewrites. Parse takes other values as well as objects, ParseObject takes objects
 * only, and ToStrictJson gives back text instead of a parsed value.
 */
#include <gtest/gtest.h>

#include "game/server/LenientJson.h"

namespace {

using nlohmann::json;
using ZorvelFW::LenientJson;

TEST(LenientJson, AcceptsSingleAndDoubleQuotedStrings) {
    struct Case {
        std::string in;
        json expected;
    };
    // Raw literals pass the backslashes to the parser as typed. Inside single quotes \' stands for
    // an apostrophe, and a bare double quote is ordinary text.
    const Case cases[] = {
        {R"({"a":"b"})", json{{"a", "b"}}},
        {R"({'a':'b'})", json{{"a", "b"}}},
        {R"({'a':"b", "c":'d'})", json{{"a", "b"}, {"c", "d"}}},
        {R"({'it\'s':'a "quote"'})", json{{"it's", "a \"quote\""}}},
        {R"({"it's":"x"})", json{{"it's", "x"}}},
        {R"({'a':'line\nnext\ttab\\slash\/'})", json{{"a", "line\nnext\ttab\\slash/"}}},
        {R"({'u':'\u65e5\u672c'})", json{{"u", "日本"}}},
        {R"({'u':'日本'})", json{{"u", "日本"}}},
        {R"({"q":"say \"hi\" 'x'"})", json{{"q", "say \"hi\" 'x'"}}},
        {R"({'':''})", json{{"", ""}}},
        {R"({'list':[{'code':'s1','ip':'1.2.3.4','id':1},[],{}]})",
         json{{"list", json::array({json{{"code", "s1"}, {"ip", "1.2.3.4"}, {"id", 1}},
                                    json::array(), json::object()})}}},
        {R"( { 'n' : -1.5e3 , 'b' : true , 'z' : null } )",
         json{{"n", -1500.0}, {"b", true}, {"z", nullptr}}},
        {R"({'a':'\''})", json{{"a", "'"}}},
        {R"({'a':'\\'})", json{{"a", "\\"}}},
    };
    for (const auto& c : cases) {
        auto parsed = LenientJson::ParseObject(c.in);
        ASSERT_TRUE(parsed.ok()) << c.in << ": " << parsed.error().message;
        EXPECT_EQ(parsed.value(), c.expected) << c.in;
    }
}

TEST(LenientJson, RejectsMalformedText) {
    const std::string cases[] = {
        "",
        "{",
        "{'a':'b'",
        "{'a':'b}",
        R"({"a":"b})",
        R"({'a':'b\'})",  // the escaped quote does not close the string
        R"({"a":"b\"})",
        R"({'a':'\q'})",    // unknown escape
        R"({'a':'\u12'})",  // short \u escape
        "{'a':'\x01'}",     // raw control character
        "{'a':'\xff'}",     // invalid UTF-8
        "{a:1}",            // unquoted name
        "{'a':1,}",         // trailing comma
        "{'a':1} x",        // trailing text
        "{'a' 1}",
        "{'a':'b' 'c':'d'}",
        "'",
        "\\",
    };
    for (const auto& c : cases)
        EXPECT_FALSE(LenientJson::ParseObject(c).ok()) << c;
}

TEST(LenientJson, ObjectReaderRejectsOtherValues) {
    for (const char* text : {"[1,2]", "'s'", "1", "null", "true"}) {
        // Parse has to succeed first, so that the refusal below comes from the kind of value and
        // not from bad syntax.
        EXPECT_TRUE(LenientJson::Parse(text).ok()) << text;
        EXPECT_FALSE(LenientJson::ParseObject(text).ok()) << text;
    }
}

TEST(LenientJson, RewriteLeavesStrictJsonUntouched) {
    // Only 'z' changes, to "z"; the escaped quote in x\"y and the apostrophe in it's must come
    // through as they are, since the result is compared as text.
    const std::string strict = R"({"a":["x\"y",'z'],"b":{"c":"it's"}})";
    auto out = LenientJson::ToStrictJson(strict);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.value(), R"({"a":["x\"y","z"],"b":{"c":"it's"}})");
}

TEST(LenientJson, DeepNestingParsesWithoutRecursion) {
    // 20000 arrays nested in one another: a parser that used a stack frame per level could run out
    // of stack here.
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    auto parsed = LenientJson::ParseObject("{'a':" + deep + "}");
    EXPECT_TRUE(parsed.ok());
}

}  // namespace
