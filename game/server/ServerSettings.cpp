/*
 * Loads the server settings from a JSON file, lets environment variables override them and checks
 * the outcome. The order in load matters: the file fills the members, applyEnvironment replaces
 * some, and validate runs last so that overrides meet the same rules as the file. Each step
 * reports failure as a returned error, and load then gives back no settings at all.
 */
#include "game/server/ServerSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ZorvelFW {
namespace {

// An empty variable counts as unset, so the environment can replace a value but not blank it.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? v : nullptr;
}

// The whole text must be the number: "60" passes, while "60s", "0", "-5" and a value too large for
// int64 fail.
engine::Result<std::int64_t> parseOffset(std::string_view text, std::string_view where) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value <= 0) {
        return engine::makeError(std::string(where) + ": timeOffset must be a positive integer");
    }
    return value;
}

// The closing "/" is required because paths are appended to a root without a separator.
bool isRoot(const std::string& url) {
    return (url.starts_with("http://") || url.starts_with("https://")) && url.ends_with("/");
}

}  // namespace

// A file named outright wins; otherwise the content directory from the environment, or else the
// one built in, is searched for Settings/server.json.
std::filesystem::path ServerSettings::defaultFile() {
    if (const char* file = env(kFileEnv))
        return file;
    std::filesystem::path content;
    if (const char* dir = env(kContentEnv)) {
        content = dir;
    } else {
        content = GLINTORA_DEFAULT_CONTENT_DIR;
    }
    return content / "Settings" / "server.json";
}

engine::Result<ServerSettings> ServerSettings::loadDefault() {
    return load(defaultFile());
}

engine::Result<ServerSettings> ServerSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return engine::makeError("server settings: cannot open " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return engine::makeError("server settings: " + file.string() + " is not a JSON object");
    }
    ServerSettings s;
    struct StringMember {
        const char* name;
        std::string ServerSettings::*field;
    };
    // Pairs each JSON name with the member it fills. A string added here becomes required in every
    // settings file.
    const StringMember members[] = {
        {"key", &ServerSettings::key},
        {"lverClient", &ServerSettings::lverClient},
        {"savePassword", &ServerSettings::savePassword},
        {"onlineUrl", &ServerSettings::onlineUrl},
        {"mainUrl", &ServerSettings::mainUrl},
        {"serverUrl", &ServerSettings::serverUrl},
        {"orderUrl", &ServerSettings::orderUrl},
        {"staticUrl", &ServerSettings::staticUrl},
        {"chatroom", &ServerSettings::chatroom},
        {"caFile", &ServerSettings::caFile},
    };
    for (const auto& m : members) {
        auto it = doc.find(m.name);
        // Even a member that the environment will override must be in the file. An empty string
        // passes at this point; validate decides which members may be empty.
        if (it == doc.end() || !it->is_string()) {
            return engine::makeError("server settings: " + file.string() + ": member \"" + m.name +
                                     "\" must be a string");
        }
        s.*m.field = it->get<std::string>();
    }
    auto offset = doc.find("timeOffset");
    // An offset that fails here cannot be rescued by the environment variable, which is read
    // later.
    if (offset == doc.end() || !offset->is_number_integer() || offset->get<std::int64_t>() <= 0) {
        return engine::makeError("server settings: " + file.string() +
                                 ": timeOffset must be a positive integer");
    }
    s.timeOffset = offset->get<std::int64_t>();
    if (auto st = s.applyEnvironment(); !st)
        return st.error();
    if (auto st = s.validate(); !st)
        return st.error();
    return s;
}

// Derives all five roots from one base, adding the "/" if it is missing. The game root gets "s1/",
// which satisfies the test for "s1" in validate.
void ServerSettings::rootsFromBase(std::string base) {
    if (!base.ends_with("/"))
        base += '/';
    onlineUrl = base;
    mainUrl = base + "member/";
    serverUrl = base + "s1/";
    orderUrl = base + "site/";
    staticUrl = base + "static/";
}

engine::Status ServerSettings::applyEnvironment() {
    if (const char* v = env("GLINTORA_SERVER_KEY"))
        key = v;
    if (const char* v = env("GLINTORA_SERVER_TIME_OFFSET")) {
        auto parsed = parseOffset(v, "GLINTORA_SERVER_TIME_OFFSET");
        if (!parsed)
            return parsed.error();
        timeOffset = parsed.value();
    }
    if (const char* v = env("GLINTORA_SERVER_LVER_CLIENT"))
        lverClient = v;
    if (const char* v = env("GLINTORA_SERVER_SAVE_PASSWORD"))
        savePassword = v;
    // Must come before the single addresses below: it overwrites all five roots, and each of those
    // can then replace its own. With the base and GLINTORA_SERVER_MAIN_URL set, only mainUrl
    // departs from the base.
    if (const char* v = env(kBaseEnv))
        rootsFromBase(v);
    if (const char* v = env("GLINTORA_SERVER_ONLINE_URL"))
        onlineUrl = v;
    if (const char* v = env("GLINTORA_SERVER_MAIN_URL"))
        mainUrl = v;
    if (const char* v = env("GLINTORA_SERVER_GAME_URL"))
        serverUrl = v;
    if (const char* v = env("GLINTORA_SERVER_ORDER_URL"))
        orderUrl = v;
    if (const char* v = env("GLINTORA_SERVER_STATIC_URL"))
        staticUrl = v;
    if (const char* v = env("GLINTORA_SERVER_CHATROOM"))
        chatroom = v;
    if (const char* v = env("GLINTORA_SERVER_CA_FILE"))
        caFile = v;
    return engine::Status::success();
}

engine::Status ServerSettings::validate() const {
    if (key.empty())
        return engine::makeError("server settings: the signing key is empty");
    if (timeOffset <= 0)
        return engine::makeError("server settings: timeOffset must be positive");
    // The size is in bytes, so a character outside ASCII counts more than once.
    if (lverClient.size() != 9) {
        return engine::makeError("server settings: lverClient must have 9 characters");
    }
    // Pointers avoid copying the strings, and the names let the error say which root is wrong. The
    // chatroom and the CA file are not checked here.
    const std::pair<const char*, const std::string*> roots[] = {
        {"onlineUrl", &onlineUrl}, {"mainUrl", &mainUrl},     {"serverUrl", &serverUrl},
        {"orderUrl", &orderUrl},   {"staticUrl", &staticUrl},
    };
    for (const auto& [name, url] : roots) {
        if (!isRoot(*url)) {
            return engine::makeError(std::string("server settings: ") + name +
                                     " must be an http(s) address ending in \"/\": " + *url);
        }
    }
    // The text may stand anywhere in the address, not only in its path.
    if (serverUrl.find("s1") == std::string::npos) {
        return engine::makeError("server settings: serverUrl must contain \"s1\": " + serverUrl);
    }
    return engine::Status::success();
}

// The key and the save password are masked so that the line can be logged; a new secret member
// needs the same treatment. The CA file appears only when one is set.
std::string ServerSettings::describe() const {
    return "online " + onlineUrl + ", member " + mainUrl + ", game " + serverUrl + ", site " +
           orderUrl + ", static " + staticUrl + ", socket " + chatroom + ", time offset " +
           std::to_string(timeOffset) + ", key ***, save password ***" +
           (caFile.empty() ? std::string() : ", CA file " + caFile);
}

}  // namespace ZorvelFW
