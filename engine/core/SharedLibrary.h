#pragma once

// A system library opened when first needed instead of linked. Libraries
// that only some sessions use (web requests, vector icons) each bring dozens
// of dependencies; linked, every start paid for mapping and relocating all
// of them before main. A library opened here stays loaded until the process
// ends (they register exit handlers and thread-local state of their own, so
// closing one early is not safe).

#include <string>

#include "engine/core/Result.h"

namespace engine {

class SharedLibrary {
public:
    // Opens `soname` ("libcurl.so.4") with its dependencies, every symbol
    // bound now. The error names the library and the loader's reason.
    static Result<SharedLibrary> open(const std::string& soname);

    // The address of `name` in the library or its dependencies, or null.
    void* symbol(const char* name) const;

    // Fills `fn` with the function `name`; false (and `missing` names it)
    // when the library lacks it.
    template <class F>
    bool bind(F*& fn, const char* name, std::string& missing) const {
        fn = reinterpret_cast<F*>(symbol(name));
        if (!fn && missing.empty())
            missing = name;
        return fn != nullptr;
    }

    const std::string& soname() const { return soname_; }

private:
    SharedLibrary(std::string soname, void* handle) : soname_(std::move(soname)), handle_(handle) {}

    std::string soname_;
    void* handle_ = nullptr;
};

}  // namespace engine
