#pragma once

// Key-value preferences kept in "prefs.json" in the data directory. Every
// change is written at once, atomically (temporary file, flush, rename), so
// a crash never leaves a half-written file; a missing or unreadable file
// reads as empty (and is logged).

#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static bool hasKey(std::string_view key);
    static int getInt(std::string_view key, int fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0);
    static std::string getString(std::string_view key, std::string fallback = {});
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string value);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    // Writes now (changes are already written; kept for callers that ask).
    static bool save();
    // Forgets what was read, so the next access reads the file of the
    // current data directory again (tests switch directories).
    static void reload();
};

}  // namespace engine
