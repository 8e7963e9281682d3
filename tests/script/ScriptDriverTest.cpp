// The real executable played through pipes, as a driver program plays it:
// it reads each `state` line before it chooses the next command. And a
// script file with a malformed line, refused before the game starts.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/testing/JsonCheck.h"

namespace {

// The game as a child process with its standard input and output on pipes.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            // Once duplicated, the originals must go: a child still holding in[1], the write end
            // of its own input, would never see end of file after closeInput().
            for (int fd : {in[0], in[1], out[0], out[1]})
                close(fd);
            std::vector<char*> argv;
            // The pointers borrow the strings in args, which stay alive until execv replaces the
            // process; the null added after them ends the list.
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied
            // from the test process, and wait() then returns 127.
            _exit(127);
        }
        // The parent gives up the child's ends; with out[1] still open here, readLine() would get
        // no end of file when the child exits.
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Child() {
        closeInput();
        if (stdout_ >= 0)
            close(stdout_);
        // A child already collected by wait() is skipped, since its process id may by then belong
        // to another process.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // A short write counts as a failure. The assertion returns from send() alone, so the calling
    // test runs on.
    void send(const std::string& lines) {
        ASSERT_EQ(write(stdin_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    void closeInput() {
        if (stdin_ >= 0)
            close(stdin_);
        stdin_ = -1;
    }
    // The next line of output, waiting at most `timeoutMs` for it.
    std::optional<std::string> readLine(int timeoutMs = 60'000) {
        while (true) {
            // One read may bring several lines or part of one, so the buffer is searched before
            // polling: after "a\nb" arrives, "a" is returned and "b" waits for the rest of its
            // line.
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(stdout_, chunk, sizeof chunk);
            // Zero is end of output; an unfinished last line is then not returned.
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Blocks until the child ends. A normal exit gives its own code, a signal 128 plus its number,
    // so SIGKILL (9) gives 137.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

// Whatever scene the game loads: the driver only uses what it read.
TEST(ScriptDriverTest, ADriverReadsEachStateBeforeItSendsTheNextCommand) {
    testsupport::TempDir dir;
    Child game({GLINTORA_BINARY, "--headless", "--script", "-", "--data-dir", dir.path().string()});
    // The input pipe stays open after these lines, so the answer has to come without waiting for
    // end of file.
    game.send("locale es-MX\nframes 30\nstate\n");
    auto first = game.readLine();
    ASSERT_TRUE(first.has_value());
    auto state = engine::Json::parse(*first, nullptr, false);
    ASSERT_TRUE(state.is_object()) << *first;
    ASSERT_TRUE(state["player"]["TipsNum"].is_number()) << *first;
    // Kept as JSON text, ready to paste into the next commands, so the test fixes no value of its
    // own.
    const std::string tips = state["player"]["TipsNum"].dump();
    const std::string windows = state["windows"].dump();

    // Checks built from what it read hold, so the next line is the state.
    game.send("expect player.TipsNum == " + tips + "\nexpect windows == " + windows +
              "\nframes 1\nstate\n");
    auto second = game.readLine();
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(engine::Json::parse(*second, nullptr, false).is_object()) << *second;

    game.send("expect player.TipsNum > " + tips + "\n");
    auto failure = game.readLine();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, "line 8: expect player.TipsNum > " + tips + ": failed: actual " + tips);
    // The exit comes while the input is still open: the failed check itself ends the run.
    EXPECT_EQ(game.wait(), 1);
}

// Covers two exit codes: 0 for a script that runs to its end, 2 for a start that is refused.
TEST(ScriptDriverTest, AScriptFileEndsWithZeroAndAMalformedOneNeverStarts) {
    testsupport::TempDir dir;
    const auto shot = dir.path() / "shot.png";
    {
        std::ofstream(dir.path() / "good.script")
            << "# the demo\nframes 2\nscreenshot " << shot.string() << "\n";
        Child game({GLINTORA_BINARY, "--headless", "--size", "270x480", "--script",
                    (dir.path() / "good.script").string(), "--data-dir", dir.path().string()});
        game.closeInput();
        EXPECT_FALSE(game.readLine().has_value());  // nothing to say
        EXPECT_EQ(game.wait(), 0);
        EXPECT_TRUE(std::filesystem::exists(shot));
        // Removed so that the check after the malformed script can only find a newly made
        // screenshot.
        std::filesystem::remove(shot);
    }
    // The valid screenshot comes before the malformed line, so running lines as they are read
    // would leave a file behind. The temporary stream closes at the end of this statement, before
    // the child opens the script.
    std::ofstream(dir.path() / "bad.script") << "screenshot " << shot.string() << "\ntap\n";
    Child game({GLINTORA_BINARY, "--headless", "--script", (dir.path() / "bad.script").string(),
                "--data-dir", dir.path().string()});
    EXPECT_EQ(game.readLine(), "line 2: usage: tap PATH (in 'tap')");
    EXPECT_EQ(game.wait(), 2);
    EXPECT_FALSE(std::filesystem::exists(shot));

    // Without --headless, a script on standard input ends with 2, though nothing was sent and the
    // pipe is still open.
    Child windowed({GLINTORA_BINARY, "--script", "-"});
    EXPECT_EQ(windowed.wait(), 2);
}

}  // namespace
