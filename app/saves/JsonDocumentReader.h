#pragma once

// Reads a JSON document into an order-keeping value in linear time (the
// library's order-keeping object looks each new key up among all before it),
// refusing what the save tool must not guess about: a key repeated within an
// object, and a number beyond the range of a double. Errors name the place in
// the document ("/LevelConfig/12") and the byte offset.

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Result.h"

namespace savestool {

class JsonDocumentReader {
public:
    static engine::Result<nlohmann::ordered_json> Read(std::string_view text);
};

}  // namespace savestool
