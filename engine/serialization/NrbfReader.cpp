/*
 * Turns the bytes of an NRBF stream into an NrbfGraph, or into an error naming a record type and
 * offset. NrbfReader::read copies the input into the graph and gives that copy to
 * NrbfGraphBuilder, whose run() checks the header, passes top-level records to objectRecord until
 * MessageEnd, then builds the id index and resolves references. Objects can be written inside one
 * another, so the record functions call each other recursively over one shared read position.
 * Nested calls append to the graph's vectors, which is why the code keeps indices across them
 * instead of references.
 */
#include "engine/serialization/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/serialization/Utf8Validation.h"

namespace engine {

// Builds one graph; an error raised deep inside travels up as the stored
// message while every parse function returns false.
class NrbfGraphBuilder {
public:
    // The slot budget caps how many member and element values a stream may claim: a 100-byte input
    // gets 16 * 100 + 1024 = 2624. Without it, a few bytes announcing a huge run of nulls could
    // demand gigabytes.
    NrbfGraphBuilder(NrbfGraph& graph, std::string_view bytes,
                     std::span<const NrbfClassLayout> known)
        : g_(graph), data_(bytes), known_(known), slotBudget_(16 * bytes.size() + 1024) {}

    Status run();

private:
    struct Library {
        std::int32_t id;
        std::string_view name;
    };

    // --- errors -----------------------------------------------------------
    bool fail(std::size_t recordOffset, std::uint8_t recordType, const std::string& what) {
        // The first message wins, so the place that detected the problem is the one reported.
        // Returning false lets callers write "return fail(...)".
        if (error_.empty()) {
            error_ = "NRBF " + std::string(nrbfRecordTypeName(recordType)) + " at offset " +
                     std::to_string(recordOffset) + ": " + what;
        }
        return false;
    }
    bool truncated(std::size_t recordOffset, std::uint8_t recordType, std::size_t need) {
        return fail(recordOffset, recordType,
                    "truncated: needs " + std::to_string(need) + " more bytes at offset " +
                        std::to_string(pos_) + ", " + std::to_string(left()) + " left");
    }

    // --- primitive reads --------------------------------------------------
    std::size_t left() const { return data_.size() - pos_; }

