/*
 * Fetches a URL into a file in small steps, continuing after the bytes the file already holds. The
 * constructor sends the HEAD request; later StepOnce calls look at the request in hand, first
 * letting OnHeadDone set total_, open the file and send the GET, then appending body bytes as they
 * come in. downloaded_ ties these together as the file's length, the start of the range and the
 * measure of completion. Success, pause and failure all end through Finish, whose false tells the
 * caller to stop stepping.
 */
#include "game/server/FileDownload.h"

#include <charconv>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/net/WebRequestService.h"
#include "game/server/Network.h"

namespace ZorvelFW {

FileDownload::Step FileDownload::Start(const std::string& url, const std::string& filePath,
                                       Progress callBack) {
    // The returned step shares ownership of the download, so the object lives as long as some copy
    // of the step does. Dropping the last copy midway runs the destructor, which cancels the
    // requests still held.
    auto download = std::make_shared<FileDownload>(url, filePath, std::move(callBack));
    return [download] { return download->StepOnce(); };
}

FileDownload::FileDownload(std::string url, std::string filePath, Progress callBack)
    : url_(std::move(url)), filePath_(std::move(filePath)), callBack_(std::move(callBack)) {
    engine::HttpRequest head;
    head.method = engine::HttpMethod::Head;
    head.url = url_;
    head.timeout = std::chrono::seconds(30);
    head_ = engine::WebRequestService::instance().send(std::move(head));
}

FileDownload::~FileDownload() {
    auto& service = engine::WebRequestService::instance();
    service.cancel(head_);
    service.cancel(get_);
}

bool FileDownload::Finish() {
    // Finish can be reached before the file was opened or a GET was sent. Whatever was written
    // stays on disk as the starting point of a later resume.
    if (file_.is_open())
        file_.close();
    engine::WebRequestService::instance().cancel(get_);
    get_.reset();
    stage_ = Stage::Done;
    return false;
}

bool FileDownload::OnHeadDone() {
    if (!head_->succeeded()) {
        engine::Log::error("DownloadFile: " + head_->error());
        return Finish();
    }
    auto length = head_->header("Content-Length");
    std::int64_t total = -1;
    if (length) {
        // The whole header has to be a number: "1000" gives 1000, while "1000x" stops early and is
        // put back to -1. A length of 0 is valid and ends below as an already complete file.
        auto [end, ec] = std::from_chars(length->data(), length->data() + length->size(), total);
        if (ec != std::errc{} || end != length->data() + length->size())
            total = -1;
    }
    head_.reset();
    if (total < 0) {
        engine::Log::error("DownloadFile: the answer has no valid Content-Length");
        return Finish();
    }
    total_ = total;

    std::error_code ec;
    std::filesystem::path path(filePath_);
    // The error code is not tested here because a directory that could not be made shows up as a
    // failed open below.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    file_.open(path, std::ios::binary | std::ios::app);  // creates, never truncates
    if (!file_) {
        engine::Log::error("DownloadFile: cannot open " + filePath_);
        return Finish();
    }
    auto size = std::filesystem::file_size(path, ec);
    downloaded_ = ec ? 0 : static_cast<std::int64_t>(size);
    engine::Log::info("DownloadFile: " + std::to_string(downloaded_) + " bytes already on disk");
    if (downloaded_ >= total_) {
        if (callBack_)
            callBack_(downloaded_, total_);
        return Finish();
    }
    engine::Log::info("还没下载完成");
    engine::HttpRequest get;
    get.method = engine::HttpMethod::Get;
    get.url = url_;
    // With 400 of 1000 bytes on disk this asks for bytes=400-1000. HTTP reads a range end past the
    // last byte as the end of the file, so the 600 bytes from 400 to 999 are what is wanted.
    get.headers.emplace_back("Range",
                             "bytes=" + std::to_string(downloaded_) + "-" + std::to_string(total_));
    get_ = engine::WebRequestService::instance().send(std::move(get));
    stage_ = Stage::Get;
    return true;
}

bool FileDownload::StartsAtDownloaded(const std::optional<std::string>& contentRange) const {
    // "bytes FIRST-LAST/TOTAL"
    constexpr std::string_view kUnit = "bytes ";
    if (!contentRange || contentRange->rfind(kUnit, 0) != 0)
        return false;
    const char* begin = contentRange->data() + kUnit.size();
    const char* end = contentRange->data() + contentRange->size();
    std::int64_t first = -1;
    auto [at, ec] = std::from_chars(begin, end, first);
    return ec == std::errc{} && at != end && *at == '-' && first == downloaded_;
}

bool FileDownload::StepOnce() {
    switch (stage_) {
        case Stage::Head:
            if (!head_->isDone())
                return true;
            return OnHeadDone();
        case Stage::Done:
            return false;
        case Stage::Get:
            break;
    }
    if (Network::instance().Pause)
        return Finish();

    std::string bytes = get_->takeBody();
    // The status and headers are complete once body bytes arrive (or the
    // transfer ends): only then is it known what the bytes are.
    if (!checkedStatus_ && get_->status() != 0 && (!bytes.empty() || get_->isDone())) {
        checkedStatus_ = true;
        const long status = get_->status();
        if (status == 200) {
            // A server that ignores the range answers 200 with the whole file:
            // drop what is already on disk instead of appending it twice.
            skip_ = downloaded_;
        } else if (status != 206 || !StartsAtDownloaded(get_->header("Content-Range"))) {
            // An error page, or a range other than the one asked for, is not
            // the rest of the file.
            engine::Log::error("DownloadFile: the answer (HTTP " + std::to_string(status) +
                               ") is not the rest of the file");
            return Finish();
        }
    }
    std::size_t from = 0;
    // With 400 bytes on disk and a 200 answer arriving in blocks of 300, the first block is
    // dropped whole, leaving skip_ at 100, and the second loses 100 and has 200 written.
    if (skip_ > 0) {
        auto dropped = std::min<std::int64_t>(skip_, static_cast<std::int64_t>(bytes.size()));
        skip_ -= dropped;
        from = static_cast<std::size_t>(dropped);
    }
    auto room = static_cast<std::size_t>(total_ - downloaded_);
    std::size_t count = std::min(bytes.size() - from, room);
    if (count > 0) {
        file_.write(bytes.data() + from, static_cast<std::streamsize>(count));
        // Flushing before the stream is tested brings a write error out in this step, before
        // downloaded_ counts the bytes.
        file_.flush();
        if (!file_) {
            engine::Log::error("DownloadFile: cannot write " + filePath_);
            return Finish();
        }
        downloaded_ += static_cast<std::int64_t>(count);
        if (callBack_)
            callBack_(downloaded_, total_);
    }
    // Tested before the state of the transfer, so a file that is already complete is not reported
    // as failed.
    if (downloaded_ >= total_)
        return Finish();
    if (get_->isDone()) {
        if (!get_->succeeded()) {
            engine::Log::error("DownloadFile: " + get_->error());
        } else if (get_->body().empty()) {
            engine::Log::error("DownloadFile: the transfer ended at " +
                               std::to_string(downloaded_) + " of " + std::to_string(total_) +
                               " bytes");
        } else {
            return true;  // bytes still to write from the finished transfer
        }
        return Finish();
    }
    return true;
}

}  // namespace ZorvelFW
