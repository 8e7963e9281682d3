/*
 * Turns the player record, lists of double and maps keyed by double into NRBF, the stream format
 * of .NET's BinaryFormatter, and back. Encoders hand out an object's id before writing its record,
 * so a parent can refer to children that follow later in the stream. Decoders go through
 * DecodeRoot, which reads the whole stream into a graph and passes its root to the decoder for the
 * wanted type. That decoder checks names and types before it takes a value, and a mismatch comes
 * back as an error naming the object.
 */
#include "game/core/SaveFormat.h"

#include <array>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfClassLayout.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfObjectIds.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/core/PlayerDataFields.h"

namespace glintora {

namespace {

using engine::NrbfBinaryType;
using engine::NrbfGraph;
using engine::NrbfMember;
using engine::NrbfObject;
using engine::NrbfObjectIds;
using engine::NrbfObjectKind;
using engine::NrbfPrimitiveType;
using engine::NrbfValue;
using engine::NrbfWriter;

// ---- Type names -----------------------------------------------------------

constexpr std::string_view kPlayerDataLibrary =
    "Glintora, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Compared exactly on reading, while the library name is matched by its first part alone and in
// either letter case.
constexpr std::string_view kPlayerDataClass = "PlayerData";
// Written in full, but IsListOfDouble compares only as far as the comma after System.Double.
constexpr std::string_view kListType =
    "System.Collections.Generic.List`1[[System.Double, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Used for writing alone: DecodeMap asks that a Comparer member exists and does not look at its
// type.
constexpr std::string_view kComparerType =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.Double, mscorlib, "
    "Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// Declared without a body, so a map with a value type other than the two below does not compile.
template <class V>
struct MapTypes;

template <>
struct MapTypes<int> {
    // The class name of the map record itself; IsMapOf matches parts of it on reading.
    static constexpr std::string_view kMap =
        "System.Collections.Generic.Dictionary`2[[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    // The class of one key/value element. kPairArray is the same name with [] added, for the
    // member that holds the whole array.
    static constexpr std::string_view kPair =
        "System.Collections.Generic.KeyValuePair`2[[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view kPairArray =
        "System.Collections.Generic.KeyValuePair`2[[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]][]";
    // Looked for in a file's type name by IsMapOf, and quoted in the error when it is not there.
    static constexpr std::string_view kValueTypeName = "System.Int32";
    // Has to agree with Write and Read. The pair's header declares this type once and the values
    // follow as bare bytes, so a mismatch would shift everything after the first value.
    static constexpr NrbfPrimitiveType kValue = NrbfPrimitiveType::Int32;
    static void Write(NrbfWriter& w, int v) { w.int32(v); }
    static int Read(const NrbfValue& v) { return v.asInt32(); }
};

// Differs from the int version in the second type argument, which is what keeps a file of one kind
// from being read as the other.
template <>
struct MapTypes<double> {
    static constexpr std::string_view kMap =
        "System.Collections.Generic.Dictionary`2[[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view kPair =
        "System.Collections.Generic.KeyValuePair`2[[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view kPairArray =
        "System.Collections.Generic.KeyValuePair`2[[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Double, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]][]";
    static constexpr std::string_view kValueTypeName = "System.Double";
    static constexpr NrbfPrimitiveType kValue = NrbfPrimitiveType::Double;
    static void Write(NrbfWriter& w, double v) { w.float64(v); }
    // DecodeMap has already checked the value against kValue when it calls this.
    static double Read(const NrbfValue& v) { return v.asDouble(); }
};

// Identities of the objects every list or map shares: the empty store of a
// list that never held an element, and the default key comparer.
const char kSharedEmptyStore = 0;
// Only the addresses of these two constants matter. Being separate objects they have different
// addresses, so they get different ids.
const char kDefaultComparer = 0;

// WriteList writes its three values in this order. The values carry no names in the stream, so the
// two must change together.
constexpr NrbfMember kListMembers[] = {
    {"_items", NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Double},
    {"_size", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
    {"_version", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
};

// ---- Writing --------------------------------------------------------------

struct PendingStore {
    // The id that the list's _items reference already uses; the array record must carry the same
    // one.
    std::int32_t id;
    // Not owned: the list has to stay alive and unchanged until WriteStores has run.
    const List<double>* list;
};

// A List record (the first of a stream in full, later ones as ClassWithId)
// and its values; its store is queued to follow at the top level.
void WriteList(NrbfWriter& w, NrbfObjectIds& ids, const List<double>& list, std::int32_t id,
               std::int32_t& listMetadataId, std::vector<PendingStore>& stores) {
    // Zero means that no List header has been written in this stream. The first list's id is then
    // kept, and later lists name it in place of repeating the type name and members.
    if (listMetadataId == 0) {
        w.systemClassWithMembersAndTypes(id, kListType, kListMembers);
        listMetadataId = id;
    } else {
        w.classWithId(id, listMetadataId);
    }
    // Lists without capacity share one identity. If both lists of a player record are empty, the
    // first queues a store and the second finds the same id, not new, so one zero-length array
    // serves both.
    const void* identity = list.Capacity() == 0 ? static_cast<const void*>(&kSharedEmptyStore)
                                                : static_cast<const void*>(list.Store().data());
    const NrbfObjectIds::Lookup store = ids.object(identity);
    w.memberReference(store.id);
    if (store.isNew)
        stores.push_back({store.id, &list});
    w.int32(list.Count());
    w.int32(list.Version());
}

// Runs once, after the last WriteList, since a store queued later would leave its list with a
// reference to nothing.
void WriteStores(NrbfWriter& w, const std::vector<PendingStore>& stores) {
    for (const PendingStore& s : stores)
        w.arraySinglePrimitive(s.id, s.list->Store());
}

template <class V>
std::string EncodeMap(const Dictionary<double, V>& map) {
    using Types = MapTypes<V>;
    NrbfWriter w(1400 + 24 * static_cast<std::size_t>(map.Count()));
    NrbfObjectIds ids;
    // The root gets its id first because the stream header names it before the object appears.
    const std::int32_t rootId = ids.object(&map).id;
    w.header(rootId);
    // A map that never held an entry has no bucket array, and then no pairs member.
    const bool hasBuckets = map.HashSize() != 0;
    // The values written below follow this order: version, comparer reference, bucket count, pairs
    // reference.
    const NrbfMember members[] = {
        {"Version", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"Comparer", NrbfBinaryType::SystemClass, {}, kComparerType},
        {"HashSize", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"KeyValuePairs", NrbfBinaryType::SystemClass, {}, Types::kPairArray},
    };
    // KeyValuePairs has to stay last, because a map without buckets drops it by passing only the
    // first three members.
    w.systemClassWithMembersAndTypes(rootId, Types::kMap, std::span(members, hasBuckets ? 4 : 3));
    w.int32(map.Version());
    const std::int32_t comparerId = ids.object(&kDefaultComparer).id;
    w.memberReference(comparerId);
    w.int32(map.HashSize());
    // The pairs array has no object of its own in memory, so the address of this local stands in
    // as its identity. It lives to the end of the function, so no other object can take that
    // address meanwhile.
    const char pairsIdentity = 0;
    std::int32_t pairsId = 0;
    if (hasBuckets) {
        pairsId = ids.object(&pairsIdentity).id;
        w.memberReference(pairsId);
    }
    // The comparer has no members, so its header is the whole record.
    w.systemClassWithMembersAndTypes(comparerId, kComparerType, {});
    if (hasBuckets) {
        // The length comes from Count() and must equal the number of pairs the loop writes. A map
        // that has buckets but no entries left gets an array of length 0, which DecodeMap accepts.
        w.binaryArraySingle(pairsId, map.Count(),
                            {"", NrbfBinaryType::SystemClass, {}, Types::kPair});
        const NrbfMember pairMembers[] = {
            {"key", NrbfBinaryType::Primitive, NrbfPrimitiveType::Double},
            {"value", NrbfBinaryType::Primitive, Types::kValue},
        };
        // As with lists, the first pair carries the full class header and the rest refer to it:
        // three entries give one full record and two short ones.
        std::int32_t firstPairId = 0;
        for (const auto& kv : map) {
            const std::int32_t id = ids.valueType();
            if (firstPairId == 0) {
                w.systemClassWithMembersAndTypes(id, Types::kPair, pairMembers);
                firstPairId = id;
            } else {
                w.classWithId(id, firstPairId);
            }
            // Key before value, as in pairMembers.
            w.float64(kv.key);
            Types::Write(w, kv.value);
        }
    }
    w.messageEnd();
    // Takes the bytes out of the writer, which must not be used after this.
    return std::move(w).bytes();
}

// ---- Reading --------------------------------------------------------------

engine::Error Bad(const NrbfGraph& g, const NrbfObject& o, const std::string& what) {
    return engine::makeError("NRBF " + g.describe(o) + ": " + what);
}

// Words for the "is ..., expected ..." part of an error. It copes with any value, including a
// reference whose id matches no object, since it runs on input already known to be wrong.
std::string DescribeValue(const NrbfGraph& g, const NrbfValue& v) {
    switch (v.kind) {
        case NrbfValue::Kind::Null:
            return "null";
        case NrbfValue::Kind::Primitive: {
            const std::string name(engine::nrbfPrimitiveTypeName(v.type));
            // Picks the article by the first letter: "an Int32" but "a Double".
            return (name.find_first_of("AEIOU") == 0 ? "an " : "a ") + name;
        }
        case NrbfValue::Kind::Reference: {
            const NrbfObject* o = g.find(v.ref);
            return o == nullptr ? "a dangling reference" : "a reference to " + g.describe(*o);
        }
    }
    return "a value";
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr shortens the range when s is shorter than the prefix, so the comparison then just
    // fails.
    return s.substr(0, prefix.size()) == prefix;
}

// The generic type name with any library for its arguments: files written
// on other runtimes name another core library.
bool IsListOfDouble(std::string_view name) {
    return StartsWith(name, "System.Collections.Generic.List`1[[System.Double,");
}

template <class V>
bool IsMapOf(std::string_view name) {
    // The key type is matched at the start and the value type right after "],[", where the second
    // argument begins. For V = int, "],[System.Int32," must occur, so a map to Double is refused.
    return StartsWith(name, "System.Collections.Generic.Dictionary`2[[System.Double,") &&
           name.find(std::string("],[") + std::string(MapTypes<V>::kValueTypeName) + ",") !=
               std::string_view::npos;
}

const NrbfObject* RootOf(const NrbfGraph& g) {
    return g.root();
}

// Members are found by name, so their order in the file does not matter. _items and _size are
// required, and an error is returned before a List is built.
engine::Result<List<double>> DecodeList(const NrbfGraph& g, const NrbfObject& o) {
    if (o.kind != NrbfObjectKind::Class || !IsListOfDouble(g.classOf(o).name)) {
        const std::string what =
            o.kind == NrbfObjectKind::Class ? std::string(g.classOf(o).name) : "not a class";
        return Bad(g, o, "is " + what + ", expected a List of Double");
    }
    const NrbfValue* items = g.member(o, "_items");
    const NrbfValue* size = g.member(o, "_size");
    const NrbfValue* version = g.member(o, "_version");
    if (size == nullptr || !size->is(NrbfPrimitiveType::Int32)) {
        return Bad(g, o,
                   size == nullptr ? "no _size member"
                                   : "_size is " + DescribeValue(g, *size) + ", expected Int32");
    }
    // A missing, null or unresolved _items ends up as a null store here, and the check below
    // refuses it along with arrays of another kind.
    const NrbfObject* store = items == nullptr ? nullptr : g.deref(*items);
    if (store == nullptr || store->kind != NrbfObjectKind::PrimitiveArray ||
        store->elementType != NrbfPrimitiveType::Double) {
        return Bad(g, o,
                   items == nullptr
                       ? "no _items member"
                       : "_items is " + DescribeValue(g, *items) + ", expected an array of Double");
    }
    const std::int32_t count = size->asInt32();
    // The negative test comes first so that the cast to unsigned keeps the value. With an array of
    // length 4, a _size of 0 to 4 passes, while 5 or -1 is refused.
    if (count < 0 || static_cast<std::uint32_t>(count) > store->count) {
        return Bad(g, o,
                   "_size " + std::to_string(count) + " out of range for _items of length " +
                       std::to_string(store->count));
    }
    // A file without _version reads as zero modifications, but a _version of the wrong type is an
    // error.
    std::int32_t modifications = 0;
    if (version != nullptr) {
        if (!version->is(NrbfPrimitiveType::Int32)) {
            return Bad(g, o, "_version is " + DescribeValue(g, *version) + ", expected Int32");
        }
        modifications = version->asInt32();
    }
    return List<double>::FromStore(g.doubles(*store), count, modifications);
}

// Checks the map's own members first, then gathers the pairs, and builds the map last, so a bad
// pair leaves nothing half-filled. Unlike a list's _version, Version is required here.
template <class V>
engine::Result<Dictionary<double, V>> DecodeMap(const NrbfGraph& g, const NrbfObject& o) {
    using Types = MapTypes<V>;
    if (o.kind != NrbfObjectKind::Class || !IsMapOf<V>(g.classOf(o).name)) {
        const std::string what =
            o.kind == NrbfObjectKind::Class ? std::string(g.classOf(o).name) : "not a class";
        return Bad(g, o,
                   "is " + what + ", expected a Dictionary of Double to " +
                       std::string(Types::kValueTypeName));
    }
    const NrbfValue* version = g.member(o, "Version");
    const NrbfValue* hashSize = g.member(o, "HashSize");
    const NrbfValue* pairs = g.member(o, "KeyValuePairs");
    for (const auto& [name, v] : {std::pair{"Version", version}, std::pair{"HashSize", hashSize}}) {
        if (v == nullptr)
            return Bad(g, o, std::string("no ") + name + " member");
        if (!v->is(NrbfPrimitiveType::Int32)) {
            return Bad(g, o,
                       std::string(name) + " is " + DescribeValue(g, *v) + ", expected Int32");
        }
    }
    // The comparer carries no state; a null one means the default comparer.
    if (g.member(o, "Comparer") == nullptr)
        return Bad(g, o, "no Comparer member");
    const std::int32_t buckets = hashSize->asInt32();
    if (buckets < 0)
        return Bad(g, o, "HashSize " + std::to_string(buckets) + " is negative");
    std::vector<std::pair<double, V>> entries;
    // A missing member and a null one count alike, as no pairs. That is right only for a map with
    // HashSize 0; with buckets it is an error.
    const bool pairsPresent = pairs != nullptr && !pairs->isNull();
    if (buckets > 0 && !pairsPresent)
        return Bad(g, o, "HashSize " + std::to_string(buckets) + " but no KeyValuePairs");
    if (pairsPresent) {
        const NrbfObject* array = g.deref(*pairs);
        // The array has to resolve to the kind that holds general values; an array of plain
        // primitives is refused.
        if (array == nullptr || array->kind != NrbfObjectKind::ValueArray) {
            return Bad(g, o,
                       "KeyValuePairs is " + DescribeValue(g, *pairs) + ", expected an array");
        }
        entries.reserve(array->count);
        // Each element is a reference to a pair record. A null element is refused as well, so no
        // entry is skipped silently.
        for (const NrbfValue& element : g.values(*array)) {
            const NrbfObject* pair = g.deref(element);
            if (pair == nullptr || pair->kind != NrbfObjectKind::Class) {
                return Bad(
                    g, *array,
                    "an element is " + DescribeValue(g, element) + ", expected a key/value pair");
            }
            const NrbfValue* key = g.member(*pair, "key");
            const NrbfValue* value = g.member(*pair, "value");
            if (key == nullptr || !key->is(NrbfPrimitiveType::Double)) {
                return Bad(g, *pair,
                           key == nullptr
                               ? "no key member"
                               : "key is " + DescribeValue(g, *key) + ", expected Double");
            }
            // The type must match exactly: an Int32 value in a map to Double is an error and is
            // not widened.
            if (value == nullptr || !value->is(Types::kValue)) {
                return Bad(g, *pair,
                           value == nullptr
                               ? "no value member"
                               : "value is " + DescribeValue(g, *value) + ", expected " +
                                     std::string(engine::nrbfPrimitiveTypeName(Types::kValue)));
            }
            entries.emplace_back(key->asDouble(), Types::Read(*value));
        }
    }
    // FromSaved gives no map when a key repeats. Entries 2 to 5 and 2 to 7 therefore fail the
    // whole file, and neither value is picked over the other.
    auto map = Dictionary<double, V>::FromSaved(version->asInt32(), buckets, entries);
    if (!map)
        return Bad(g, o, "a key occurs twice in KeyValuePairs");
    return std::move(*map);
}

// Shared by the public Decode functions. `known` holds class layouts the reader may recognise, and
// only the player record supplies some.
template <class T, class Decoder>
engine::Result<T> DecodeRoot(std::string_view bytes, Decoder decode,
                             std::span<const engine::NrbfClassLayout> known = {}) {
    auto graph = engine::NrbfReader::read(bytes, known);
    if (!graph)
        return graph.error();
    // The graph is local and goes away on return, so what a decoder gives back must own its data.
    const NrbfGraph& g = graph.value();
    return decode(g, *RootOf(g));
}

// ---- PlayerData fields ----------------------------------------------------

using Kind = PlayerDataFieldKind;
using Field = PlayerDataField;
constexpr const auto& kFields = kPlayerDataFields;
// Also serves as FieldIndex's answer for a name that is not in the table.
constexpr std::size_t kFieldCount = std::size(kPlayerDataFields);

// String and List have no primitive type and fall to Null. Callers deal with those two kinds
// before they ask.
constexpr NrbfPrimitiveType PrimitiveOf(Kind k) {
    switch (k) {
        case Kind::Int32:
            return NrbfPrimitiveType::Int32;
        case Kind::Int64:
            return NrbfPrimitiveType::Int64;
        case Kind::Boolean:
            return NrbfPrimitiveType::Boolean;
        case Kind::Double:
            return NrbfPrimitiveType::Double;
        case Kind::Single:
            return NrbfPrimitiveType::Single;
        default:
            return NrbfPrimitiveType::Null;
    }
}

// Builds the class header from the same table that Encode walks for the values, so names and
// values cannot get out of step.
constexpr std::array<NrbfMember, kFieldCount> MakePlayerDataMembers() {
    std::array<NrbfMember, kFieldCount> members{};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const Field& f = kFields[i];
        members[i].name = f.name;
        if (f.kind == Kind::String) {
            members[i].type = NrbfBinaryType::String;
        } else if (f.kind == Kind::List) {
            // Besides its type, a list member needs the name of its class; strings and primitives
            // do not.
            members[i].type = NrbfBinaryType::SystemClass;
            members[i].className = kListType;
        } else {
            members[i].type = NrbfBinaryType::Primitive;
            members[i].primitive = PrimitiveOf(f.kind);
        }
    }
    return members;
}
constexpr std::array<NrbfMember, kFieldCount> kPlayerDataMembers = MakePlayerDataMembers();

// Tries the member's own position first and searches only when that fails. If a file lacks adid,
// Password arrives at position 4, where the table has UserName, and the search finds it at 5.
std::size_t FieldIndex(std::string_view name, std::size_t position) {
    if (position < kFieldCount && kFields[position].name == name)
        return position;  // the usual order
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].name == name)
            return i;
    }
    return kFieldCount;
}