    // Copies with memcpy because pos_ can fall on any alignment. On failure neither out nor pos_
    // changes, and the error names the record in recOffset_ and recType_, so both must be current
    // before a read.
    template <class T>
    bool fixed(T& out) {
        if (left() < sizeof(T))
            return truncated(recOffset_, recType_, sizeof(T));
        std::memcpy(&out, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool byte(std::uint8_t& out) { return fixed(out); }
    bool int32(std::int32_t& out) { return fixed(out); }

    // Refuses a bad count before anything is sized from it. bytesPerItem is the least space one
    // item takes in the stream: with 10 bytes left and 2 per item, a count of 6 fails because 12 >
    // 10. Passing 0 skips that test, as array lengths do, since a null run covers many elements in
    // a few bytes.
    bool count(std::int32_t& out, const char* what, std::size_t bytesPerItem) {
        if (!int32(out))
            return false;
        if (out < 0)
            return fail(recOffset_, recType_,
                        std::string(what) + " " + std::to_string(out) + " is negative");
        if (bytesPerItem != 0 && static_cast<std::uint64_t>(out) * bytesPerItem > left()) {
            return fail(recOffset_, recType_,
                        std::string(what) + " " + std::to_string(out) + " out of range: only " +
                            std::to_string(left()) + " bytes left");
        }
        return true;
    }

    // Only 0 is refused. Negative ids pass, because value types inside arrays carry them.
    bool objectId(std::int32_t& out) {
        if (!int32(out))
            return false;
        if (out == 0)
            return fail(recOffset_, recType_, "object id 0 is not valid");
        return true;
    }

    // The length prefix holds seven bits per byte, lowest group first, and a set top bit means
    // another byte follows: 0xAC 0x02 gives 0x2C + (2 << 7) = 300. The result is a view into the
    // graph's copy of the input and has no terminator.
    bool string(std::string_view& out) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!byte(b))
                return false;
            // The fifth byte supplies bits 28 to 30, so anything above 0x07 is refused. That keeps
            // the length within 2^31 - 1 and, because it also rules out a set top bit, ends the
            // loop here at the latest.
            if (i == 4 && b > 0x07)
                return fail(recOffset_, recType_, "string length prefix out of range");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0)
                break;
        }
        if (length > left()) {
            return fail(recOffset_, recType_,
                        "string length " + std::to_string(length) + " out of range: only " +
                            std::to_string(left()) + " bytes left");
        }
        out = data_.substr(pos_, length);
        // pos_ still stands at the first text byte, so pos_ + bad is an offset in the whole
        // stream. Pure ASCII text skips the full check.
        if (const std::size_t bad = Utf8Validation::isAscii(out)
                                        ? std::string_view::npos
                                        : Utf8Validation::firstInvalid(out);
            bad != std::string_view::npos) {
            return fail(recOffset_, recType_,
                        "invalid UTF-8 at offset " + std::to_string(pos_ + bad));
        }
        pos_ += length;
        return true;
    }

    bool primitiveType(NrbfPrimitiveType& out, bool allowStringAndNull = false) {
        std::uint8_t b = 0;
        if (!byte(b))
            return false;
        if (!nrbfIsPrimitiveType(b) && !(allowStringAndNull && (b == 17 || b == 18))) {
            return fail(recOffset_, recType_, "unknown primitive type " + std::to_string(b));
        }
        out = static_cast<NrbfPrimitiveType>(b);
        return true;
    }

    // Reads a bare value with no record byte in front, so the caller must already know the type
    // from the class, the array or a MemberPrimitiveTyped record. Types with a fixed size go
    // through the switch; Char and Decimal vary in length and are decoded after it; any other type
    // fails.
    bool primitiveValue(NrbfPrimitiveType type, NrbfValue& out) {
        out.kind = NrbfValue::Kind::Primitive;
        out.type = type;
        out.bits = 0;
        if (const std::size_t size = nrbfPrimitiveSize(type); size != 0) {
            if (left() < size)
                return truncated(recOffset_, recType_, size);
            // Whole-width loads: a narrow copy into the 64-bit field would
            // stall the wide copy of the value that follows.
            const char* p = data_.data() + pos_;
            switch (size) {
                case 1:
                    out.bits = static_cast<unsigned char>(*p);
                    break;
                case 2: {
                    std::uint16_t v;
                    std::memcpy(&v, p, 2);
                    out.bits = v;
                    break;
                }
                case 4: {
                    std::uint32_t v;
                    std::memcpy(&v, p, 4);
                    out.bits = v;
                    break;
                }
                // Stands for size 8 only. The check above covered just size bytes, so a type of
                // another width would need a case of its own.
                default: {
                    std::uint64_t v;
                    std::memcpy(&v, p, 8);
                    out.bits = v;
                    break;
                }
            }
            pos_ += size;
            return true;
        }
        if (type == NrbfPrimitiveType::Char) {
            if (left() == 0)
                return truncated(recOffset_, recType_, 1);
            const std::size_t n = Utf8Validation::sequenceLength(data_, pos_);
            if (n == 0)
                return fail(recOffset_, recType_,
                            "invalid UTF-8 Char at offset " + std::to_string(pos_));
            std::uint32_t cp = static_cast<unsigned char>(data_[pos_]);
            if (n > 1) {
                // The mask strips the length marker from the lead byte, and each further byte adds
                // six bits. For E2 82 AC, n is 3 and the mask 0x0F, so cp goes 2, then 130, then
                // 8364, which is U+20AC.
                cp &= 0x7Fu >> n;
                for (std::size_t i = 1; i < n; ++i)
                    cp = (cp << 6) | (static_cast<unsigned char>(data_[pos_ + i]) & 0x3F);
            }
            out.bits = cp;
            pos_ += n;
            return true;
        }
        if (type == NrbfPrimitiveType::Decimal) {
            std::string_view text;
            if (!string(text))
                return false;
            // The index is taken before the push, so the first Decimal of a stream gets 0.
            out.bits = g_.decimals_.size();
            g_.decimals_.push_back(text);
            return true;
        }
        return fail(
            recOffset_, recType_,
            "primitive type " + std::string(nrbfPrimitiveTypeName(type)) + " has no value here");
    }

    // Reads the additional type information that belongs to t.type, which must be set beforehand.
    // Binary types without such information consume no bytes. A library id is stored as read,
    // without looking it up.
    bool memberType(NrbfMemberType& t) {
        switch (t.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                return primitiveType(t.primitive);
            case NrbfBinaryType::SystemClass:
                return string(t.className);
            case NrbfBinaryType::Class:
                return string(t.className) && int32(t.libraryId);
            default:
                return true;
        }
    }

    bool binaryType(NrbfBinaryType& out) {
        std::uint8_t b = 0;
        if (!byte(b))
            return false;
        if (b > 7)
            return fail(recOffset_, recType_, "unknown binary type " + std::to_string(b));
        out = static_cast<NrbfBinaryType>(b);
        return true;
    }

    // Comparing before subtracting keeps the unsigned budget from wrapping. Slots are not given
    // back, so nested and sibling objects all draw on the same budget. Arrays kept as raw bytes
    // take none, because their size is checked against the input itself.
    bool takeSlots(std::uint64_t n) {
        if (n > slotBudget_)
            return fail(recOffset_, recType_, "element count out of range for a stream this size");
        slotBudget_ -= n;
        return true;
    }

    // --- records ----------------------------------------------------------
    std::uint32_t addObject(NrbfObjectKind kind, std::int32_t id, std::size_t offset,
                            std::uint8_t record) {
        NrbfObject o;
        o.kind = kind;
        o.id = id;
        o.offset = offset;
        o.record = record;
        g_.objects_.push_back(o);
        // An index, not a reference, because reading the object's contents may add further objects
        // and move the vector.
        return static_cast<std::uint32_t>(g_.objects_.size() - 1);
    }

    bool library();
    bool classRecord(std::uint8_t type, std::size_t offset, int depth, std::int32_t& id);
    bool classValues(std::uint32_t objectIndex, const NrbfClassInfo& info, int depth);
    bool arrayRecord(std::uint8_t type, std::size_t offset, int depth, std::int32_t& id);
    bool elements(std::uint32_t objectIndex, std::uint64_t n, const NrbfMemberType& elementType,
                  int depth);
    // A record that stands for a value: an object in place, a reference, null.
    bool valueRecord(NrbfValue& out, int depth, std::uint64_t* nullRun);
    bool objectRecord(std::uint8_t type, std::size_t offset, int depth, std::int32_t& id);

    // Takes the member list at the read position from a known layout when
    // it is byte for byte that layout's; false (nothing read) otherwise.
    bool knownMembers(const NrbfClassInfo& info);

    NrbfGraph& g_;
    std::string_view data_;
    std::span<const NrbfClassLayout> known_;
    std::size_t pos_ = 0;
    // Start and type of the record being read, used by the errors of the primitive reads.
    // valueRecord overwrites both, so a caller that goes on reading its own record afterwards has
    // to restore them.
    std::size_t recOffset_ = 0;
    std::uint8_t recType_ = 0;
    std::uint64_t slotBudget_;
    std::string error_;
    std::vector<Library> libraries_;
    // Holds only class records that carry their own member list; a ClassWithId record finds its
    // class here but is not entered itself.
    std::vector<std::pair<std::int32_t, std::uint32_t>>
        metadata_;  // class record id -> class index
    // The offset is kept so that an unresolved reference can be reported where it was written,
    // long after reading has moved on.
    std::vector<std::pair<std::int32_t, std::size_t>> references_;  // id, offset of the reference
};

