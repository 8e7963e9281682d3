#pragma once

// Fills the API server's tables from a JSON file, so an operator can give a
// local server gift codes, mail, notices, versions and a level configuration:
//
//   {"giftCodes": [{"code": "WELCOME", "reward": "tips:3", "uses": 100}],
//    "mail":      [{"server": "all", "userid": "all", "title": "Hi", "body": "..."}],
//    "notices":   [{"title": "Maintenance", "body": "..."}],
//    "versions":  [{"pname": "app id", "ver": "1.1.0", "level": 0, "url": "", "note": ""}],
//    "levelConfig": { ... any JSON ... }}
//
// Every member is optional. Gift codes and the level configuration replace
// what is stored under the same name; mail, notices and versions are added.

#include <cstdint>
#include <filesystem>

#include "app/server/lib/ContentStore.h"
#include "engine/core/Result.h"

namespace refserver {

// Checks the whole file first, so a mistake adds nothing.
engine::Status seedContent(ContentStore& content, const std::filesystem::path& file,
                           std::int64_t now);

}  // namespace refserver
