/*
 * Looks up signed fields by name; the static empty string keeps returned references valid.
 */
#include "app/server/lib/SignedRequest.h"

namespace refserver {

const std::string& SignedRequest::field(const std::string& name) const {
    static const std::string empty;
    auto it = fields.find(name);
    return it == fields.end() ? empty : it->second;
}

}  // namespace refserver