bool SameLibraryName(std::string_view library, std::string_view simpleName) {
    const std::string_view simple = library.substr(0, library.find(','));
    // Equal lengths are needed before the loop, which uses one index for both names.
    if (simple.size() != simpleName.size())
        return false;
    for (std::size_t i = 0; i < simple.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(simple[i]) != lower(simpleName[i]))
            return false;
    }
    return true;
}

// Starts from a fresh record and overwrites what the file has. One member of the wrong type fails
// the whole record, so the caller does not get a mix of saved and default values.
engine::Result<PlayerData> DecodePlayerData(const NrbfGraph& g, const NrbfObject& o) {
    if (o.kind != NrbfObjectKind::Class || g.classOf(o).name != kPlayerDataClass ||
        !SameLibraryName(g.classOf(o).library, "Glintora")) {
        const std::string what =
            o.kind == NrbfObjectKind::Class ? std::string(g.classOf(o).name) : "not a class";
        return Bad(g, o, "is " + what + ", expected PlayerData");
    }
    // Members the file lacks keep their fresh values; members we do not know
    // are ignored (a record written by a later version).
    PlayerData p;
    const engine::NrbfClassInfo& c = g.classOf(o);
    // In the same order as the class's member names: values[i] belongs to memberName(c, i),
    // whatever field that turns out to be.
    const std::span<const NrbfValue> values = g.values(o);
    for (std::size_t i = 0; i < c.memberCount; ++i) {
        const std::size_t index = FieldIndex(g.memberName(c, i), i);
        if (index == kFieldCount)
            continue;
        const Field& f = kFields[index];
        const NrbfValue& v = values[i];
        const auto wrongType = [&](std::string_view expected) {
            return Bad(g, o,
                       "member " + std::string(f.name) + " is " + DescribeValue(g, v) +
                           ", expected " + std::string(expected));
        };
        if (f.kind == Kind::String) {
            // .NET strings can be null and std::string cannot, so null becomes an empty string.
            if (v.isNull()) {
                p.*f.s = {};
                continue;
            }
            const NrbfObject* s = g.deref(v);
            if (s == nullptr || s->kind != NrbfObjectKind::String)
                return wrongType("a string");
            // Copied, because the text belongs to the graph.
            p.*f.s = std::string(s->text);
        } else if (f.kind == Kind::List) {
            if (v.isNull()) {
                p.*f.l = {};
                continue;
            }
            const NrbfObject* list = g.deref(v);
            // Only an unresolved reference is caught here; DecodeList checks what the object is
            // and reports its own error.
            if (list == nullptr)
                return wrongType("a List of Double");
            auto decoded = DecodeList(g, *list);
            if (!decoded)
                return decoded.error();
            p.*f.l = std::move(decoded).value();
        } else {
            // No conversion between number types: an Int64 in the file does not fit an Int32
            // field, even when the number is small.
            if (!v.is(PrimitiveOf(f.kind)))
                return wrongType(engine::nrbfPrimitiveTypeName(PrimitiveOf(f.kind)));
            switch (f.kind) {
                case Kind::Int32:
                    p.*f.i32 = v.asInt32();
                    break;
                case Kind::Int64:
                    p.*f.i64 = v.asInt64();
                    break;
                case Kind::Boolean:
                    p.*f.b = v.asBoolean();
                    break;
                case Kind::Double:
                    p.*f.d = v.asDouble();
                    break;
                case Kind::Single:
                    p.*f.f = v.asSingle();
                    break;
                // Not reached, since strings and lists were handled above.
                default:
                    break;
            }
        }
    }
    return p;
}

}  // namespace

