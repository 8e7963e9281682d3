// The executable itself: --help, and a server started as a child process on
// a free loopback port that answers a signed request and stops on SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TempDir.h"
#include "game/server/ServerSettings.h"
#include "game/server/Signing.h"

namespace {

// Runs the server binary as a child process whose standard output feeds a pipe, and judges it by
// what it prints and by its exit status. The spawn helper hands back the process id with the
// reading end of the pipe, and waitFor reaps the child and turns its end into one number. The help
// test reads until the child closes its output, while the server test reads one line to learn the
// port, talks HTTP to it and then signals it to stop.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

Child spawn(const std::vector<std::string>& args) {
    int fds[2];
    // Without a pipe the default Child comes back, with pid -1 and a null out, which the ASSERT_NE
    // on out in the tests catches.
    if (pipe(fds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Descriptor 1 now refers to the pipe, so both original descriptors can be closed and the
        // server keeps just that one writing end.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers that
        // fork copied from the test process.
        _exit(127);
    }
    // The parent has to drop its own writing end, or reading would never reach end of file after
    // the child exits.
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal becomes 128 plus its number, so a server killed by an unhandled SIGTERM
    // (15) gives 143 and cannot pass for a clean 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ServerProcessTest, HelpDocumentsEveryOption) {
    Child child = spawn({GLINTORA_SERVER_BINARY, "--help"});
    ASSERT_NE(child.out, nullptr);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, child.out))
        text.append(buffer, n);
    std::fclose(child.out);
    EXPECT_EQ(waitFor(child.pid), 0);
    for (const char* option :
         {"--port", "--bind", "--db", "--data-dir", "--static", "--settings", "--servers",
          "--time-window", "--login-window", "--hash-iterations", "--help", "127.0.0.1", "8631"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    // Status 2 also tells a refused option apart from the 127 of a binary that could not be
    // started.
    EXPECT_EQ(waitFor(spawn({GLINTORA_SERVER_BINARY, "--no-such-option"}).pid), 2);
}

TEST(ServerProcessTest, ChildServesSignedRequestsOnAFreePortAndStopsOnSigterm) {
    testsupport::TempDir dir;
    Child child = spawn({GLINTORA_SERVER_BINARY, "--port", "0", "--db",
                         (dir.path() / "db" / "s.db").string(), "--servers", "s1,s2,s3"});
    ASSERT_NE(child.out, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, child.out), nullptr);
    std::string announced = line;
    // The port follows the last colon, since an address before it may hold colons too: from text
    // ending in ":40123" stoi reads 40123.
    auto colon = announced.rfind(':');
    ASSERT_NE(colon, std::string::npos) << announced;
    int port = std::stoi(announced.substr(colon + 1));

    auto settings = ZorvelFW::ServerSettings::loadDefault();
    ASSERT_TRUE(settings);
    ZorvelFW::Form form{{"apkname", "a"}, {"gamecode", "quillmoor"},
                        {"macode", "x"},  {"pid", "11"},
                        {"pkgver", "1"},  {"sdk", "2"},
                        {"sub", "123"},   {"ver", "1"}};
    // The server expects its clock plus the configured offset. The time joins the form before
    // signing because the signature covers it.
    std::int64_t time = static_cast<std::int64_t>(std::time(nullptr)) + settings.value().timeOffset;
    form.emplace_back("time", std::to_string(time));
    httplib::Client client("127.0.0.1", port);
    // The target is already escaped and signed, so httplib must send it as it stands.
    client.set_url_encode(false);
    auto res = client.Post(("/member/servers.html?act=serlist2" +
                            ZorvelFW::Signing::Form_to_Http(form, {}, settings.value().key))
                               .c_str(),
                           "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    auto reply = ZorvelFW::Signing::CheckReply(res->body, time, settings.value().key);
    ASSERT_EQ(reply.status, ZorvelFW::Signing::ReplyStatus::Ok) << res->body;
    EXPECT_EQ(reply.json["list"].size(), 3u);

    kill(child.pid, SIGTERM);
    std::fclose(child.out);
    EXPECT_EQ(waitFor(child.pid), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "db" / "s.db"));
}

}  // namespace