// Called from run() and from valueRecord, since a library may stand before a nested object as well
// as at top level. Library ids are compared only with each other, not with object ids.
bool NrbfGraphBuilder::library() {
    std::int32_t id = 0;
    std::string_view name;
    if (!int32(id) || !string(name))
        return false;
    for (const Library& l : libraries_) {
        if (l.id == id)
            return fail(recOffset_, recType_, "duplicate library id " + std::to_string(id));
    }
    libraries_.push_back({id, name});
    return true;
}

// Handles a record whose type byte has already been consumed, and sets id to the new object's id.
// depth is 0 for a top-level record and grows by one per level of nesting; the limit bounds the
// recursion, and with it the call stack.
bool NrbfGraphBuilder::objectRecord(std::uint8_t type, std::size_t offset, int depth,
                                    std::int32_t& id) {
    if (depth > NrbfReader::kMaxDepth)
        return fail(offset, type, "objects nested too deeply");
    switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
            return classRecord(type, offset, depth, id);
        case NrbfRecordType::BinaryObjectString: {
            std::string_view text;
            if (!objectId(id) || !string(text))
                return false;
            const std::uint32_t index = addObject(NrbfObjectKind::String, id, offset, type);
            g_.objects_[index].text = text;
            return true;
        }
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return arrayRecord(type, offset, depth, id);
        // Without member types there is no telling whether a member is a bare primitive or a
        // record, so the values that follow could not be stepped through.
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
            return fail(offset, type, "class records without member types are not supported");
        default:
            return fail(offset, type, "record type " + std::to_string(type) + " not expected here");
    }
}