// ---- PlayerData -------------------------------------------------------------

std::string SaveFormat<PlayerData>::Encode(const PlayerData& p) {
    NrbfWriter w(1600 + 8 * static_cast<std::size_t>(p.UnlockHightestSpecialLevels.Capacity() +
                                                     p.UnlockHightestStrengthenLevels.Capacity()));
    NrbfObjectIds ids;
    // The record takes the first id, ahead of its library, strings and lists.
    const std::int32_t rootId = ids.object(&p).id;
    w.header(rootId);
    const std::int32_t libraryId = ids.library(kPlayerDataLibrary).id;
    // The library record has to precede the class header, which refers to it by id.
    w.binaryLibrary(libraryId, kPlayerDataLibrary);
    w.classWithMembersAndTypes(rootId, kPlayerDataClass, kPlayerDataMembers, libraryId);
    // Room for the two List rows of the table. A third list field needs a larger array here, as
    // nothing below checks the bound.
    std::pair<std::int32_t, const List<double>*> lists[2];
    std::size_t listCount = 0;
    for (const Field& f : kFields) {
        switch (f.kind) {
            case Kind::Int32:
                w.int32(p.*f.i32);
                break;
            case Kind::Int64:
                w.int64(p.*f.i64);
                break;
            case Kind::Boolean:
                w.boolean(p.*f.b);
                break;
            case Kind::Double:
                w.float64(p.*f.d);
                break;
            case Kind::Single:
                w.single(p.*f.f);
                break;
            case Kind::String: {
                // A string that already has an id is written as a reference to it; a new one is
                // written out in place.
                const NrbfObjectIds::Lookup s = ids.string(p.*f.s);
                if (s.isNew) {
                    w.binaryObjectString(s.id, p.*f.s);
                } else {
                    w.memberReference(s.id);
                }
                break;
            }
            case Kind::List: {
                // Only a reference goes among the field values. The list's own record waits until
                // the last field is written, because a class's values must follow each other in
                // member order.
                const NrbfObjectIds::Lookup l = ids.object(&(p.*f.l));
                w.memberReference(l.id);
                if (l.isNew)
                    lists[listCount++] = {l.id, &(p.*f.l)};
                break;
            }
        }
    }
    // Both lists share this variable, so the second can reuse the first one's header. The stream
    // then ends with the list records, their stores and the end mark.
    std::int32_t listMetadataId = 0;
    std::vector<PendingStore> stores;
    stores.reserve(2);
    for (std::size_t i = 0; i < listCount; ++i)
        WriteList(w, ids, *lists[i].second, lists[i].first, listMetadataId, stores);
    WriteStores(w, stores);
    w.messageEnd();
    return std::move(w).bytes();
}

