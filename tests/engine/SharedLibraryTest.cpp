// Libraries opened at run time: a missing library or symbol is an error
// that names it, never a crash at the first call.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace {

using engine::SharedLibrary;

TEST(SharedLibrary, OpensALibraryAndBindsItsFunctionsByName) {
    auto libc = SharedLibrary::open("libc.so.6");
    ASSERT_TRUE(libc.ok()) << libc.error().message;
    std::string missing;
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(libc.value().bind(length, "strlen", missing));
    EXPECT_EQ(length("Glintora"), 8u);
    EXPECT_TRUE(missing.empty());

    decltype(&std::strlen) absent = nullptr;
    EXPECT_FALSE(libc.value().bind(absent, "glintora_no_such_function", missing));
    EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(missing, "glintora_no_such_function") << "the first missing name is kept";
    EXPECT_FALSE(libc.value().bind(absent, "another_missing_one", missing));
    EXPECT_EQ(missing, "glintora_no_such_function");
}

TEST(SharedLibrary, AMissingLibraryIsAnErrorNamingIt) {
    auto none = SharedLibrary::open("libglintora-not-installed.so.7");
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().message.find("libglintora-not-installed.so.7"), std::string::npos)
        << none.error().message;
}

}  // namespace
