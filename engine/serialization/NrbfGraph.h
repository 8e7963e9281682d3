#pragma once

// The object graph of one MS-NRBF stream as NrbfReader builds it: every record
// that has an object id becomes an NrbfObject, every member or array element
// an NrbfValue (null, a primitive, or a reference to an object id). References
// are checked only after the whole stream has been read, so forward
// references work. Names and texts are views into the graph's own copy of the
// input bytes.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfTypes.h"

namespace engine {

struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    NrbfPrimitiveType type = NrbfPrimitiveType::Null;  // Primitive
    std::int32_t ref = 0;                              // Reference: the object id
    // Primitive: the little-endian value bytes, zero-extended; Char: the code
    // point; Decimal: index into NrbfGraph::decimalText.
    std::uint64_t bits = 0;

    bool isNull() const { return kind == Kind::Null; }
    bool isReference() const { return kind == Kind::Reference; }
    bool is(NrbfPrimitiveType t) const { return kind == Kind::Primitive && type == t; }

    bool asBoolean() const { return bits != 0; }
    std::int32_t asInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    std::int64_t asInt64() const { return static_cast<std::int64_t>(bits); }
    double asDouble() const { return std::bit_cast<double>(bits); }
    float asSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
};

struct NrbfMemberType {
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::Null;  // Primitive, PrimitiveArray
    std::string_view className;                             // SystemClass, Class
    std::int32_t libraryId = 0;                             // Class
};

struct NrbfClassInfo {
    std::string_view name;
    std::string_view library;  // empty for system classes
    std::int32_t metadataId = 0;
    std::uint32_t firstMember = 0;
    std::uint32_t memberCount = 0;
    // The record's member list as written (names, types, additional type
    // information); empty for ClassWithId, which reuses an earlier one.
    std::string_view members;
};

enum class NrbfObjectKind : std::uint8_t {
    Class,           // class record or ClassWithId: members
    String,          // BinaryObjectString: text
    PrimitiveArray,  // fixed-size primitive elements: raw bytes
    ValueArray,      // any other array: one value per element
};

struct NrbfObject {
    NrbfObjectKind kind = NrbfObjectKind::Class;
    std::uint8_t record = 0;  // NrbfRecordType
    std::int32_t id = 0;
    std::size_t offset = 0;  // of the record's first byte
    std::uint32_t classIndex = 0;
    std::uint32_t first = 0;  // Class, ValueArray: into the value list
    std::uint32_t count = 0;  // members or elements
    NrbfPrimitiveType elementType = NrbfPrimitiveType::Null;  // arrays of primitives
    std::uint8_t rank = 1;
    std::string_view text;  // String: the text; PrimitiveArray: the element bytes
};

class NrbfGraph {
public:
    std::int32_t rootId() const { return rootId_; }
    const NrbfObject* root() const { return find(rootId_); }
    const NrbfObject* find(std::int32_t id) const;
    // The object a value refers to; null for a null or primitive value.
    const NrbfObject* deref(const NrbfValue& value) const {
        return value.isReference() ? find(value.ref) : nullptr;
    }

    const std::vector<NrbfObject>& objects() const { return objects_; }
    const std::vector<NrbfClassInfo>& classes() const { return classes_; }
    const NrbfClassInfo& classOf(const NrbfObject& o) const { return classes_[o.classIndex]; }
    std::string_view memberName(const NrbfClassInfo& c, std::size_t i) const {
        return memberNames_[c.firstMember + i];
    }
    const NrbfMemberType& memberType(const NrbfClassInfo& c, std::size_t i) const {
        return memberTypes_[c.firstMember + i];
    }
    std::span<const NrbfValue> values(const NrbfObject& o) const {
        return {values_.data() + o.first, o.count};
    }
    // The member of a class object by name, or null.
    const NrbfValue* member(const NrbfObject& o, std::string_view name) const;
    std::string_view decimalText(const NrbfValue& v) const { return decimals_[v.bits]; }

    // The elements of a Double array (ArraySinglePrimitive or BinaryArray).
    std::vector<double> doubles(const NrbfObject& array) const;

    // "ClassWithId id 10 at offset 1424", for error messages.
    std::string describe(const NrbfObject& o) const;

private:
    friend class NrbfReader;
    friend class NrbfGraphBuilder;

    std::unique_ptr<char[]> data_;
    std::int32_t rootId_ = 0;
    std::vector<NrbfObject> objects_;
    std::vector<std::pair<std::int32_t, std::uint32_t>> index_;  // sorted by id
    std::vector<NrbfClassInfo> classes_;
    std::vector<std::string_view> memberNames_;
    std::vector<NrbfMemberType> memberTypes_;
    std::vector<NrbfValue> values_;
    std::vector<std::string_view> decimals_;
};

}  // namespace engine