// Saves decoding names and types one by one. The class name and member count have been read by
// now, so the compared block starts at the first member name. On a mismatch nothing has been
// pushed and pos_ has not moved, which lets classRecord fall back to normal parsing.
bool NrbfGraphBuilder::knownMembers(const NrbfClassInfo& info) {
    for (const NrbfClassLayout& l : known_) {
        const std::string_view block = l.block();
        // The cheap comparisons come first. Near the end of the stream substr returns a shorter
        // view, so a truncated list compares unequal instead of being read past its end.
        if (l.memberCount() != info.memberCount || l.className() != info.name ||
            data_.substr(pos_, block.size()) != block)
            continue;
        // The bytes are the layout's, which were read and checked when the
        // layout was made; the views point into this stream's own bytes.
        const std::string_view here = data_.substr(pos_, block.size());
        for (std::uint32_t i = 0; i < info.memberCount; ++i) {
            const auto& n = l.names_[i];
            g_.memberNames_.push_back(here.substr(n.offset, n.size));
            // The type is copied from the layout, but a class name in it is pointed at this
            // stream's bytes, so that name does not depend on how long the layout lives. Offsets
            // in the layout count from the start of the block.
            NrbfMemberType t = l.types_[i];
            if (const auto& c = l.classNames_[i]; c.size != 0)
                t.className = here.substr(c.offset, c.size);
            g_.memberTypes_.push_back(t);
        }
        pos_ += block.size();
        return true;
    }
    return false;
}

