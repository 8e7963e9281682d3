#pragma once

// The member list (names, binary types, additional type information) of a
// class record exactly as it is written, taken from a stream that holds such
// a record. A reader given layouts recognises a class record whose member
// list is byte for byte one of them and takes its members as already read
// and checked, instead of parsing and validating forty names again: loading
// a save file is dominated by its one big class header otherwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/serialization/NrbfGraph.h"

namespace engine {

class NrbfClassLayout {
public:
    // Every class record with member types in `bytes`, in stream order.
    static Result<std::vector<NrbfClassLayout>> fromStream(std::string_view bytes);

    std::string_view className() const { return className_; }
    std::uint32_t memberCount() const { return static_cast<std::uint32_t>(names_.size()); }
    // The raw member list as it follows the member count in the record.
    std::string_view block() const { return block_; }

private:
    friend class NrbfGraphBuilder;

    // Offset and length into the block.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    std::string className_;
    std::string block_;
    std::vector<Span> names_;
    std::vector<NrbfMemberType> types_;  // className left empty: see classNames_
    std::vector<Span> classNames_;       // SystemClass/Class members; others empty
};

}  // namespace engine
