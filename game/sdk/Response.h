/*
 * Reads and writes a list of T wrapped in a JSON object, with bad input reported as an error
 * result instead of an exception.
 */
#pragma once

// The wrapper through which a JSON array is read: { "list": [ ... ] }.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace ZorvelSDK {

// T needs JSON conversions for ordered_json: from_json to read and to_json to write, as Order has.
template <class T>
class Response {
public:
    std::vector<T> list;

    static engine::Result<Response> FromJson(const std::string& text) {
        try {
            auto json = nlohmann::ordered_json::parse(text);
            if (!json.is_object())
                return engine::makeError("response: not a JSON object");
            Response response;
            // A missing or null "list" gives an empty list, not an error; any other value that is
            // not an array is refused.
            if (auto it = json.find("list"); it != json.end() && !it->is_null()) {
                if (!it->is_array())
                    return engine::makeError("response: \"list\" is not an array");
                // One item that fails to convert throws to the catch below, so the whole read
                // fails and no partial list is returned.
                for (const auto& item : *it)
                    response.list.push_back(item.template get<T>());
            }
            return response;
        } catch (const nlohmann::json::exception& e) {
            return engine::makeError(std::string("response: ") + e.what());
        }
    }

    std::string ToJson() const {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        // Created up front so that an empty list is written as {"list":[]}.
        json["list"] = nlohmann::ordered_json::array();
        for (const auto& item : list)
            json["list"].push_back(nlohmann::ordered_json(item));
        return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};

}  // namespace ZorvelSDK