// ClassWithId borrows the class info of an earlier record, while the other types read their own
// member list and register it. Both paths then create the object and read its values, which follow
// directly in the stream.
bool NrbfGraphBuilder::classRecord(std::uint8_t type, std::size_t offset, int depth,
                                   std::int32_t& id) {
    if (!objectId(id))
        return false;
    std::uint32_t classIndex = 0;
    if (type == static_cast<std::uint8_t>(NrbfRecordType::ClassWithId)) {
        std::int32_t metadataId = 0;
        if (!int32(metadataId))
            return false;
        auto it = std::find_if(metadata_.begin(), metadata_.end(),
                               [&](const auto& m) { return m.first == metadataId; });
        if (it == metadata_.end()) {
            return fail(
                offset, type,
                "metadata id " + std::to_string(metadataId) + " names no earlier class record");
        }
        classIndex = it->second;
    } else {
        NrbfClassInfo info;
        // The record's own object id doubles as the id by which later ClassWithId records name
        // this class.
        info.metadataId = id;
        std::int32_t memberCount = 0;
        // Each member takes at least one byte for its name's length and one for its type, hence 2.
        if (!string(info.name) || !count(memberCount, "member count", 2))
            return false;
        // Names and types sit in parallel lists, so one start index serves both. This holds
        // because the whole member list is read before a nested record can add its own.
        info.firstMember = static_cast<std::uint32_t>(g_.memberNames_.size());
        info.memberCount = static_cast<std::uint32_t>(memberCount);
        const std::size_t membersStart = pos_;
        if (!knownMembers(info)) {
            // The stream groups the list by kind of data, hence three passes: all names, then all
            // binary types, then the additional information. For an Int32 member a and a String
            // member b that is "a", "b", Primitive, String, and finally one byte with a's
            // primitive type and nothing for b.
            for (std::int32_t i = 0; i < memberCount; ++i) {
                std::string_view name;
                if (!string(name))
                    return false;
                g_.memberNames_.push_back(name);
            }
            for (std::int32_t i = 0; i < memberCount; ++i) {
                NrbfMemberType t;
                if (!binaryType(t.type))
                    return false;
                g_.memberTypes_.push_back(t);
            }
            for (std::int32_t i = 0; i < memberCount; ++i) {
                if (!memberType(g_.memberTypes_[info.firstMember + i]))
                    return false;
            }
        }
        // Taken before the library id is read, so the view covers the names, types and additional
        // information but not that id.
        info.members = data_.substr(membersStart, pos_ - membersStart);
        if (type == static_cast<std::uint8_t>(NrbfRecordType::ClassWithMembersAndTypes)) {
            std::int32_t libraryId = 0;
            if (!int32(libraryId))
                return false;
            // The library has to come before the class that uses it; there is no later pass that
            // would resolve it, unlike for object references.
            auto it = std::find_if(libraries_.begin(), libraries_.end(),
                                   [&](const Library& l) { return l.id == libraryId; });
            if (it == libraries_.end()) {
                return fail(
                    offset, type,
                    "library id " + std::to_string(libraryId) + " names no earlier BinaryLibrary");
            }
            info.library = it->name;
        }
        // Registered before the values are read, because a member may hold another object of the
        // same class, written as a ClassWithId that names this record.
        classIndex = static_cast<std::uint32_t>(g_.classes_.size());
        g_.classes_.push_back(info);
        metadata_.emplace_back(id, classIndex);
    }
    const std::uint32_t index = addObject(NrbfObjectKind::Class, id, offset, type);
    g_.objects_[index].classIndex = classIndex;
    // A copy, because class records nested in the values push to classes_ and may move its
    // elements while classValues is still using info.
    const NrbfClassInfo info = g_.classes_[classIndex];
    return classValues(index, info, depth);
}

// All slots are created up front so that the members stay contiguous whatever nested objects add.
// With 10 values present and 3 members, this object owns 10 to 12 and a nested object starts at 13
// or later.
bool NrbfGraphBuilder::classValues(std::uint32_t objectIndex, const NrbfClassInfo& info,
                                   int depth) {
    if (!takeSlots(info.memberCount))
        return false;
    const auto first = static_cast<std::uint32_t>(g_.values_.size());
    g_.objects_[objectIndex].first = first;
    g_.objects_[objectIndex].count = info.memberCount;
    g_.values_.resize(first + info.memberCount);
    for (std::uint32_t i = 0; i < info.memberCount; ++i) {
        // Use t only before the call to valueRecord: a nested class may grow memberTypes_ and
        // leave this reference dangling.
        const NrbfMemberType& t = g_.memberTypes_[info.firstMember + i];
        if (t.type == NrbfBinaryType::Primitive) {
            // values_ does not grow while a primitive is read.
            if (!primitiveValue(t.primitive, g_.values_[first + i]))
                return false;
            continue;
        }
        NrbfValue v;
        const std::size_t offset = recOffset_;
        const std::uint8_t type = recType_;
        // Passing nullptr makes valueRecord refuse null runs, which could otherwise span several
        // members.
        if (!valueRecord(v, depth + 1, nullptr))
            return false;
        // The next member may be a bare primitive without a record byte, and its errors have to
        // name this object's record again.
        recOffset_ = offset;
        recType_ = type;
        // values_ may have grown meanwhile: index, never hold a reference.
        g_.values_[first + i] = v;
    }
    return true;
}

