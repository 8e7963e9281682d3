/*
 * Supplies script commands through one interface from either a list parsed beforehand or a stream
 * parsed on request. open() chooses between them: "-" wraps standard input, and any other name is
 * read into a string for fromText(). Both count every line from 1, including those that hold no
 * command, so the numbers in messages match the text.
 */
#include "app/glintora/script/ScriptSource.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/glintora/script/ScriptParser.h"

namespace glintora {

namespace {

class CheckedScript final : public ScriptSource {
public:
    explicit CheckedScript(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    engine::Result<std::optional<ScriptCommand>> next() override {
        if (at_ == commands_.size())
            return std::optional<ScriptCommand>();
        // The command is moved out, so each one is handed over once.
        return std::optional<ScriptCommand>(std::move(commands_[at_++]));
    }

private:
    std::vector<ScriptCommand> commands_;
    std::size_t at_ = 0;
};

class StreamScript final : public ScriptSource {
public:
    explicit StreamScript(std::istream& in) : in_(in) {}

    engine::Result<std::optional<ScriptCommand>> next() override {
        std::string line;
        while (std::getline(in_, line)) {
            auto parsed = ScriptParser::parseLine(line, ++number_);
            // Returns on an error or a command; a line that parses to neither is passed over and
            // the next one is read.
            if (!parsed || parsed.value())
                return parsed;
        }
        return std::optional<ScriptCommand>();
    }

private:
    std::istream& in_;
    int number_ = 0;
};

}  // namespace

engine::Result<std::unique_ptr<ScriptSource>> ScriptSource::fromText(const std::string& text) {
    std::vector<ScriptCommand> commands;
    // An editor's byte-order mark is not part of the first command.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kBom) ? text.substr(kBom.size()) : text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        auto parsed = ScriptParser::parseLine(line, ++number);
        if (!parsed)
            return parsed.error();
        if (parsed.value())
            commands.push_back(std::move(*parsed.value()));
    }
    return std::unique_ptr<ScriptSource>(std::make_unique<CheckedScript>(std::move(commands)));
}

std::unique_ptr<ScriptSource> ScriptSource::fromStream(std::istream& in) {
    return std::make_unique<StreamScript>(in);
}

engine::Result<std::unique_ptr<ScriptSource>> ScriptSource::open(const std::string& file) {
    if (file == "-")
        return fromStream(std::cin);
    // Binary mode keeps the bytes unchanged, so a carriage return before a line feed reaches the
    // parser as part of the line.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return engine::Error{"cannot read the script " + file + ": " + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return engine::Error{"cannot read the script " + file};
    return fromText(text.str());
}

}  // namespace glintora
