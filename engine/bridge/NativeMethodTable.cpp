/*
 * Stores handlers by name and parameter types and runs the one that fits a call's actual
 * arguments. call() derives the types from the values, find() picks the entry, and the handler
 * writes its result through an out parameter.
 */
#include "engine/bridge/NativeMethodTable.h"

#include <algorithm>

namespace engine {

Error nativeCallError(std::string_view detail) {
    return makeError("native call failed: " + std::string(detail));
}

// The return type is left out of the comparison: adding void f(String) after boolean f(String)
// replaces it, and calls expecting a boolean then fail in find().
void NativeMethodTable::addEntry(Entry entry) {
    auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.name == entry.name && e.parameters == entry.parameters;
    });
    if (same != entries_.end()) {
        *same = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
}

// Matching is exact, with no conversion from Int to Long, for instance. The pointer goes into
// entries_, so a later add may invalidate it.
const NativeMethodTable::Entry* NativeMethodTable::find(std::string_view method,
                                                        const std::vector<NativeType>& parameters,
                                                        NativeType returnType) const {
    for (const auto& e : entries_) {
        if (e.name == method && e.parameters == parameters && e.returnType == returnType) {
            return &e;
        }
    }
    return nullptr;
}

Result<NativeValue> NativeMethodTable::call(std::string_view owner, std::string_view method,
                                            const NativeArgs& args, NativeType returnType) const {
    std::vector<NativeType> types;
    types.reserve(args.size());
    for (const auto& a : args)
        types.push_back(nativeTypeOf(a));
    // Checked before the lookup, so the message names the real cause instead of a missing method.
    if (std::find(types.begin(), types.end(), NativeType::Void) != types.end()) {
        return nativeCallError(std::string(owner) + "." + std::string(method) +
                               ": an argument has no value");
    }
    const Entry* entry = find(method, types, returnType);
    if (entry == nullptr) {
        return nativeCallError(std::string(owner) + " has no method " +
                               nativeSignature(method, types, returnType));
    }
    // A void handler leaves this default-constructed value untouched.
    NativeValue result;
    if (Status status = entry->handler(args, result); !status.ok())
        return status.error();
    return result;
}

}  // namespace engine
