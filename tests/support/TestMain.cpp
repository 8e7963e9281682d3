// The entry point of every test executable. It gives the suites a quiet,
// display-free platform however they are started (ctest, a debugger, by
// hand): SDL's dummy video and audio drivers, the source tree's content and
// a data directory of the process's own (so that a scene whose controller
// starts the game never reads or writes the user's saves), unless the
// caller's environment already chose otherwise.

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("GLINTORA_SOURCE_DIR", GLINTORA_TEST_SOURCE_DIR, 0);
    testsupport::TempDir dataDir;
    ::setenv("GLINTORA_DATA_DIR", dataDir.str().c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
