/*
 * Loads gift codes, mail, notices, versions and the level configuration from one JSON file into
 * the content store. The member names and the shape of each list are checked before the first
 * entry is stored, so a malformed list adds nothing. The loading loops rely on those checks when
 * they read fields without testing them. Errors carry the file's name, and the first one ends the
 * run.
 */
#include "app/server/lib/ContentSeed.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace refserver {
namespace {

using Json = nlohmann::json;

// The members of each entry kind that must be present, and of which type.
struct Field {
    // Initialisers follow this order, so {"level", true, false} is an optional integer and
    // {"code", false, true} a required string.
    const char* name;
    bool number;
    bool required;
};

// An absent list passes, since each one is optional. Members of an entry that are not in fields
// are not looked at.
engine::Status checkList(const Json& doc, const char* list, std::initializer_list<Field> fields) {
    auto it = doc.find(list);
    if (it == doc.end())
        return engine::Status::success();
    if (!it->is_array())
        return engine::makeError(std::string("\"") + list + "\" must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        // Gives the position for messages, such as "mail[2]" for the third mail entry, counting
        // from 0.
        std::string where = std::string(list) + "[" + std::to_string(i) + "]";
        if (!entry.is_object())
            return engine::makeError(where + " must be an object");
        for (const Field& f : fields) {
            auto m = entry.find(f.name);
            if (m == entry.end()) {
                if (f.required)
                    return engine::makeError(where + " lacks \"" + f.name + "\"");
                continue;
            }
            // A number with a fraction part, even 3.0, is not an integer here, nor is the string
            // "3".
            if (f.number ? !m->is_number_integer() : !m->is_string()) {
                return engine::makeError(where + "." + f.name + " must be " +
                                         (f.number ? "an integer" : "a string"));
            }
        }
    }
    return engine::Status::success();
}

std::string text(const Json& entry, const char* name, const char* fallback = "") {
    // Only for members checkList has passed: value() uses the fallback when the member is absent
    // but throws when it is not a string.
    return entry.value(name, std::string(fallback));
}

}  // namespace

engine::Status seedContent(ContentStore& content, const std::filesystem::path& file,
                           std::int64_t now) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return engine::makeError("cannot open " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json doc = Json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return engine::makeError(file.string() + " is not a JSON object");
    }
    auto fail = [&](const engine::Error& e) {
        return engine::makeError(file.string() + ": " + e.message);
    };
    // An unknown member is an error, so a misspelt "notice" is reported and not silently skipped.
    for (const auto& [name, value] : doc.items()) {
        if (name != "giftCodes" && name != "mail" && name != "notices" && name != "versions" &&
            name != "levelConfig") {
            return fail(engine::makeError("unknown member \"" + name + "\""));
        }
        (void)value;
    }
    // All five checks run while this list is built; the loop then reports the first failure in
    // list order.
    for (auto s :
         {checkList(doc, "giftCodes",
                    {{"code", false, true}, {"reward", false, true}, {"uses", true, true}}),
          checkList(doc, "mail",
                    {{"server", false, false},
                     {"userid", false, false},
                     {"title", false, true},
                     {"body", false, true}}),
          checkList(doc, "notices", {{"title", false, true}, {"body", false, true}}),
          checkList(doc, "versions",
                    {{"pname", false, true},
                     {"ver", false, true},
                     {"level", true, false},
                     {"url", false, false},
                     {"note", false, false}})}) {
        if (!s)
            return fail(s.error());
    }

    // An absent list is replaced by an empty array, so its loop does nothing.
    for (const Json& g : doc.value("giftCodes", Json::array())) {
        // The lookup of "uses" on a const object needs the member to exist, which the required
        // flag above ensures.
        if (auto s = content.addGiftCode(text(g, "code"), text(g, "reward"), g["uses"].get<int>());
            !s) {
            return fail(s.error());
        }
    }
    for (const Json& m : doc.value("mail", Json::array())) {
        // Mail without a server or userid is stored under "all", the same userid ApiService::mail
        // uses for callers not shown to be a role.
        if (auto s = content.addMail(text(m, "server", "all"), text(m, "userid", "all"),
                                     text(m, "title"), text(m, "body"), now);
            !s) {
            return fail(s.error());
        }
    }
    for (const Json& n : doc.value("notices", Json::array())) {
        if (auto s = content.addNotice(text(n, "title"), text(n, "body"), now); !s) {
            return fail(s.error());
        }
    }
    for (const Json& v : doc.value("versions", Json::array())) {
        // The typed zero makes value() return 64 bits; a plain 0 would make it return int.
        VersionEntry entry{text(v, "ver"), v.value("level", std::int64_t{0}), text(v, "url"),
                           text(v, "note")};
        if (auto s = content.addVersion(text(v, "pname"), entry); !s)
            return fail(s.error());
    }
    if (auto it = doc.find("levelConfig"); it != doc.end()) {
        // Stored as JSON text under the key that ApiService::levelConfig reads and parses again.
        if (auto s = content.setSetting("levelconfig", it->dump()); !s)
            return fail(s.error());
    }
    return engine::Status::success();
}

}  // namespace refserver
