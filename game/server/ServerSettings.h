#pragma once

// Everything the server client shares with the servers or needs to find them:
// the signing key, the request-time offset, the client string behind "lver",
// the cloud-save password, the five server roots and the socket address.
// They live in content/Settings/server.json; environment variables override
// single values (tests, deployments). The same settings are read by the
// reference server, so both ends always agree.
//
// The key, the save password and the client string are secrets: they are never
// logged, and describe() masks them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace ZorvelFW {

struct ServerSettings {
    std::string key;              // request and reply signing key
    std::int64_t timeOffset = 0;  // seconds added to the device clock in "time"
    std::string lverClient;       // the 9-character client string whose md5 is "lver"
    std::string savePassword;     // save-document password (no effect: encryption is off)
    std::string onlineUrl;        // API server root
    std::string mainUrl;          // member server root
    std::string serverUrl;        // first game server root; contains "s1"
    std::string orderUrl;         // site root (orders)
    std::string staticUrl;        // static file server root
    std::string chatroom;         // socket server address
    std::string caFile;           // extra trusted CA bundle for https roots; "" = system store

    // Environment variables, each overriding one value of the file.
    static constexpr const char* kFileEnv = "GLINTORA_SERVER_SETTINGS";  // path of the file
    static constexpr const char* kContentEnv = "GLINTORA_CONTENT_DIR";
    // GLINTORA_SERVER_BASE=http://host:port/ sets all five roots at once, each
    // to the base followed by its standard path (see rootsFromBase).
    static constexpr const char* kBaseEnv = "GLINTORA_SERVER_BASE";

    // Reads `file`, then applies the environment. Fails on a missing or
    // malformed file, a missing member, or an invalid value.
    static engine::Result<ServerSettings> load(const std::filesystem::path& file);
    // load(defaultFile()).
    static engine::Result<ServerSettings> loadDefault();
    // $GLINTORA_SERVER_SETTINGS, else <content>/Settings/server.json where
    // <content> is $GLINTORA_CONTENT_DIR or the source tree's content folder.
    static std::filesystem::path defaultFile();

    // Sets the five roots to base + "", "member/", "s1/", "site/", "static/"
    // (a "/" is added to base when missing).
    void rootsFromBase(std::string base);
    // Overrides values from the environment (GLINTORA_SERVER_KEY,
    // GLINTORA_SERVER_TIME_OFFSET, GLINTORA_SERVER_LVER_CLIENT,
    // GLINTORA_SERVER_SAVE_PASSWORD, GLINTORA_SERVER_BASE,
    // GLINTORA_SERVER_ONLINE_URL, GLINTORA_SERVER_MAIN_URL,
    // GLINTORA_SERVER_GAME_URL, GLINTORA_SERVER_ORDER_URL,
    // GLINTORA_SERVER_STATIC_URL, GLINTORA_SERVER_CHATROOM,
    // GLINTORA_SERVER_CA_FILE; the base first, single roots after it).
    engine::Status applyEnvironment();
    // Checks the invariants the protocol relies on.
    engine::Status validate() const;
    // A one-line summary for logs: roots and offset; secrets masked.
    std::string describe() const;
};

}  // namespace ZorvelFW
