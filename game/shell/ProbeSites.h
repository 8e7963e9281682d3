#pragma once

// The two public web sites the reachability probes ask (one reachable
// worldwide, one reachable in mainland China) and their time-out: the
// settings file "Settings/probes" ({"worldwide", "mainland", "timeoutSeconds"}),
// read when a probe first runs. Tests point them at a local server.

#include <string>

#include "engine/core/Result.h"

namespace glintora {

struct ProbeSites {
    std::string worldwide;
    std::string mainland;
    double timeoutSeconds = 2;

    static constexpr const char* kSettings = "Settings/probes";

    // The settings file; a missing or malformed one is an error naming it.
    static engine::Result<ProbeSites> Load();
    // What the probes use: loaded once, then kept; Set replaces it (tests).
    static const ProbeSites& Current();
    static void Set(ProbeSites sites);
};

}  // namespace glintora
