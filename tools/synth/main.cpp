// glintora_synth: makes the game's sound clips from code, so they are ours
// and can be rebuilt at will. Writes BGM (a seamless looping tune) and the
// five short effects as mono Ogg Vorbis (or WAV with --wav) into the given
// folder:
//
//   glintora_synth [--wav] <output folder>
//
// Everything is deterministic: the same build writes the same samples.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A deterministic noise source (the same seed gives the same clip).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// A mono buffer. With `wrap` set, sound past the end continues at the start,
// which makes a loop seamless: the tail of the last note rings into the
// first bar exactly as it would if the tune repeated.
struct Track {
    std::vector<double> samples;
    bool wrap = false;

    explicit Track(double seconds, bool wrapAround = false)
        : samples(static_cast<std::size_t>(seconds * kRate), 0.0), wrap(wrapAround) {}

    void add(long index, double value) {
        const long n = static_cast<long>(samples.size());
        if (wrap)
            index = ((index % n) + n) % n;
        else if (index < 0 || index >= n)
            return;
        samples[static_cast<std::size_t>(index)] += value;
    }
    // Renders `seconds` of voice(t) starting at `start` seconds.
    void render(double start, double seconds, const std::function<double(double)>& voice) {
        const long first = std::lround(start * kRate);
        const long count = std::lround(seconds * kRate);
        for (long i = 0; i < count; ++i)
            add(first + i, voice(static_cast<double>(i) / kRate));
    }
};

// Envelope: a short linear attack, then an exponential decay.
double env(double t, double attack, double decay) {
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A bell: two-operator FM, the brightness dying away faster than the tone.
double bell(double t, double hz, double decay) {
    const double index = 2.2 * std::exp(-t / (decay * 0.4));
    return std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * 3.5 * t)) *
           env(t, 0.002, decay);
}

// A soft square: the first odd harmonics only, so it buzzes without aliasing.
double softSquare(double phase) {
    return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5 +
           std::sin(7 * phase) / 7;
}

// A plucked string (Karplus-Strong), rendered ahead into its own buffer.
std::vector<double> pluck(double hz, double seconds, std::uint32_t seed) {
    Noise noise(seed);
    const auto period = static_cast<std::size_t>(std::max(2.0, kRate / hz));
    std::vector<double> line(period);
    for (double& v : line)
        v = noise.next();
    std::vector<double> out(static_cast<std::size_t>(seconds * kRate));
    std::size_t pos = 0;
    for (double& v : out) {
        const std::size_t nextPos = (pos + 1) % period;
        v = line[pos];
        line[pos] = 0.497 * (line[pos] + line[nextPos]);
        pos = nextPos;
    }
    return out;
}

void addPluck(Track& track, double start, int note, double seconds, double amp,
              std::uint32_t seed) {
    const std::vector<double> s = pluck(midiHz(note), seconds, seed);
    const long first = std::lround(start * kRate);
    const double fade = 0.03 * kRate;  // no click at the cut
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double tail = std::min(1.0, static_cast<double>(s.size() - i) / fade);
        track.add(first + static_cast<long>(i), amp * s[i] * tail);
    }
}

