// Damaged save files: thousands of seeded mutations of real encodings (byte
// flips, overwritten lengths and ids, cuts, splices) go through the decoders.
// Each must end in a value or an error, never a crash, a hang or a huge
// allocation (the sanitizer build runs this too).

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/core/SaveFormat.h"

namespace {

using glintora::Dictionary;
using glintora::List;
using glintora::PlayerData;
using glintora::SaveFormat;

std::vector<std::string> Seeds() {
    PlayerData p;
    p.adid = "ad-\xE7\x8E\xA9";
    p.UserName = p.adid;
    p.NickName = "nick";
    for (int i = 0; i < 5; ++i)
        p.UnlockHightestSpecialLevels.Add(i);
    Dictionary<double, int> stars{{1, 3}, {2, 2}, {3, 1}};
    Dictionary<double, double> levels{{1, 10}, {2, 20}};
    return {SaveFormat<PlayerData>::Encode(p), SaveFormat<PlayerData>::Encode(PlayerData{}),
            SaveFormat<Dictionary<double, int>>::Encode(stars),
            SaveFormat<Dictionary<double, double>>::Encode(levels),
            SaveFormat<List<double>>::Encode(List<double>{1, 2, 3})};
}

std::string Mutate(std::string bytes, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 5);
    const auto at = [&] {
        return std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
    };
    const int rounds = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int r = 0; r < rounds && !bytes.empty(); ++r) {
        switch (kind(rng)) {
            case 0:
                bytes[at()] ^=
                    static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(rng));
                break;
            case 1:
                bytes[at()] = static_cast<char>(rng());
                break;
            case 2: {  // a 32-bit field set to an extreme
                const std::size_t i = at();
                if (i + 4 <= bytes.size()) {
                    const std::int32_t extremes[] = {0, -1, 1, 0x7FFFFFFF, INT32_MIN, 3, 255};
                    const std::int32_t v = extremes[rng() % std::size(extremes)];
                    std::memcpy(bytes.data() + i, &v, 4);
                }
                break;
            }
            case 3:
                bytes.resize(at());
                break;
            case 4:
                bytes.insert(at(), bytes.substr(at(), 16));
                break;
            default:
                bytes.erase(at(), 1 + rng() % 8);
                break;
        }
    }
    return bytes;
}

TEST(SaveFormatMutation, DamagedFilesDecodeOrFailCleanly) {
    std::mt19937 rng(20261223);
    const std::vector<std::string> seeds = Seeds();
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string bytes = Mutate(seeds[i % seeds.size()], rng);
        auto p = SaveFormat<PlayerData>::Decode(bytes);
        auto l = SaveFormat<List<double>>::Decode(bytes);
        auto m = SaveFormat<Dictionary<double, int>>::Decode(bytes);
        auto d = SaveFormat<Dictionary<double, double>>::Decode(bytes);
        for (const bool ok : {p.ok(), l.ok(), m.ok(), d.ok()})
            accepted += ok ? 1 : 0;
        if (p.ok()) {
            // Whatever was accepted can be saved and read back.
            // (Compared as bytes: a mutated double may be a NaN.)
            const std::string saved = SaveFormat<PlayerData>::Encode(p.value());
            auto again = SaveFormat<PlayerData>::Decode(saved);
            ASSERT_TRUE(again.ok()) << again.error().message;
            EXPECT_TRUE(SaveFormat<PlayerData>::Encode(again.value()) == saved);
        } else {
            EXPECT_NE(p.error().message.find("NRBF"), std::string::npos) << p.error().message;
        }
    }
    EXPECT_GT(accepted, 0);  // the mutations are not all fatal: the tolerant paths ran too
}

}  // namespace
