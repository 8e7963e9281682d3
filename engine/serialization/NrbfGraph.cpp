/*
 * Answers questions about a finished graph. Ids resolve by binary search, members by walking the
 * class's names in step with the object's values.
 */
#include "engine/serialization/NrbfGraph.h"

#include <algorithm>

namespace engine {

const NrbfObject* NrbfGraph::find(std::int32_t id) const {
    // Needs index_ sorted by id, as NrbfGraphBuilder::run leaves it.
    auto it = std::lower_bound(index_.begin(), index_.end(), id,
                               [](const std::pair<std::int32_t, std::uint32_t>& e, std::int32_t v) {
                                   return e.first < v;
                               });
    if (it == index_.end() || it->first != id)
        return nullptr;
    return &objects_[it->second];
}

const NrbfValue* NrbfGraph::member(const NrbfObject& o, std::string_view name) const {
    if (o.kind != NrbfObjectKind::Class)
        return nullptr;
    const NrbfClassInfo& c = classes_[o.classIndex];
    // Name and value share the offset i: with firstMember 5 and first 20, the third name is
    // memberNames_[7] and its value values_[22].
    for (std::uint32_t i = 0; i < c.memberCount; ++i) {
        if (memberNames_[c.firstMember + i] == name)
            return &values_[o.first + i];
    }
    return nullptr;
}

std::vector<double> NrbfGraph::doubles(const NrbfObject& array) const {
    std::vector<double> out;
    // A wrong kind or element type gives an empty result, the same as an array of length 0.
    if (array.kind != NrbfObjectKind::PrimitiveArray ||
        array.elementType != NrbfPrimitiveType::Double)
        return out;
    out.resize(array.count);
    if (array.count != 0)
        std::memcpy(out.data(), array.text.data(), array.count * sizeof(double));
    return out;
}

std::string NrbfGraph::describe(const NrbfObject& o) const {
    return std::string(nrbfRecordTypeName(o.record)) + " id " + std::to_string(o.id) +
           " at offset " + std::to_string(o.offset);
}

}  // namespace engine
