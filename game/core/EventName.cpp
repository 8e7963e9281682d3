/*
 * Expands the event table a second time, into a constant array that All() exposes as a span.
 */
#include "game/core/EventName.h"

#include <array>

namespace glintora {

namespace {

#define GLINTORA_EVENT_NAME_ENTRY(name, text) EventName::Entry{#name, text},
constexpr std::array kEntries{GLINTORA_EVENT_NAMES(GLINTORA_EVENT_NAME_ENTRY)};
#undef GLINTORA_EVENT_NAME_ENTRY

}  // namespace

std::span<const EventName::Entry> EventName::All() {
    return kEntries;
}

}  // namespace glintora
