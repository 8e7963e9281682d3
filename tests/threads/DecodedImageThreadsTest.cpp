// An image decoded by whichever raster worker first needs it: several
// threads asking at once all get the one decoded surface, and a file that
// does not decode is an error every one of them sees.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/DecodedImage.h"
#include "engine/render/PngCodec.h"

namespace {

using engine::DecodedImage;

// Writes a small PNG, then has eight threads request it and an absent file together, comparing
// what each received after all have joined.
TEST(DecodedImageThreads, ThreadsAskingAtOnceShareOneDecode) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("glintora-decoded-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "tile.png").string();
    {
        engine::SurfacePtr s = engine::createArgbSurface(16, 8);
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        // The pitch is in bytes, so a quarter of it is the pixels per row, padding included; a
        // 64-byte pitch gives 16 * 8 = 128 writes.
        for (int i = 0; i < s->pitch / 4 * 8; ++i)
            px[i] = 0xFF00FF00u;
        ASSERT_TRUE(engine::PngCodec::save(s.get(), file).ok());
    }
    DecodedImage image(file), missing((dir / "absent.png").string());
    EXPECT_FALSE(image.ready());
    std::vector<SDL_Surface*> seen(8, nullptr), failed(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot and takes i by value, so the result vectors need no
    // lock; joining makes them readable here.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            seen[i] = image.pixels();
            failed[i] = missing.pixels();
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_NE(seen[0], nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], seen[0]) << "decoded once, the same surface for all";
        EXPECT_EQ(failed[i], nullptr);
    }
    EXPECT_TRUE(image.ready());
    EXPECT_EQ(seen[0]->w, 16);
    EXPECT_EQ(static_cast<const std::uint32_t*>(seen[0]->pixels)[0], 0xFF00FF00u);
    // Ready means the decode attempt has finished, so a failed image is ready too, with null
    // pixels and an error text.
    EXPECT_TRUE(missing.ready());
    EXPECT_NE(missing.error().find("absent.png"), std::string::npos) << missing.error();
    EXPECT_TRUE(missing.takeErrorToReport()) << "reported once";
    EXPECT_FALSE(missing.takeErrorToReport());
    EXPECT_FALSE(image.takeErrorToReport());
    std::filesystem::remove_all(dir);
}

}  // namespace
