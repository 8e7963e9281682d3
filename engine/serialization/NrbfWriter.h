#pragma once

// Writes MS-NRBF records into a byte string, one call per record or member
// value. The writer knows the byte layout; which records to write, in which
// order and with which object ids is the caller's business (NrbfObjectIds
// hands out ids the way .NET's BinaryFormatter does, which is what makes our
// files byte-identical to its output).

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "engine/serialization/NrbfTypes.h"

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "NRBF is little-endian; add byte swapping");

// One member of a class record: its name and declared type.
struct NrbfMember {
    std::string_view name;
    NrbfBinaryType type = NrbfBinaryType::Primitive;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string_view className = {};                         // SystemClass and Class
    std::int32_t libraryId = 0;                              // Class
};

class NrbfWriter {
public:
    NrbfWriter() = default;
    explicit NrbfWriter(std::size_t reserveBytes) { out_.reserve(reserveBytes); }

    void header(std::int32_t rootId = 1, std::int32_t headerId = -1);
    void binaryLibrary(std::int32_t id, std::string_view name);
    void classWithMembersAndTypes(std::int32_t id, std::string_view name,
                                  std::span<const NrbfMember> members, std::int32_t libraryId);
    void systemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                        std::span<const NrbfMember> members);
    void classWithId(std::int32_t id, std::int32_t metadataId);
    // Invalid UTF-8 in `text` is written as U+FFFD.
    void binaryObjectString(std::int32_t id, std::string_view text);
    void memberReference(std::int32_t idRef);
    void objectNull();
    void messageEnd();
    void arraySinglePrimitive(std::int32_t id, std::span<const double> values);
    void arraySinglePrimitive(std::int32_t id, std::span<const std::int32_t> values);
    // A rank-1 BinaryArray header; its `length` element values follow.
    void binaryArraySingle(std::int32_t id, std::int32_t length, const NrbfMember& elementType);

    // Raw member values (Primitive members carry no record header).
    void boolean(bool v) { out_.push_back(v ? '\x01' : '\x00'); }
    void int32(std::int32_t v) { raw(v); }
    void int64(std::int64_t v) { raw(v); }
    void single(float v) { raw(v); }
    void float64(double v) { raw(v); }
    // 7-bit-encoded byte length, then the bytes (invalid UTF-8 repaired).
    void lengthPrefixedString(std::string_view text);

    const std::string& bytes() const& { return out_; }
    std::string bytes() && { return std::move(out_); }

private:
    template <class T>
    void raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_.append(b, sizeof(T));
    }
    void record(NrbfRecordType type) { out_.push_back(static_cast<char>(type)); }
    void memberTypes(std::span<const NrbfMember> members);

    std::string out_;
};

}  // namespace engine
