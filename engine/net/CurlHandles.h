#pragma once

// The libcurl handles behind one WebRequest (internal to engine/net).

#include <curl/curl.h>

#include <memory>

#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"

namespace engine {

struct WebRequest::CurlState {
    struct EasyDeleter {
        void operator()(CURL* h) const { CurlLibrary::get().easyCleanup(h); }
    };
    struct ListDeleter {
        void operator()(curl_slist* l) const { CurlLibrary::get().slistFreeAll(l); }
    };
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool headersComplete = false;  // a new status line after this starts a fresh header set
};

}  // namespace engine