// Each case works out an element type and a count n. After that, elements of a fixed primitive
// size are kept as one view of raw bytes, and everything else is read value by value in elements.
bool NrbfGraphBuilder::arrayRecord(std::uint8_t type, std::size_t offset, int depth,
                                   std::int32_t& id) {
    if (!objectId(id))
        return false;
    NrbfMemberType elementType;
    std::uint64_t n = 0;
    std::uint8_t rank = 1;
    switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::ArraySinglePrimitive: {
            std::int32_t length = 0;
            if (!count(length, "array length", 0))
                return false;
            elementType.type = NrbfBinaryType::Primitive;
            if (!primitiveType(elementType.primitive))
                return false;
            n = static_cast<std::uint64_t>(length);
            break;
        }
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString: {
            std::int32_t length = 0;
            if (!count(length, "array length", 0))
                return false;
            elementType.type = type == static_cast<std::uint8_t>(NrbfRecordType::ArraySingleString)
                                   ? NrbfBinaryType::String
                                   : NrbfBinaryType::Object;
            n = static_cast<std::uint64_t>(length);
            break;
        }
        default: {  // BinaryArray
            std::uint8_t arrayType = 0;
            std::int32_t rankValue = 0;
            if (!byte(arrayType) || !int32(rankValue))
                return false;
            if (arrayType > 5)
                return fail(offset, type, "unknown array type " + std::to_string(arrayType));
            if (rankValue < 1 || rankValue > 32)
                return fail(offset, type, "rank " + std::to_string(rankValue) + " out of range");
            rank = static_cast<std::uint8_t>(rankValue);
            n = 1;
            // The element count is the product of the lengths of all dimensions: 3 by 4 gives 12,
            // and a length of 0 gives an empty array.
            for (int i = 0; i < rankValue; ++i) {
                std::int32_t length = 0;
                if (!count(length, "array length", 0))
                    return false;
                n *= static_cast<std::uint64_t>(length);
                if (n > slotBudget_ + 1)
                    n = slotBudget_ + 1;  // keeps the product from overflowing
            }
            if (arrayType >= 3) {  // lower bounds, which do not change the element count
                for (int i = 0; i < rankValue; ++i) {
                    std::int32_t lowerBound = 0;
                    if (!int32(lowerBound))
                        return false;
                }
            }
            if (!binaryType(elementType.type) || !memberType(elementType))
                return false;
            break;
        }
    }
    const std::uint32_t index = addObject(NrbfObjectKind::ValueArray, id, offset, type);
    g_.objects_[index].rank = rank;
    const std::size_t size = elementType.type == NrbfBinaryType::Primitive
                                 ? nrbfPrimitiveSize(elementType.primitive)
                                 : 0;
    // A size of 0 means the elements are not primitives or vary in length, as Char does, so they
    // have to be decoded one at a time.
    if (size != 0) {
        // Checked before the view is taken, because substr would silently shorten it while count
        // still claimed n elements. Five Double elements, for example, need 40 bytes left.
        if (n * size > left()) {
            return fail(offset, type,
                        "array length " + std::to_string(n) +
                            " out of range: " + std::to_string(n * size) + " bytes of elements, " +
                            std::to_string(left()) + " left");
        }
        NrbfObject& o = g_.objects_[index];
        o.kind = NrbfObjectKind::PrimitiveArray;
        o.elementType = elementType.primitive;
        o.count = static_cast<std::uint32_t>(n);
        o.text = data_.substr(pos_, n * size);
        pos_ += n * size;
        return true;
    }
    g_.objects_[index].elementType = elementType.primitive;
    return elements(index, n, elementType, depth);
}

