/*
 * Checks PngCodec in both directions against bytes and pixels worked out here. For decoding, a
 * RawPng passes through scanlines, zlibCompress and chunk inside buildPng, and the decoded ARGB
 * words are compared with expected ones. For encoding, expectWellFormed walks the output chunk by
 * chunk before the codec reads it back. The failure tests cut, edit or rebuild a file known to
 * decode, or use paths that cannot work, and look at how the error message starts.
 */
#include "engine/render/PngCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

using engine::PngCodec;
using engine::SurfacePtr;

// The surface must have 32-bit pixels and contain (x, y); neither is checked. Pitch counts bytes
// and may exceed 4 x width, so the row is found on a char pointer before x steps in whole words.
std::uint32_t pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) +
                                                  y * s->pitch)[x];
}

void put32(std::string& out, std::uint32_t v) {
    // Most significant byte first, as PNG stores its integers: 0x01020304 is appended as 01 02 03
    // 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::uint32_t get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    // Without the unsigned cast a byte such as 0xFF could sign-extend and set all higher bits of
    // v. The caller makes sure that four bytes exist from the given offset.
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return v;
}

std::uint32_t crcOf(const std::string& bytes, std::size_t at, std::size_t size) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(size)));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length. An empty IEND is thus 4 + 4 + 4 = 12 bytes.
    const std::size_t start = out.size();
    out += type;
    out += data;
    put32(out, crcOf(out, start, out.size() - start));
}

// A PNG assembled here from raw samples, independent of the codec under test.
struct RawPng {
    int width = 0, height = 0;
    int colorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<int> samples;  // row-major, channels per pixel by colour type
    std::string palette;       // PLTE bytes
    // For grey and RGB, one 16-bit value per channel, high byte first, names the transparent
    // colour; for a palette, each byte is the alpha of the entry at that index.
    std::string transparency;  // tRNS bytes
};

int channels(int colorType) {
    switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// Filter-0 scanlines for the pixels (x, y) with x = x0 + k dx, y = y0 + j dy.
std::string scanlines(const RawPng& p, int x0, int y0, int dx, int dy) {
    const int ch = channels(p.colorType);
    std::string out;
    for (int y = y0; y < p.height; y += dy) {
        // A pass that starts right of a narrow image must add nothing, as stray filter bytes would
        // shift the passes after it. Width 3 skips the pass starting at x = 4.
        if (x0 >= p.width)
            break;
        out.push_back(0);
        int bits = 0, acc = 0;
        for (int x = x0; x < p.width; x += dx)
            for (int c = 0; c < ch; ++c) {
                const int v = p.samples[(y * p.width + x) * ch + c];
                if (p.bitDepth == 16) {
                    out.push_back(static_cast<char>(v >> 8));
                    out.push_back(static_cast<char>(v & 0xFF));
                } else if (p.bitDepth == 8) {
                    out.push_back(static_cast<char>(v));
                } else {
                    // Samples narrower than a byte fill it from the high bits down: 2-bit 3, 2, 1,
                    // 0 become 0xE4. Depths 1, 2 and 4 divide 8, so the count hits 8 exactly.
                    acc = (acc << p.bitDepth) | v;
                    bits += p.bitDepth;
                    if (bits == 8) {
                        out.push_back(static_cast<char>(acc));
                        bits = acc = 0;
                    }
                }
            }
        // Moves a part-filled last byte up to the high bits: 1-bit 1, 0, 1 leaves acc = 5 with 3
        // bits, written as 5 << 5 = 0xA0.
        if (bits > 0)
            out.push_back(static_cast<char>(acc << (8 - bits)));
    }
    return out;
}

std::string zlibCompress(const std::string& raw) {
    // Starts as the worst-case capacity; compress overwrites it with the length used, to which the
    // buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// Accepts any width and height, even 0 or 0x7FFFFFFF, which the damage test relies on. The result
// is 13 bytes: 4 + 4 + 5.
std::string ihdr(std::uint32_t w, std::uint32_t h, int bitDepth, int colorType, bool interlaced) {
    std::string d;
    put32(d, w);
    put32(d, h);
    d.push_back(static_cast<char>(bitDepth));
    d.push_back(static_cast<char>(colorType));
    d.push_back(0);
    d.push_back(0);
    d.push_back(interlaced ? 1 : 0);
    return d;
}

std::string buildPng(const RawPng& p) {
    std::string raw;
    if (p.interlaced) {
        // Start x, start y, step x and step y of the seven Adam7 passes, whose rows are joined in
        // this order. In a 9 x 9 image the first pass takes x and y of 0 and 8, four pixels.
        static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses)
            raw += scanlines(p, pass[0], pass[1], pass[2], pass[3]);
    } else {
        raw = scanlines(p, 0, 0, 1, 1);
    }
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr(p.width, p.height, p.bitDepth, p.colorType, p.interlaced));
    if (!p.palette.empty())
        chunk(out, "PLTE", p.palette);
    if (!p.transparency.empty())
        chunk(out, "tRNS", p.transparency);
    chunk(out, "IDAT", zlibCompress(raw));
    chunk(out, "IEND", "");
    return out;
}

