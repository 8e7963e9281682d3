#pragma once

// Reads one MS-NRBF stream (header, records, MessageEnd) into an NrbfGraph.
// Accepts what .NET's BinaryFormatter writes: libraries, class records with
// member types, ClassWithId, strings, primitive and object arrays (also
// BinaryArray of any rank), member references in both directions, null runs,
// negative and gapped ids. Rejects with an Error naming the record type and
// byte offset: truncation, unknown or misplaced records, invalid UTF-8,
// references to missing ids, duplicate ids, counts out of range. Every count
// is bounded by the bytes left before anything is allocated for it, nesting
// is bounded, and every loop consumes input, so hostile input costs time and
// memory linear in its size.

#include <span>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/serialization/NrbfClassLayout.h"
#include "engine/serialization/NrbfGraph.h"

namespace engine {

class NrbfReader {
public:
    // Objects written in place inside other objects nest at most this deep.
    static constexpr int kMaxDepth = 64;

    // `known`: class layouts expected in the stream (see NrbfClassLayout);
    // the result is the same with or without them, only faster.
    static Result<NrbfGraph> read(std::string_view bytes,
                                  std::span<const NrbfClassLayout> known = {});
};

}  // namespace engine
