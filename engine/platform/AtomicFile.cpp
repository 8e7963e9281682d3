/*
 * Replaces and reads whole files through POSIX calls. A write goes through a fixed order: create a
 * unique temporary, fill it, fsync, close, rename, then fsync the directory; changing that order
 * loses the guarantee given in the header. Descriptors are held by Fd, so early error returns
 * close them, and calls that a signal may interrupt go through retry.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Takes the error number by value, because building the message may itself change errno.
Error ioError(const std::string& what, const std::string& path, int err) {
    return makeError(what + " " + path + ": " + std::strerror(err));
}

// Retries system calls that a signal interrupted.
template <class F>
auto retry(F f) {
    decltype(f()) r;
    do {
        r = f();
    } while (r < 0 && errno == EINTR);
    return r;
}

// Sole owner of a descriptor, closed on destruction; a negative value means there is nothing to
// close. Copying is disabled because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A bare name such as "save.json" has an empty parent, which open would reject, so it becomes ".".
std::string directoryOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    return dir.empty() ? std::string(".") : dir.string();
}

}  // namespace

Status AtomicFile::write(const std::string& path, std::string_view bytes) {
    // Shared by all threads of the process; together with the process id it keeps simultaneous
    // writers on different temporary names.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path target(path);
    std::string temp;
    int fd = -1;
    // For "data/save.json", process 42 and counter 0, the name is "data/.save.json.tmp.42.0".
    // O_EXCL refuses a file that already exists, perhaps left by an earlier process with the same
    // id, and only that error moves on to the next number.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Appended piece by piece: GCC 12 warns falsely on a long chain of +.
        std::string name = ".";
        name.append(target.filename().string());
        name.append(".tmp.");
        name.append(std::to_string(::getpid()));
        name.push_back('.');
        name.append(std::to_string(counter.fetch_add(1)));
        // Kept beside the target because rename cannot cross file systems.
        temp = (target.parent_path() / name).string();
        fd = retry(
            [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd < 0 && errno != EEXIST)
            return ioError("cannot create", temp, errno);
    }
    if (fd < 0)
        return ioError("cannot create", temp, EEXIST);
    Fd file(fd);
    const auto abandon = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        return Status(ioError(what, temp, err));
    };
    std::size_t done = 0;
    // A write may take fewer bytes than offered: if 4 of 10 are accepted, the next round offers
    // the remaining 6.
    while (done < bytes.size()) {
        const ssize_t n =
            retry([&] { return ::write(file.get(), bytes.data() + done, bytes.size() - done); });
        if (n < 0)
            return abandon("cannot write", errno);
        done += static_cast<std::size_t>(n);
    }
    // The data must reach storage before the rename, or a power cut could leave the new name
    // pointing at incomplete content.
    if (retry([&] { return ::fsync(file.get()); }) != 0)
        return abandon("cannot flush", errno);
    // Ownership is given up first, so the destructor does not close the number again, even when
    // this close fails.
    if (::close(file.release()) != 0)
        return abandon("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        return ioError("cannot replace", path, err);
    }
    // The rename itself must reach storage too, or a power cut can bring back
    // the old directory entry.
    const std::string dir = directoryOf(path);
    Fd dirFd(retry([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dirFd.get() < 0)
        return ioError("cannot open directory", dir, errno);
    if (retry([&] { return ::fsync(dirFd.get()); }) != 0)
        return ioError("cannot flush directory", dir, errno);
    return Status::success();
}

Result<std::optional<std::string>> AtomicFile::read(const std::string& path) {
    Fd file(retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
    if (file.get() < 0) {
        // A missing file is a successful result holding nullopt, not an error.
        if (errno == ENOENT)
            return std::optional<std::string>{};
        return ioError("cannot open", path, errno);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return ioError("cannot stat", path, errno);
    // Opening a directory for reading succeeds on Linux, so the type has to be checked separately.
    if (!S_ISREG(st.st_mode))
        return makeError("not a regular file: " + path);
    std::string content;
    content.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // Keeps room in the buffer so that a read of 0 can only mean the end of the file. A
        // 10-byte file is read whole, the buffer grows to 4106, the next read gives 0 and the text
        // is cut back to 10.
        if (done == content.size())
            content.resize(content.size() + 4096);  // the file grew
        const ssize_t n =
            retry([&] { return ::read(file.get(), content.data() + done, content.size() - done); });
        if (n < 0)
            return ioError("cannot read", path, errno);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    content.resize(done);
    return std::optional<std::string>(std::move(content));
}

}  // namespace engine
