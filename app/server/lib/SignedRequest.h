#pragma once

// A request that passed the signature and time checks: its signed fields by
// name, and the "time" it carried (the reply is signed with it).

#include <cstdint>
#include <map>
#include <string>

namespace refserver {

struct SignedRequest {
    std::string act;            // the "act" selector of the path's query (not signed)
    std::string serverCode;     // game-server code ("s1", "s2", ...) for game-server routes
    std::string remoteAddress;  // the connection's peer address (not signed, not a field)
    std::map<std::string, std::string> fields;
    std::int64_t time = 0;

    // The field's value, "" when absent (the client sends absent values as "").
    const std::string& field(const std::string& name) const;
};

}  // namespace refserver