// Zero bytes survive here, whereas a string built from a plain literal would end at the first one:
// bytes({0, 7}) is two bytes long.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// Every chunk's length fits, every CRC matches, IHDR first and IEND last:
// what any reader checks before it looks at pixels.
void expectWellFormed(const std::string& png) {
    // Signature, IHDR with 13 data bytes, and an empty IEND: 8 + (12 + 13) + 12 = 45. A failed
    // ASSERT leaves this helper, not the calling test.
    ASSERT_GE(png.size(), 8u + 25u + 12u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    std::size_t at = 8;
    std::vector<std::string> types;
    // Fewer than 12 bytes cannot hold a chunk; such a rest ends the loop and fails the size
    // comparison after it.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = get32(png, at);
        // Must come before the CRC check, which would otherwise read past the end of the string.
        ASSERT_LE(at + 12 + length, png.size()) << "chunk overruns the file";
        types.push_back(png.substr(at + 4, 4));
        EXPECT_EQ(get32(png, at + 8 + length), crcOf(png, at + 4, length + 4))
            << "CRC of " << types.back();
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
}

TEST(PngCodec, SavedImageLoadsBackWithTheSamePixelsAndIsWellFormed) {
    // Straight alpha must survive untouched, colour under zero alpha too.
    const std::uint32_t kPixels[3][5] = {
        {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u, 0x00FFFFFFu},
        {0x80FF0000u, 0x01020304u, 0x7F808182u, 0xFE123456u, 0xFFFFFFFFu},
        {0x40C0FFEEu, 0x00ABCDEFu, 0xC0010203u, 0xFF000000u, 0x10FFFFFFu}};
    SurfacePtr s = engine::createArgbSurface(5, 3);
    ASSERT_TRUE(s);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch)[x] =
                kPixels[y][x];
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "shot.png").string();
    auto saved = PngCodec::save(s.get(), file);
    ASSERT_TRUE(saved.ok()) << saved.error().message;

    std::ifstream in(file, std::ios::binary);
    // Read as raw bytes and checked without the decoder, since a mistake shared by save and load
    // would cancel out in the round trip.
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    expectWellFormed(written);

    auto loaded = PngCodec::load(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    SDL_Surface* back = loaded.value().get();
    EXPECT_EQ(back->format->format, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(back->w, 5);
    ASSERT_EQ(back->h, 3);
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(back, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(back, x, y), kPixels[y][x]) << "at " << x << "," << y;
}

TEST(PngCodec, SurfacesOfOtherFormatsAreConvertedBeforeWriting) {
    // 3-byte pixels and a row pitch that is not 4 x width.
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24));
    ASSERT_TRUE(rgb);
    auto* p = static_cast<std::uint8_t*>(rgb->pixels);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* px = p + y * rgb->pitch + x * 3;
            // Each pixel differs, so swapped channels or misplaced rows show. Pixel (2, 1) holds
            // 21, 200, 253 and must return as 0xFF15C8FD, opaque because the source has no alpha.
            px[0] = static_cast<std::uint8_t>(10 * x + y);  // red
            px[1] = 200;
            px[2] = static_cast<std::uint8_t>(255 - x);
        }
    auto png = PngCodec::encode(rgb.get());
    ASSERT_TRUE(png.ok()) << png.error().message;
    expectWellFormed(png.value());
    auto back = PngCodec::decode(png.value(), "converted");
    ASSERT_TRUE(back.ok()) << back.error().message;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixel(back.value().get(), x, y),
                      0xFF000000u | (static_cast<std::uint32_t>(10 * x + y) << 16) | (200u << 8) |
                          static_cast<std::uint32_t>(255 - x));
}

