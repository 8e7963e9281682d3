/*
 * Reads a whole stream into a graph and turns its class records into layouts that own their text.
 * Names are kept as positions in the copied member block, so a layout stays valid after the graph
 * is gone and when it is moved.
 */
#include "engine/serialization/NrbfClassLayout.h"

#include "engine/serialization/NrbfReader.h"

namespace engine {

Result<std::vector<NrbfClassLayout>> NrbfClassLayout::fromStream(std::string_view bytes) {
    auto graph = NrbfReader::read(bytes);
    if (!graph)
        return graph.error();
    const NrbfGraph& g = graph.value();
    std::vector<NrbfClassLayout> layouts;
    for (const NrbfClassInfo& c : g.classes()) {
        NrbfClassLayout l;
        l.className_ = std::string(c.name);
        l.block_ = std::string(c.members);
        const char* base = c.members.data();
        // A view starting 12 bytes into the members with length 5 becomes {12, 5}, which fits
        // block_ too, as it holds the same bytes.
        const auto span = [&](std::string_view v) {
            return Span{static_cast<std::uint32_t>(v.data() - base),
                        static_cast<std::uint32_t>(v.size())};
        };
        for (std::uint32_t i = 0; i < c.memberCount; ++i) {
            l.names_.push_back(span(g.memberName(c, i)));
            NrbfMemberType t = g.memberType(c, i);
            // An empty name needn't point into the block, so no offset is computed from it.
            l.classNames_.push_back(t.className.empty() ? Span{} : span(t.className));
            t.className = {};
            l.types_.push_back(t);
        }
        layouts.push_back(std::move(l));
    }
    return layouts;
}

}  // namespace engine