bool NrbfGraphBuilder::elements(std::uint32_t objectIndex, std::uint64_t n,
                                const NrbfMemberType& elementType, int depth) {
    if (!takeSlots(n))
        return false;
    // Objects written in place among the elements add their own values to the
    // graph meanwhile, so the elements are gathered here and appended at the end.
    // Every element but a null run takes at least one byte, and null runs are
    // paid for from the slot budget above.
    std::vector<NrbfValue> items;
    // n is only a claim by the stream, so the reservation is capped by the bytes left. With 50
    // bytes left and n at 2000, room for 50 is reserved and the vector grows only if null runs
    // really fill the rest.
    items.reserve(std::min<std::uint64_t>(n, left()));
    while (items.size() < n) {
        NrbfValue v;
        std::uint64_t nullRun = 0;
        if (elementType.type == NrbfBinaryType::Primitive) {
            if (!primitiveValue(elementType.primitive, v))
                return false;
        } else {
            const std::size_t offset = recOffset_;
            const std::uint8_t type = recType_;
            if (!valueRecord(v, depth + 1, &nullRun))
                return false;
            // After a null run the run's own record stays current, so the length error below
            // points at it. In the other case the array's record is restored.
            if (nullRun == 0) {
                recOffset_ = offset;
                recType_ = type;
            }
        }
        if (nullRun != 0) {
            // items.size() is below n inside the loop, so the subtraction cannot wrap. With n at
            // 10 and 7 elements gathered, a run of 4 is refused.
            if (nullRun > n - items.size()) {
                return fail(recOffset_, recType_,
                            "null run of " + std::to_string(nullRun) + " exceeds the " +
                                std::to_string(n - items.size()) + " elements left in the array");
            }
            // The added elements are default-constructed, and a default NrbfValue is null.
            items.resize(items.size() + nullRun);
        } else {
            items.push_back(v);
        }
    }
    // The object is looked up by index only now, since nested objects may have moved the vector.
    // first is also set late, so the elements form one block behind the values that nested objects
    // added.
    NrbfObject& o = g_.objects_[objectIndex];
    o.first = static_cast<std::uint32_t>(g_.values_.size());
    o.count = static_cast<std::uint32_t>(n);
    g_.values_.insert(g_.values_.end(), items.begin(), items.end());
    return true;
}

// Loops only to step over BinaryLibrary records; other types return. nullRun is nullptr for class
// members. For arrays the caller sets it to 0 beforehand, and it changes only when a run has been
// read, in which case it tells how many elements out stands for.
bool NrbfGraphBuilder::valueRecord(NrbfValue& out, int depth, std::uint64_t* nullRun) {
    for (;;) {
        const std::size_t offset = pos_;
        std::uint8_t type = 0;
        recOffset_ = offset;
        // There is no type byte to report here, so the message carries the type of the record read
        // before.
        if (left() == 0)
            return fail(offset, recType_,
                        "truncated: the stream ends where a value record should be");
        byte(type);
        recType_ = type;
        switch (static_cast<NrbfRecordType>(type)) {
            case NrbfRecordType::BinaryLibrary:
                if (!library())
                    return false;
                continue;  // the library precedes the class record that is the value
            case NrbfRecordType::MemberReference: {
                std::int32_t ref = 0;
                if (!int32(ref))
                    return false;
                out.kind = NrbfValue::Kind::Reference;
                out.ref = ref;
                references_.emplace_back(ref, offset);
                return true;
            }
            case NrbfRecordType::ObjectNull:
                out.kind = NrbfValue::Kind::Null;
                return true;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                if (nullRun == nullptr)
                    return fail(offset, type, "a null run is only valid inside an array");
                std::int32_t run = 0;
                if (type == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256)) {
                    std::uint8_t b = 0;
                    if (!byte(b))
                        return false;
                    run = b;
                } else if (!int32(run)) {
                    return false;
                }
                // Refusing 0 also matters to elements, which takes a nullRun of 0 to mean a single
                // ordinary value.
                if (run < 1)
                    return fail(offset, type,
                                "null run of " + std::to_string(run) + " is out of range");
                *nullRun = static_cast<std::uint64_t>(run);
                out.kind = NrbfValue::Kind::Null;
                return true;
            }
            case NrbfRecordType::MemberPrimitiveTyped: {
                NrbfPrimitiveType p{};
                return primitiveType(p) && primitiveValue(p, out);
            }
            // Types that cannot be a value, MessageEnd among them, also arrive here and fail in
            // objectRecord's default case.
            default: {
                std::int32_t id = 0;
                if (!objectRecord(type, offset, depth, id))
                    return false;
                // An object written in place becomes a reference to its own id, so users of the
                // graph treat it like a MemberReference. It needs no entry in references_, because
                // the record just read defines the id.
                out.kind = NrbfValue::Kind::Reference;
                out.ref = id;
                return true;
            }
        }
    }
}

