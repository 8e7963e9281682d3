/*
 * Opens libcurl at run time, binds the functions the engine calls and initialises the library once
 * for the process. Any failure leaves a message in the table's error buffer, which is how callers
 * learn that the entry points must not be used.
 */
#include "engine/net/CurlLibrary.h"

#include <cstdio>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine {

const CurlLibrary& CurlLibrary::get() {
    // The static initialiser runs once even when threads race here, and a failed result is kept
    // too: later calls do not try to open the library again.
    static const CurlLibrary table = [] {
        CurlLibrary t;
        auto lib = SharedLibrary::open("libcurl.so.4");
        if (!lib) {
            std::snprintf(t.error, sizeof t.error, "%s", lib.error().message.c_str());
            return t;
        }
        const SharedLibrary& l = lib.value();
        std::string missing;
        l.bind(t.globalInit, "curl_global_init", missing);
        l.bind(t.multiInit, "curl_multi_init", missing);
        l.bind(t.multiCleanup, "curl_multi_cleanup", missing);
        l.bind(t.multiAdd, "curl_multi_add_handle", missing);
        l.bind(t.multiRemove, "curl_multi_remove_handle", missing);
        l.bind(t.multiPerform, "curl_multi_perform", missing);
        l.bind(t.multiInfoRead, "curl_multi_info_read", missing);
        l.bind(t.multiPoll, "curl_multi_poll", missing);
        l.bind(t.easyInit, "curl_easy_init", missing);
        l.bind(t.easyCleanup, "curl_easy_cleanup", missing);
        l.bind(t.easySetopt, "curl_easy_setopt", missing);
        l.bind(t.easyGetinfo, "curl_easy_getinfo", missing);
        l.bind(t.easyStrerror, "curl_easy_strerror", missing);
        l.bind(t.easyEscape, "curl_easy_escape", missing);
        l.bind(t.free, "curl_free", missing);
        l.bind(t.slistAppend, "curl_slist_append", missing);
        l.bind(t.slistFreeAll, "curl_slist_free_all", missing);
        // Tested after the last bind, so one message can cover the whole set.
        if (!missing.empty()) {
            std::snprintf(t.error, sizeof t.error, "%s lacks %s", l.soname().c_str(),
                          missing.c_str());
            return t;
        }
        // Must succeed before other libcurl calls; a failure fills error and makes usable() false.
        if (CURLcode rc = t.globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
            std::snprintf(t.error, sizeof t.error, "libcurl does not initialise (%d)",
                          static_cast<int>(rc));
        return t;
    }();
    return table;
}

}  // namespace engine