engine::Result<PlayerData> SaveFormat<PlayerData>::Decode(std::string_view bytes) {
    // The class headers of a player record as we (and BinaryFormatter) write
    // them: recognised whole instead of parsed member by member.
    static const std::vector<engine::NrbfClassLayout> layouts = [] {
        // Encodes a default record and takes the layouts from the result, so they follow the field
        // table without upkeep. This happens once, on the first decode. Should it fail, the list
        // is empty and no known layouts are passed to the reader.
        auto made = engine::NrbfClassLayout::fromStream(Encode(PlayerData{}));
        return made ? std::move(made).value() : std::vector<engine::NrbfClassLayout>{};
    }();
    return DecodeRoot<PlayerData>(bytes, DecodePlayerData, layouts);
}

// ---- List of double ---------------------------------------------------------

std::string SaveFormat<List<double>>::Encode(const List<double>& list) {
    // A bare list makes a short stream: header, the List record as root, its store, end mark.
    NrbfWriter w(220 + 8 * static_cast<std::size_t>(list.Capacity()));
    NrbfObjectIds ids;
    const std::int32_t rootId = ids.object(&list).id;
    w.header(rootId);
    std::int32_t listMetadataId = 0;
    std::vector<PendingStore> stores;
    // The root id goes in directly, and the zero metadata id makes this list write its full
    // header.
    WriteList(w, ids, list, rootId, listMetadataId, stores);
    WriteStores(w, stores);
    w.messageEnd();
    return std::move(w).bytes();
}

engine::Result<List<double>> SaveFormat<List<double>>::Decode(std::string_view bytes) {
    // No known layouts are passed, so the reader has to parse the class header itself.
    return DecodeRoot<List<double>>(bytes, DecodeList);
}

// ---- Maps -------------------------------------------------------------------

std::string SaveFormat<Dictionary<double, double>>::Encode(const Dictionary<double, double>& map) {
    return EncodeMap(map);
}

engine::Result<Dictionary<double, double>> SaveFormat<Dictionary<double, double>>::Decode(
    std::string_view bytes) {
    // A file whose values are Int32 is refused by the type name, before a pair is looked at.
    return DecodeRoot<Dictionary<double, double>>(bytes, DecodeMap<double>);
}

std::string SaveFormat<Dictionary<double, int>>::Encode(const Dictionary<double, int>& map) {
    return EncodeMap(map);
}

engine::Result<Dictionary<double, int>> SaveFormat<Dictionary<double, int>>::Decode(
    std::string_view bytes) {
    // Likewise, a map to Double is an error here; its values are not rounded to int.
    return DecodeRoot<Dictionary<double, int>>(bytes, DecodeMap<int>);
}

}  // namespace glintora