// A failure leaves its message in error_, and the exits here turn that text into the returned
// status. The graph may then be partly filled, and read() drops it. State is not reset, so a
// builder is good for one run.
Status NrbfGraphBuilder::run() {
    // Header.
    recOffset_ = 0;
    recType_ = 0;
    if (data_.empty()) {
        fail(0, 0, "empty stream");
        return makeError(error_);
    }
    if (data_[0] != 0) {
        fail(0, static_cast<std::uint8_t>(data_[0]),
             "a stream must start with SerializedStreamHeader");
        return makeError(error_);
    }
    pos_ = 1;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // With the type byte, these four fields make a header of 17 bytes, so the first record starts
    // at offset 17. headerId is read only to get past it.
    if (!int32(rootId) || !int32(headerId) || !int32(major) || !int32(minor))
        return makeError(error_);
    if (major != 1 || minor != 0) {
        fail(0, 0,
             "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return makeError(error_);
    }
    g_.rootId_ = rootId;
    // Enough for every save file of the game without regrowth.
    g_.objects_.reserve(16);
    g_.values_.reserve(64);
    g_.memberNames_.reserve(48);
    g_.memberTypes_.reserve(48);
    g_.classes_.reserve(4);
    references_.reserve(16);

    // Top-level records up to MessageEnd; whatever follows it is ignored.
    for (;;) {
        const std::size_t offset = pos_;
        recOffset_ = offset;
        if (left() == 0) {
            fail(offset, static_cast<std::uint8_t>(NrbfRecordType::MessageEnd),
                 "truncated: the stream ends without MessageEnd");
            return makeError(error_);
        }
        std::uint8_t type = 0;
        // The result can be ignored, as the check above made sure that a byte is left.
        byte(type);
        recType_ = type;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::MessageEnd))
            break;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            if (!library())
                return makeError(error_);
            continue;
        }
        std::int32_t id = 0;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
            fail(offset, type, "a second header");
            return makeError(error_);
        }
        // Each top-level record starts again at depth 0. The id is not needed here, because the
        // object itself stores it.
        if (!objectRecord(type, offset, 0, id))
            return makeError(error_);
    }

    // Ids: unique, and every reference and the root resolve.
    auto& index = g_.index_;
    index.reserve(g_.objects_.size());
    for (std::uint32_t i = 0; i < g_.objects_.size(); ++i)
        index.emplace_back(g_.objects_[i].id, i);
    // find() searches this index, so sorting has to come before the reference and root checks
    // below. Pairs order by id first, which puts equal ids side by side: 3, 1, 3 becomes 1, 3, 3,
    // and comparing neighbours is enough to find a duplicate.
    std::sort(index.begin(), index.end());
    for (std::size_t i = 1; i < index.size(); ++i) {
        if (index[i].first == index[i - 1].first) {
            const NrbfObject& a = g_.objects_[index[i - 1].second];
            const NrbfObject& b = g_.objects_[index[i].second];
            const NrbfObject& later = a.offset > b.offset ? a : b;
            const NrbfObject& earlier = a.offset > b.offset ? b : a;
            fail(later.offset, later.record,
                 "duplicate object id " + std::to_string(later.id) + ", already used at offset " +
                     std::to_string(earlier.offset));
            return makeError(error_);
        }
    }
    // A reference to id 0 fails here too, since objectId lets no object have that id.
    for (const auto& [ref, offset] : references_) {
        if (g_.find(ref) == nullptr) {
            fail(offset, static_cast<std::uint8_t>(NrbfRecordType::MemberReference),
                 "reference to id " + std::to_string(ref) + ", which no record defines");
            return makeError(error_);
        }
    }
    if (g_.find(rootId) == nullptr) {
        fail(0, 0, "root id " + std::to_string(rootId) + " names no object");
        return makeError(error_);
    }
    return Status::success();
}

// The builder gets a view of the graph's copy, not of bytes, so the caller may release its buffer
// after the call. An empty known is fine: every member list is then decoded in full.
Result<NrbfGraph> NrbfReader::read(std::string_view bytes, std::span<const NrbfClassLayout> known) {
    NrbfGraph graph;
    graph.data_ = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    if (!bytes.empty())
        std::memcpy(graph.data_.get(), bytes.data(), bytes.size());
    NrbfGraphBuilder parser(graph, std::string_view(graph.data_.get(), bytes.size()), known);
    if (Status s = parser.run(); !s)
        return s.error();
    // The copied bytes live on the heap behind data_, so moving the graph into the result leaves
    // the views into them valid.
    return graph;
}

}  // namespace engine
