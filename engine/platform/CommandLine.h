#pragma once

// Options of the form "--name value" and "--flag", shared by every executable.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class CommandLine {
public:
    // `valueOptions` take a value ("--data-dir DIR" or "--data-dir=DIR"),
    // `flagOptions` none. Anything else starting with "--" is an error;
    // other words are positional arguments.
    static Result<CommandLine> parse(int argc, const char* const* argv,
                                     const std::set<std::string>& valueOptions,
                                     const std::set<std::string>& flagOptions);

    std::optional<std::string> value(const std::string& name) const;
    bool flag(const std::string& name) const { return flags_.count(name) != 0; }
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

}  // namespace engine