struct KindCase {
    const char* name;
    RawPng png;
    std::vector<std::uint32_t> expected;  // ARGB, row-major
};

std::vector<KindCase> kindCases() {
    std::vector<KindCase> cases;
    cases.push_back(
        {"grey 8-bit", {2, 1, 0, 8, false, {0, 200}, "", ""}, {0xFF000000u, 0xFFC8C8C8u}});
    cases.push_back({"grey 1-bit, packed bits",
                     {3, 1, 0, 1, false, {1, 0, 1}, "", ""},
                     {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}});
    // Level 7 matches the tRNS value and gets alpha 0 yet keeps its colour; 9 stays opaque.
    cases.push_back({"grey with a transparent level",
                     {2, 1, 0, 8, false, {7, 9}, "", bytes({0, 7})},
                     {0x00070707u, 0xFF090909u}});
    cases.push_back({"grey + alpha",
                     {2, 1, 4, 8, false, {50, 128, 250, 0}, "", ""},
                     {0x80323232u, 0x00FAFAFAu}});
    cases.push_back({"RGB with a transparent colour",
                     {2, 1, 2, 8, false, {1, 2, 3, 4, 5, 6}, "", bytes({0, 1, 0, 2, 0, 3})},
                     {0x00010203u, 0xFF040506u}});
    // tRNS has two alphas for three entries. Index 2 lies past them and stays opaque, index 0 gets
    // alpha 0 and index 1 gets 128, or 0x80.
    cases.push_back(
        {"palette 8-bit with partial tRNS",
         {3, 1, 3, 8, false, {2, 0, 1}, bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}), bytes({0, 128})},
         {0xFF0000FFu, 0x00FF0000u, 0x8000FF00u}});
    cases.push_back({"palette 2-bit",
                     {4,
                      1,
                      3,
                      2,
                      false,
                      {3, 2, 1, 0},
                      bytes({0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30}),
                      ""},
                     {0xFF1E1E1Eu, 0xFF141414u, 0xFF0A0A0Au, 0xFF000000u}});
    // 16-bit samples take the nearest 8-bit value, with no gamma change.
    cases.push_back(
        {"RGB 16-bit", {1, 1, 2, 16, false, {0x8080, 0xFFFF, 0x1212}, "", ""}, {0xFF80FF12u}});
    // An 8-bit value v widens to v x 257, so 0x8080 gives exactly 0x80 and 0x4040 gives 0x40.
    cases.push_back(
        {"RGBA 16-bit",
         {2, 1, 6, 16, false, {0xFFFF, 0, 0, 0x8080, 0x4040, 0x4040, 0x4040, 0xFFFF}, "", ""},
         {0x80FF0000u, 0xFF404040u}});
    // 9 x 9 reaches every pass of the interlacing, the seventh included.
    RawPng interlaced{9, 9, 2, 8, true, {}, "", ""};
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            // The colour depends on the position, so a pixel that a pass puts in the wrong place
            // fails: (8, 8) is 160, 160, 64.
            interlaced.samples.insert(interlaced.samples.end(), {x * 20, y * 20, (x * y) % 256});
            expected.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 20) << 16 |
                               static_cast<std::uint32_t>(y * 20) << 8 |
                               static_cast<std::uint32_t>((x * y) % 256));
        }
    cases.push_back({"interlaced RGB", interlaced, expected});
    return cases;
}

TEST(PngCodec, EveryKindOfPngExpandsToStraightArgb) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        auto image = PngCodec::decode(buildPng(c.png), c.name);
        ASSERT_TRUE(image.ok()) << image.error().message;
        SDL_Surface* s = image.value().get();
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(s->w, c.png.width);
        ASSERT_EQ(s->h, c.png.height);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                EXPECT_EQ(pixel(s, x, y), c.expected[y * s->w + x])
                    << std::hex << "at " << x << "," << y;
    }
}

