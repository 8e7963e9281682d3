#pragma once

// A native class made of a NativeMethodTable: the usual way to implement one
// in C++ (the desktop SDK stand-in, test doubles).

#include <string>
#include <utility>

#include "engine/bridge/NativeImplementation.h"
#include "engine/bridge/NativeMethodTable.h"

namespace engine {

class NativeTableClass : public NativeImplementation {
public:
    explicit NativeTableClass(std::string className) : className_(std::move(className)) {}

    Result<NativeValue> callStatic(std::string_view method, const NativeArgs& args,
                                   NativeType returnType) override {
        return methods_.call(className_, method, args, returnType);
    }

    const std::string& className() const { return className_; }
    const NativeMethodTable& methods() const { return methods_; }

protected:
    // For constructors only: the table is read without a lock afterwards.
    NativeMethodTable& methodTable() { return methods_; }

private:
    std::string className_;
    NativeMethodTable methods_;
};

}  // namespace engine
