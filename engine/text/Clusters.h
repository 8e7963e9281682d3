#pragma once

// Where the clusters of a text begin and end: a base code point with the
// marks, joiners, selectors and skin tones that belong to it, a flag's pair
// of regional indicators, or CR LF. A cluster is what the player sees as one
// character, so it is the unit a caret steps over and a backspace removes;
// the layout draws each one with one font. Needs no fonts.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine::clusters {

// How many code points, from `first`, the cluster starting at code point
// `first` of `codePoints` takes (at least one; `first` must be in range).
std::size_t extent(const std::vector<utf8::CodePoint>& codePoints, std::size_t first);

// The byte offset of the cluster boundary after `offset` (text.size() at
// the end). An offset inside a cluster moves to that cluster's end.
std::size_t next(std::string_view text, std::size_t offset);
// The byte offset of the cluster boundary before `offset` (0 at the start).
std::size_t previous(std::string_view text, std::size_t offset);
// `offset` moved back to the start of the cluster it falls in.
std::size_t floor(std::string_view text, std::size_t offset);

}  // namespace engine::clusters
