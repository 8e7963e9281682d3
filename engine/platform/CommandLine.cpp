/*
 * Sorts the argument words into values, flags and positional words, using the two sets of option
 * names the caller accepts. The first bad option ends parsing with an error, and no partial result
 * is returned.
 */
#include "engine/platform/CommandLine.h"

namespace engine {

Result<CommandLine> CommandLine::parse(int argc, const char* const* argv,
                                       const std::set<std::string>& valueOptions,
                                       const std::set<std::string>& flagOptions) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A prefix test: "-x" and a bare "--" are positional, and options after "--" are still
        // parsed.
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            cl.positional_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so "--a=b=c" gives the value "b=c".
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (valueOptions.count(name)) {
            if (inlineValue) {
                cl.values_[name] = *inlineValue;
            } else if (i + 1 < argc) {
                // Takes the next word whatever it looks like, even one starting with "--". A
                // repeated option keeps its last value.
                cl.values_[name] = argv[++i];
            } else {
                return makeError("option --" + name + " needs a value");
            }
        } else if (flagOptions.count(name)) {
            if (inlineValue) return makeError("option --" + name + " takes no value");
            cl.flags_.insert(name);
        } else {
            return makeError("unknown option --" + name);
        }
    }
    return cl;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
