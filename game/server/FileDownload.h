#pragma once

// The resumable download routine behind Network::DownloadFile: a HEAD request
// for the length, then a GET with "Range: bytes=<have>-<total>" that appends to
// the file once a frame until the file is complete, the GET fails, or
// Network::Pause is found set (then the GET is dropped; a later call with the
// same arguments resumes from the file's length). Failures are logged; no
// callback reports them.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/WebRequest.h"

namespace ZorvelFW {

class FileDownload {
public:
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;
    // A host routine step: returns false once the routine has ended.
    using Step = std::function<bool()>;

    // Sends the HEAD request and returns the routine's step.
    static Step Start(const std::string& url, const std::string& filePath, Progress callBack);

    FileDownload(std::string url, std::string filePath, Progress callBack);
    ~FileDownload();
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    bool StepOnce();

private:
    enum class Stage { Head, Get, Done };
    bool OnHeadDone();
    // True when a 206 answer's Content-Range begins where the file ends.
    bool StartsAtDownloaded(const std::optional<std::string>& contentRange) const;
    bool Finish();

    std::string url_;
    std::string filePath_;
    Progress callBack_;
    Stage stage_ = Stage::Head;
    std::shared_ptr<engine::WebRequest> head_;
    std::shared_ptr<engine::WebRequest> get_;
    std::ofstream file_;
    std::int64_t downloaded_ = 0;
    std::int64_t total_ = 0;
    std::int64_t skip_ = 0;  // bytes to drop when a server ignored the range
    bool checkedStatus_ = false;
};

}  // namespace ZorvelFW
