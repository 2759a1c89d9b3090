// Writes the client's notification sounds as short 16-bit mono wave files into a folder.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One output file: each pitch becomes one note of noteSeconds, the notes following one another
// with no gap.
struct Tone
{
    const char *file;
    std::vector<double> pitches; // one short note each, Hz
    double noteSeconds;
};

// Writes v least significant byte first, the little-endian order of wave header fields.
void put32(std::FILE *f, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        std::fputc(int((v >> (8 * i)) & 0xFF), f);
}

void put16(std::FILE *f, std::uint16_t v)
{
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

// All samples are built first because the header needs their byte count; false when the file
// cannot be opened or closing it fails.
bool write(const std::string &path, const Tone &tone)
{
    const int rate = 22050;
    std::vector<std::int16_t> samples;
    const double pi = std::acos(-1.0);
    for (double pitch : tone.pitches) {
        // Samples per note: 0.07 s at 22050 Hz gives int(1543.5) = 1543, so capture.wav holds 3086
        // samples, 6172 data bytes.
        const int n = int(rate * tone.noteSeconds);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / rate;
            // Each note starts at full strength and decays exponentially to e^-6 of it by its end,
            // so the peak stays at 9000, inside the int16 range.
            const double envelope = std::exp(-6.0 * t / tone.noteSeconds);
            samples.push_back(std::int16_t(9000 * envelope * std::sin(2 * pi * pitch * t)));
        }
    }
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    std::fputs("RIFF", f);
    // Counts all bytes after the first eight: 4 for WAVE, 24 for the fmt chunk, 8 for the data
    // chunk header, then the samples.
    put32(f, 36 + bytes);
    std::fputs("WAVEfmt ", f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fputs("data", f);
    put32(f, bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavgen FOLDER\n");
        return 2;
    }
    const Tone tones[] = {
        {"move.wav", {660}, 0.07},           {"capture.wav", {440, 330}, 0.07},
        {"castle.wav", {523, 659}, 0.08},    {"fitebell.wav", {1047, 1047, 1047}, 0.18},
        {"whistle.wav", {1568, 2093}, 0.10}, {"send.wav", {880}, 0.05},
    };
    for (const Tone &tone : tones) {
        if (!write(std::string(argv[1]) + "/" + tone.file, tone))
            return 1;
    }
    return 0;
}
