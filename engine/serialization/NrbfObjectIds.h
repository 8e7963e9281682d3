#pragma once

// Object ids as .NET's BinaryFormatter assigns them, so that our output is
// byte-identical to its output for the same data. One counter, starting at 1
// for the root, is consumed by every lookup of a reference object, whether the
// object is new or already has an id, except when the object is the same as
// the one looked up just before; an object seen before keeps its first id
// (then written as a MemberReference). Value types inside arrays take the
// negated counter. Libraries are looked up through the same counter.
//
// Identity: objects by address; strings by value, as .NET interns literals
// and the game copies one string into several fields.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class NrbfObjectIds {
public:
    struct Lookup {
        std::int32_t id;
        bool isNew;
    };

    Lookup object(const void* identity) { return lookup(Kind::Object, identity, {}); }
    Lookup string(std::string_view text) { return lookup(Kind::String, nullptr, text); }
    Lookup library(std::string_view name) { return lookup(Kind::Library, nullptr, name); }
    std::int32_t valueType() { return -(counter_++); }

private:
    enum class Kind : std::uint8_t { Object, String, Library };
    struct Entry {
        Kind kind;
        const void* identity;
        std::string_view text;
        std::int32_t id;
        bool same(Kind k, const void* i, std::string_view t) const {
            return kind == k && (k == Kind::Object ? identity == i : text == t);
        }
    };

    Lookup lookup(Kind kind, const void* identity, std::string_view text);

    std::int32_t counter_ = 1;
    std::vector<Entry> seen_;  // a save holds a handful of objects
    int previous_ = -1;        // index into seen_
};

}  // namespace engine
