#pragma once

// Files below one directory, for resumable downloads: HEAD answers with
// Content-Length, GET honours a single "Range: bytes=a-b" (an end past the
// file is clamped to its last byte, as HTTP allows and as the client's
// "bytes=<have>-<total>" needs), streaming from the file in chunks.

#include <httplib.h>

#include <filesystem>
#include <string>

namespace refserver {

class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    // `relative` is the decoded path below the static root. Paths that leave
    // the root (".." or links pointing out) answer 404, like missing files.
    void serve(const httplib::Request& req, httplib::Response& res,
               const std::string& relative) const;

private:
    std::filesystem::path root_;  // canonical; empty when the directory is missing
};

}  // namespace refserver
