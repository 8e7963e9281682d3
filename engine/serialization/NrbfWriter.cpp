/*
 * Builds the stream by appending to the single buffer out_; nothing already written is revisited
 * or patched. A record method first writes its type byte, then the fields in the order a reader
 * expects them. Class records and the BinaryArray header stop before their values, so the caller
 * has to supply these with further calls, in member or element order. Ids, counts and the sequence
 * of calls are written as given, without a check.
 */
#include "engine/serialization/NrbfWriter.h"

#include "engine/serialization/Utf8Validation.h"

namespace engine {

void NrbfWriter::header(std::int32_t rootId, std::int32_t headerId) {
    record(NrbfRecordType::SerializedStreamHeader);
    int32(rootId);
    int32(headerId);
    int32(1);  // major version
    int32(0);  // minor version
}

void NrbfWriter::binaryLibrary(std::int32_t id, std::string_view name) {
    record(NrbfRecordType::BinaryLibrary);
    int32(id);
    lengthPrefixedString(name);
}

// Writes the part shared by both class records that carry types. The data goes out in columns, not
// member by member: the count, then the names, then the type bytes, then the extra type details.
// For an Int32 member x and a String member s that is 2, "x", "s", the bytes 0 and 1, and finally
// 8 for Int32.
void NrbfWriter::memberTypes(std::span<const NrbfMember> members) {
    int32(static_cast<std::int32_t>(members.size()));
    for (const NrbfMember& m : members)
        lengthPrefixedString(m.name);
    for (const NrbfMember& m : members)
        out_.push_back(static_cast<char>(m.type));
    for (const NrbfMember& m : members) {
        switch (m.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                out_.push_back(static_cast<char>(m.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                lengthPrefixedString(m.className);
                break;
            case NrbfBinaryType::Class:
                lengthPrefixedString(m.className);
                int32(m.libraryId);
                break;
            // String, Object, ObjectArray and StringArray are fully described by their type byte,
            // so they add nothing to this column.
            default:
                break;
        }
    }
}

void NrbfWriter::classWithMembersAndTypes(std::int32_t id, std::string_view name,
                                          std::span<const NrbfMember> members,
                                          std::int32_t libraryId) {
    record(NrbfRecordType::ClassWithMembersAndTypes);
    int32(id);
    lengthPrefixedString(name);
    memberTypes(members);
    // The library id comes after the member types here, which is the one difference in layout from
    // the system class record apart from the type byte.
    int32(libraryId);
}

void NrbfWriter::systemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                                std::span<const NrbfMember> members) {
    record(NrbfRecordType::SystemClassWithMembersAndTypes);
    int32(id);
    lengthPrefixedString(name);
    memberTypes(members);
}

// Reuses the name and member types of an earlier class record, so just the two ids are written.
// metadataId is the id of an object whose record spelled the class out, and the member values that
// follow must match that layout.
void NrbfWriter::classWithId(std::int32_t id, std::int32_t metadataId) {
    record(NrbfRecordType::ClassWithId);
    int32(id);
    int32(metadataId);
}

void NrbfWriter::binaryObjectString(std::int32_t id, std::string_view text) {
    record(NrbfRecordType::BinaryObjectString);
    int32(id);
    lengthPrefixedString(text);
}

void NrbfWriter::memberReference(std::int32_t idRef) {
    record(NrbfRecordType::MemberReference);
    int32(idRef);
}

void NrbfWriter::objectNull() {
    record(NrbfRecordType::ObjectNull);
}

void NrbfWriter::messageEnd() {
    record(NrbfRecordType::MessageEnd);
}

void NrbfWriter::arraySinglePrimitive(std::int32_t id, std::span<const double> values) {
    record(NrbfRecordType::ArraySinglePrimitive);
    int32(id);
    int32(static_cast<std::int32_t>(values.size()));
    out_.push_back(static_cast<char>(NrbfPrimitiveType::Double));
    // Copies the values as they lie in memory, which gives the right byte order because the header
    // asserts a little-endian platform. An empty span appends nothing and leaves an array of
    // length 0.
    out_.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}

void NrbfWriter::arraySinglePrimitive(std::int32_t id, std::span<const std::int32_t> values) {
    record(NrbfRecordType::ArraySinglePrimitive);
    int32(id);
    int32(static_cast<std::int32_t>(values.size()));
    out_.push_back(static_cast<char>(NrbfPrimitiveType::Int32));
    out_.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}

void NrbfWriter::binaryArraySingle(std::int32_t id, std::int32_t length,
                                   const NrbfMember& elementType) {
    record(NrbfRecordType::BinaryArray);
    int32(id);
    out_.push_back(static_cast<char>(NrbfBinaryArrayType::Single));
    // One length follows because the rank is 1, and no lower bounds follow because the array kind
    // is Single, not one of the Offset kinds.
    int32(1);  // rank
    int32(length);
    out_.push_back(static_cast<char>(elementType.type));
    switch (elementType.type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            out_.push_back(static_cast<char>(elementType.primitive));
            break;
        case NrbfBinaryType::SystemClass:
            lengthPrefixedString(elementType.className);
            break;
        case NrbfBinaryType::Class:
            lengthPrefixedString(elementType.className);
            int32(elementType.libraryId);
            break;
        default:
            break;
    }
}

void NrbfWriter::lengthPrefixedString(std::string_view text) {
    // Declared outside the if because text may become a view of it and is read until the end of
    // the function.
    std::string repaired;
    if (!Utf8Validation::isValid(text)) {
        repaired = Utf8Validation::replaceInvalid(text);
        text = repaired;
    }
    // Measured after the repair, since a replacement can change the size: a single stray byte
    // becomes three.
    auto n = static_cast<std::uint32_t>(text.size());
    // Emits seven bits per byte, lowest group first, with the top bit set while more follow. A
    // length of 300 leaves 0x2C and a rest of 2, so the bytes are 0xAC 0x02. Testing at the end of
    // the loop makes an empty string still write its one zero byte.
    do {
        auto b = static_cast<unsigned char>(n & 0x7F);
        n >>= 7;
        if (n != 0)
            b |= 0x80;
        out_.push_back(static_cast<char>(b));
    } while (n != 0);
    out_.append(text);
}

}  // namespace engine