TEST(PngCodec, DamagedOrHostileFilesAreErrorsWithTheFileName) {
    RawPng rgb{16, 16, 2, 8, false, {}, "", ""};
    for (int i = 0; i < 16 * 16 * 3; ++i)
        rgb.samples.push_back((i * 37) % 256);
    const std::string good = buildPng(rgb);
    // The untouched file has to decode, or the failures below would prove nothing.
    ASSERT_TRUE(PngCodec::decode(good, "good").ok());
    const std::size_t idat = good.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // idat points at the chunk's type: its length lies 4 bytes before, its data starts 4 after,
    // and its CRC follows at idat + 4 + idatLength.
    const std::uint32_t idatLength = get32(good, idat - 4);

    // The chunks carry matching CRCs, so a checksum cannot be why the file is rejected. The image
    // data stays 64 zero bytes whatever the size.
    auto withHeader = [](std::uint32_t w, std::uint32_t h) {
        std::string out = "\x89PNG\r\n\x1a\n";
        chunk(out, "IHDR", ihdr(w, h, 8, 6, false));
        chunk(out, "IDAT", zlibCompress(std::string(64, '\0')));
        chunk(out, "IEND", "");
        return out;
    };
    std::string badCrc = good;
    badCrc[idat + 4 + idatLength / 2] ^= 0x55;
    std::string badData = badCrc;  // the same damage under a matching CRC
    {
        const std::size_t crcAt = idat + 4 + idatLength;
        // Summed over type and data after the damage, so the chunk checks out and the fault lies
        // in the compressed stream alone.
        const std::uint32_t crc = crcOf(badData, idat, idatLength + 4);
        for (int i = 0; i < 4; ++i)
            badData[crcAt + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    std::string noImageData = good.substr(0, idat - 4);
    chunk(noImageData, "IEND", "");

    // Of the cuts, 20 bytes keep the signature, IHDR's length and type and 4 of its 13 data bytes;
    // idat + 6 + idatLength keeps 2 of the 4 CRC bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a, or anything else at all"},
        {"signature only", good.substr(0, 8)},
        {"cut inside the header", good.substr(0, 20)},
        {"cut inside the image data", good.substr(0, idat + 4 + idatLength / 2)},
        {"cut inside the image data's CRC", good.substr(0, idat + 6 + idatLength)},
        {"image data CRC wrong", badCrc},
        {"image data damaged", badData},
        {"no image data", noImageData},
        {"zero width", withHeader(0, 4)},
        {"side too long", withHeader(PngCodec::kMaxSide + 1, 1)},
        {"too many pixels", withHeader(PngCodec::kMaxSide, PngCodec::kMaxSide)},
        {"absurd dimensions", withHeader(0x7FFFFFFFu, 0x7FFFFFFFu)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = PngCodec::decode(c.bytes, "Images/Broken.png");
        ASSERT_FALSE(image.ok());
        const std::string prefix = "cannot load image Images/Broken.png: ";
        // rfind from position 0 can match at the very start only, which makes this a starts-with
        // test.
        EXPECT_EQ(image.error().message.rfind(prefix, 0), 0u) << image.error().message;
        EXPECT_GT(image.error().message.size(), prefix.size()) << "no reason given";
    }
}

TEST(PngCodec, MissingFilesAndUnwritablePathsAreErrors) {
    testsupport::TempDir dir;
    const std::string missing = (dir.path() / "none.png").string();
    auto loaded = PngCodec::load(missing);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().message.rfind("cannot load image " + missing + ": ", 0), 0u)
        << loaded.error().message;

    SurfacePtr s = engine::createArgbSurface(2, 2);
    // The parent directory is never created, so the file cannot be opened for writing.
    const std::string unwritable = (dir.path() / "no-such-dir" / "shot.png").string();
    auto saved = PngCodec::save(s.get(), unwritable);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message.rfind("cannot save image " + unwritable + ": ", 0), 0u)
        << saved.error().message;
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    EXPECT_FALSE(PngCodec::encode(nullptr).ok());
}

}  // namespace
