#pragma once

// libcurl, opened with the first web request instead of linked (internal to
// engine/net). A game start sends nothing, and the library with its TLS,
// Kerberos, LDAP and IDN dependencies cost every start their loading and
// relocation. Calls go through this table, typed by curl's own header.

#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_escape) easyEscape = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    // Why the library is unusable; empty when every call above is bound. A
    // fixed buffer keeps the table trivially destructible, so requests torn
    // down at process exit can still reach it.
    char error[256] = {};

    bool usable() const { return error[0] == '\0'; }

    // The process's table: the library opened and globally initialised on
    // the first call (any thread; later calls return the same table).
    static const CurlLibrary& get();
};

}  // namespace engine
