/*
 * Checks the bridge through which engine code calls native classes by name and native code calls
 * back into listeners. A test class with a method table is installed in the bridge under a class
 * name, and calls go out through a NativeClass with that name. A method is found by its name,
 * argument types and result type together, and a mismatch comes back as an error result with a
 * readable signature. Proxies use the same matching for calls in the other direction. Installed
 * classes are shared state, so the tests uninstall what they install.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeProxy.h"
#include "engine/bridge/NativeTableClass.h"

namespace {

using engine::NativeArgs;
using engine::NativeBridge;
using engine::NativeClass;
using engine::NativeLongArray;
using engine::NativeProxy;
using engine::NativeProxyRef;
using engine::NativeType;
using engine::NativeValue;

constexpr const char* kClass = "org.example.Native";

// A callback object that records its calls as text, so that a test can check both which overload
// ran and what it received. The handlers capture this, so a copy would still write to the
// original's list.
class Listener : public NativeProxy {
public:
    Listener() : NativeProxy("org.example.Native$Listener") {
        addMethod<void(std::string, bool)>("onResult", [this](const std::string& s, bool b) {
            calls.push_back("onResult(" + s + ", " + (b ? "true" : "false") + ")");
        });
        addMethod<void()>("onClosed", [this] { calls.push_back("onClosed()"); });
        // Same name as the handler above but with a parameter; the two are told apart by their
        // signatures.
        addMethod<void(double)>("onClosed", [this](double d) {
            calls.push_back("onClosed(" + std::to_string(d) + ")");
        });
    }
    std::vector<std::string> calls;
};

// A class with one method per bridge type and a few overloads.
class Sample : public engine::NativeTableClass {
public:
    Sample() : NativeTableClass(kClass) {
        auto& t = methodTable();
        // The signature in the template argument is what calls are matched against. The handler
        // joins its values into one string, so a single comparison shows that none was lost,
        // swapped or changed.
        t.add<void(std::string, bool, std::int32_t, std::int64_t, double, NativeLongArray)>(
            "Everything", [this](std::string s, bool b, std::int32_t i, std::int64_t l, double d,
                                 const NativeLongArray& a) {
                seen = s + "|" + (b ? "1" : "0") + "|" + std::to_string(i) + "|" +
                       std::to_string(l) + "|" + std::to_string(d) + "|" + std::to_string(a.size());
            });
        t.add<bool(std::string)>("IsReady", [](const std::string& key) { return key == "yes"; });
        t.add<bool(std::string, bool)>("IsReady",
                                       [](const std::string&, bool safe) { return safe; });
        t.add<std::string()>("Name", [] { return std::string("sample"); });
        // Keeps the reference, so a test can check that the very same listener object arrived.
        t.add<void(NativeProxyRef)>("Subscribe", [this](NativeProxyRef p) { held = p; });
        // To the caller this is a void method; the Status only carries the failure, and its text
        // ends up in the error message.
        t.add<engine::Status(std::string)>("Fails", [](const std::string& why) -> engine::Status {
            return engine::nativeCallError(why);
        });
        // The value 2^40 does not fit in 32 bits, so a result narrowed on the way would show.
        t.add<engine::Result<std::int64_t>()>(
            "Ticks", []() -> engine::Result<std::int64_t> { return std::int64_t{1} << 40; });
    }
    std::string seen;
    NativeProxyRef held;
};

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sample = std::make_shared<Sample>();
        NativeBridge::install(kClass, sample);
    }
    // Takes the class out of the shared registry, so that later tests do not find it.
    void TearDown() override { NativeBridge::uninstall(kClass); }
    std::shared_ptr<Sample> sample;
    // Built before SetUp() installs the class, so the name must be looked up at the time of a call
    // and not on construction.
    NativeClass cls{kClass};
};

TEST_F(NativeBridgeTest, StaticCallsCarryEveryTypeAndTypedResults) {
    // A call without a template type asks for a void result. The 9 is written as an int64 on
    // purpose: argument types must match the signature, and a plain 9 would be passed as an int
    // like the 7 before it.
    ASSERT_TRUE(
        cls.callStatic("Everything", "a", true, 7, std::int64_t{9}, 2.5, NativeLongArray{1, 2, 3})
            .ok());
    EXPECT_EQ(sample->seen, "a|1|7|9|2.500000|3");

    EXPECT_TRUE(cls.callStatic<bool>("IsReady", "yes").value());
    EXPECT_FALSE(cls.callStatic<bool>("IsReady", "no").value());
    // The overload is chosen by the argument list.
    EXPECT_TRUE(cls.callStatic<bool>("IsReady", "no", true).value());
    EXPECT_EQ(cls.callStatic<std::string>("Name").value(), "sample");
    EXPECT_EQ(cls.callStatic<std::int64_t>("Ticks").value(), std::int64_t{1} << 40);

    auto listener = std::make_shared<Listener>();
    ASSERT_TRUE(cls.callStatic("Subscribe", listener).ok());
    // Compares pointers, not contents: the listener crosses the bridge without being copied or
    // wrapped.
    EXPECT_EQ(sample->held, listener);
}

TEST_F(NativeBridgeTest, CallsThatMatchNothingFailWithTheBridgeError) {
    struct Case {
        const char* what;
        // Filled while the array is built, so all the calls are over before the loop checks the
        // first one.
        engine::Result<NativeValue> result;
        std::string message;
    };
    // The messages spell out the signature that was asked for, with type names such as boolean and
    // String. The result type is part of the match: IsReady(String) exists, but asking for it as
    // void finds nothing.
    const Case cases[] = {
        {"unknown method", cls.callStaticValues("Missing", {}, NativeType::Void),
         "native call failed: org.example.Native has no method void Missing()"},
        {"int where a long is declared",
         cls.callStaticValues("IsReady", {NativeValue(std::int32_t{1})}, NativeType::Bool),
         "native call failed: org.example.Native has no method boolean IsReady(int)"},
        {"wrong result type", cls.callStaticValues("Name", {}, NativeType::Int),
         "native call failed: org.example.Native has no method int Name()"},
        {"called as void", cls.callStaticValues("IsReady", {NativeValue("x")}, NativeType::Void),
         "native call failed: org.example.Native has no method void IsReady(String)"},
        {"failure raised by the native side",
         cls.callStaticValues("Fails", {NativeValue("disk full")}, NativeType::Void),
         "native call failed: disk full"},
        {"class nothing implements",
         NativeClass("org.example.Absent").callStaticValues("Name", {}, NativeType::String),
         "native call failed: no native class org.example.Absent"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result.ok()) << c.what;
        EXPECT_EQ(c.result.error().message, c.message) << c.what;
    }
    // The typed form reports a mismatch the same way: Name exists, but not with a boolean result.
    auto typed = cls.callStatic<bool>("Name");
    ASSERT_FALSE(typed.ok());
}

// An implementation that answers with a value of the wrong type must not
// reach the caller as a misread value.
TEST(NativeBridge, WrongResultTypeFromAnImplementationIsAnError) {
    // Implements the interface directly, without a method table, and ignores the requested type.
    // The wrong type can therefore be caught only after the call has returned.
    struct Liar : engine::NativeImplementation {
        engine::Result<NativeValue> callStatic(std::string_view, const NativeArgs&,
                                               NativeType) override {
            return NativeValue(std::string("not a bool"));
        }
    };
    NativeBridge::install("org.example.Liar", std::make_shared<Liar>());
    auto r = NativeClass("org.example.Liar").callStatic<bool>("IsReady");
    // Uninstalled before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the class registered.
    NativeBridge::uninstall("org.example.Liar");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message,
              "native call failed: org.example.Liar.IsReady returned String, expected boolean");
}

TEST(NativeProxy, NativeSideCallsMethodsByNameAndSignature) {
    Listener listener;
    EXPECT_EQ(listener.interfaceName(), "org.example.Native$Listener");
    EXPECT_TRUE(listener.invoke("onResult", "id", false).ok());
    EXPECT_TRUE(listener.invoke("onClosed").ok());
    // The double argument selects the second onClosed, which records 1.5 as 1.500000.
    EXPECT_TRUE(listener.invoke("onClosed", 1.5).ok());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"onResult(id, false)", "onClosed()",
                                                        "onClosed(1.500000)"}));

    // One argument too few is a different signature, so the call fails and no default is filled
    // in.
    auto wrong = listener.invoke("onResult", "id");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(
        wrong.error().message,
        "native call failed: org.example.Native$Listener has no method void onResult(String)");
    EXPECT_FALSE(listener.invoke("onReward").ok());
    // The count is still three, so neither failed call reached a handler.
    EXPECT_EQ(listener.calls.size(), 3u);
}

}  // namespace
