#pragma once

// The server client's static configuration: the signing key, the server roots
// and every endpoint built from them. Filled once from the server settings
// (content/Settings/server.json plus the environment) when Network is first
// used; Apply lets tests and tools point it elsewhere.

#include <cstdint>
#include <string>

#include "game/server/ServerSettings.h"

namespace ZorvelFW {

struct Config {
    static inline std::string Key;
    static inline std::string Chatroom;
    static inline std::string onlineUrl;
    static inline std::string mainUrl;
    static inline std::string serverUrl;
    static inline std::string orderUrl;
    static inline std::string staticUrl;

    static inline std::string getdate;
    static inline std::string getlevelconfig;
    static inline std::string regurl;
    static inline std::string loginurl;
    static inline std::string serlisturl;
    static inline std::string getorderurl;
    static inline std::string addorder;
    static inline std::string getversion;
    static inline std::string log;
    static inline std::string uploadsjpm;
    static inline std::string getsjpm;
    static inline std::string getsjpmhist;
    static inline std::string card_use;
    static inline std::string mail;
    static inline std::string gonggao;

    // Seconds added to the device clock in every request's "time".
    static inline std::int64_t TimeOffset = 0;
    // md5 of the client string: the "lver" field of a login.
    static inline std::string lver;
    // The save document's password (kept for the format; encryption is off).
    static inline std::string SavePassword;
    // Trusted CA bundle for https roots ("" = the system store).
    static inline std::string CaFile;

    // Sets every field from `settings`.
    static void Apply(const ServerSettings& settings);
    // Loads the default settings once (later calls do nothing); on failure the
    // error is logged and the roots stay empty, so requests fail as offline.
    static void EnsureLoaded();
    static bool IsLoaded() { return loaded_; }

private:
    static inline bool loaded_ = false;
};

}  // namespace ZorvelFW
