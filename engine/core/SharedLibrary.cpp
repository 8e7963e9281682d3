/*
 * Wraps dlopen and dlsym so that a failed load comes back as an Error and a failed lookup as null.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

Result<SharedLibrary> SharedLibrary::open(const std::string& soname) {
    // Clears any older error, so a message read below belongs to this dlopen.
    dlerror();
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return Error{"cannot load " + soname + ": " + (why ? why : "unknown reason")};
    }
    return SharedLibrary(soname, handle);
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace engine