// Peak to -1 dBFS through a gentle limiter; returns 16-bit-range floats.
std::vector<float> finish(const Track& track) {
    double peak = 1e-9;
    for (double v : track.samples)
        peak = std::max(peak, std::abs(v));
    std::vector<float> out(track.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<float>(0.89 * std::tanh(1.2 * track.samples[i] / peak) / std::tanh(1.2));
    return out;
}

// --- the clips ---------------------------------------------------------------

// Four bars of a light tune over I-vi-IV-V at 112 beats per minute: plucked
// melody, a soft pad, a round bass and a quiet offbeat shaker.
std::vector<float> makeBgm() {
    constexpr double beat = 60.0 / 112.0;
    Track t(16 * beat, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {36, 33, 29, 31};
    const int melody[4][8] = {{76, 79, 81, 79, 76, 74, 72, 74},
                              {76, 0, 72, 0, 69, 72, 76, 74},
                              {81, 79, 77, 76, 77, 79, 81, 0},
                              {79, 74, 71, 74, 79, 0, 74, 0}};
    Noise shaker(7);
    std::uint32_t seed = 100;
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beat;
        for (int n : chords[bar]) {
            const double hz = midiHz(n);
            t.render(barStart, 4 * beat + 0.4, [hz](double s) {
                const double a = std::min(1.0, s / 0.25) * std::exp(-s / 3.0);
                const double tri = 2.0 / std::numbers::pi * std::asin(std::sin(kTwoPi * hz * s));
                return 0.05 * a * tri;
            });
        }
        for (int half = 0; half < 2; ++half) {
            const double hz = midiHz(roots[bar] + 12);
            t.render(barStart + half * 2 * beat, 2 * beat, [hz](double s) {
                return 0.22 * env(s, 0.01, 0.35) *
                       (std::sin(kTwoPi * hz * s) + 0.3 * std::sin(kTwoPi * 2 * hz * s));
            });
        }
        for (int e = 0; e < 8; ++e) {
            const double at = barStart + e * beat / 2;
            if (melody[bar][e] != 0)
                addPluck(t, at, melody[bar][e], beat * 1.4, 0.30, seed++);
            if (e % 2 == 1) {
                double last = 0;
                t.render(at, 0.05, [&](double s) {
                    const double n = shaker.next();
                    const double hp = n - last;  // crude high-pass: a hiss, not a thud
                    last = n;
                    return 0.05 * hp * env(s, 0.001, 0.012);
                });
            }
        }
    }
    return finish(t);
}

// A button click: a short pitched tick with a tiny noise transient.
std::vector<float> makeClick() {
    Track t(0.08);
    Noise noise(3);
    t.render(0.0, 0.08, [&](double s) {
        // The pitch drops from 1800 Hz to 900 Hz in a few milliseconds.
        const double phase = kTwoPi * (900.0 * s + 9.0 * (1.0 - std::exp(-s / 0.01)));
        return std::sin(phase) * env(s, 0.0008, 0.012) + 0.3 * noise.next() * env(s, 0.0, 0.002);
    });
    return finish(t);
}

// An item found: a bright rising two-note chime.
std::vector<float> makeFindRight() {
    Track t(0.6);
    t.render(0.0, 0.6, [](double s) { return bell(s, midiHz(88), 0.14); });
    t.render(0.09, 0.51, [](double s) { return bell(s, midiHz(95), 0.18); });
    return finish(t);
}

// A wrong tap: two low buzzy notes that fall, like a gentle "uh-uh".
std::vector<float> makeFailed() {
    Track t(0.5);
    const double notes[2][2] = {{0.0, 311.1}, {0.2, 233.1}};
    for (const auto& n : notes) {
        const double hz = n[1];
        double lp = 0;
        t.render(n[0], 0.26, [hz, &lp](double s) {
            const double bend = hz * (1.0 - 0.06 * s / 0.26);
            const double raw = softSquare(kTwoPi * bend * s) * env(s, 0.005, 0.09);
            lp += 0.35 * (raw - lp);  // dull the edge: disappointment, not alarm
            return lp;
        });
    }
    return finish(t);
}

// A level solved: a quick rising arpeggio landing on a ringing major chord.
std::vector<float> makeCorrect() {
    Track t(1.5);
    const int arpeggio[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double hz = midiHz(arpeggio[i]);
        t.render(0.09 * i, 0.3, [hz](double s) {
            return 0.45 * softSquare(kTwoPi * hz * s) * env(s, 0.004, 0.08) +
                   0.5 * bell(s, hz, 0.12);
        });
    }
    for (int n : {84, 88, 91, 96})
        t.render(0.36, 1.14, [n](double s) { return 0.45 * bell(s, midiHz(n), 0.45); });
    return finish(t);
}

// The pass screen opens: an upward swoosh into a rolled, shimmering chord.
std::vector<float> makeOpenLevelPass() {
    Track t(1.6);
    Noise noise(11);
    double lp = 0;
    t.render(0.0, 0.4, [&](double s) {
        const double cutoff = 0.05 + 0.5 * (s / 0.4);  // the filter opens as it rises
        lp += cutoff * (noise.next() - lp);
        const double shape = std::sin(std::numbers::pi * s / 0.4);
        return 0.5 * lp * shape * shape;
    });
    const int chord[4] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        const double hz = midiHz(chord[i]);
        t.render(0.3 + 0.06 * i, 1.3 - 0.06 * i, [hz](double s) {
            const double shimmer = 1.0 + 0.15 * std::sin(kTwoPi * 6.0 * s);
            return 0.4 * shimmer * bell(s, hz, 0.4);
        });
    }
    return finish(t);
}

// --- writers ----------------------------------------------------------------

bool writeWav(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : samples)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    return static_cast<bool>(out);
}

bool writeOgg(const std::filesystem::path& file, const std::vector<float>& samples, int serial) {
    std::ofstream out(file, std::ios::binary);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "glintora_synth");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);  // fixed serial: reproducible files

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0)
        writePage();

    constexpr std::size_t kBlock = 1024;
    std::size_t pos = 0;
    bool endOfStream = false;
    while (!endOfStream) {
        const std::size_t n = std::min(kBlock, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(pos), n, buffer[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (!endOfStream && ogg_stream_pageout(&os, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page))
                        endOfStream = true;
                }
            }
        }
        if (n == 0)
            break;
    }
    while (ogg_stream_flush(&os, &page) != 0)
        writePage();

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool wav = false;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wav")
            wav = true;
        else
            folder = arg;
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: glintora_synth [--wav] <output folder>\n");
        return 2;
    }
    std::filesystem::create_directories(folder);

    struct Clip {
        const char* name;
        std::vector<float> (*make)();
    };
    const Clip clips[] = {
        {"BGM", makeBgm},
        {"CorrectOperation", makeCorrect},
        {"OpenLevelPass", makeOpenLevelPass},
        {"OperationFailed", makeFailed},
        {"UniversalBtnClick", makeClick},
        {"FindRight", makeFindRight},
    };
    int serial = 1;
    for (const Clip& clip : clips) {
        const std::vector<float> samples = clip.make();
        const std::filesystem::path file =
            folder / (std::string(clip.name) + (wav ? ".wav" : ".ogg"));
        const bool ok = wav ? writeWav(file, samples) : writeOgg(file, samples, serial++);
        if (!ok) {
            std::fprintf(stderr, "glintora_synth: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", file.c_str(), static_cast<double>(samples.size()) / kRate);
    }
    return 0;
}
