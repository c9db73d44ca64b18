// A small deterministic synthesiser: bell and sine voices with envelopes, filtered noise, WAV writer.
#include "sounds.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace art {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Track = std::vector<double>;

Track Silence(double seconds) { return Track(static_cast<size_t>(seconds * kRate), 0.0); }

// Equal-tempered frequency of MIDI note `n`.
double Note(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// A soft bell: a few partials, each decaying at its own rate, with a short attack.
void Bell(Track& t, double start, double freq, double length, double gain) {
    struct Partial {
        double ratio, amp, decay;
    };
    static const Partial kPartials[] = {{1.0, 1.0, 3.0}, {2.0, 0.35, 5.0}, {3.01, 0.12, 8.0}, {4.2, 0.05, 12.0}};
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && first + i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, s / 0.006);
        const double release = std::min(1.0, (length - s) / 0.05);
        double v = 0;
        for (const Partial& p : kPartials) {
            v += p.amp * std::exp(-p.decay * s) * std::sin(2 * kPi * freq * p.ratio * s);
        }
        t[first + i] += gain * attack * std::max(0.0, release) * v;
    }
}

// A sine tone gliding from `f0` to `f1` with a quick decay.
void Blip(Track& t, double start, double f0, double f1, double length, double gain, double decay) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double f = f0 + (f1 - f0) * (s / length);
        phase += 2 * kPi * f / kRate;
        const double attack = std::min(1.0, s / 0.003);
        const double release = std::min(1.0, (length - s) / 0.01);
        t[first + i] += gain * attack * std::max(0.0, release) * std::exp(-decay * s) * std::sin(phase);
    }
}

// A pager tone: a square-ish wave (odd harmonics, rounded) with flat envelope and soft edges.
void Beep(Track& t, double start, double freq, double length, double gain) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && first + i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double edge = std::min({1.0, s / 0.004, (length - s) / 0.004});
        const double w = 2 * kPi * freq * s;
        const double v = std::sin(w) + std::sin(3 * w) / 3.0 * 0.6 + std::sin(5 * w) / 5.0 * 0.3;
        t[first + i] += gain * std::max(0.0, edge) * v;
    }
}

// A short burst of low-passed noise (a page turning), from a fixed-seed generator.
void Rustle(Track& t, double start, double length, double gain, double brightness) {
    std::uint32_t seed = 0x2545F491u;
    double lp = 0;
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && first + i < t.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        lp += brightness * (noise - lp);
        const double s = static_cast<double>(i) / kRate;
        const double env = std::sin(kPi * std::min(1.0, s / length)) * std::exp(-18.0 * s);
        t[first + i] += gain * env * lp;
    }
}

bool WriteWav(const QString& path, const Track& track, double level, QString* error) {
    // Normalise to the track's level (a fraction of full scale), then 16-bit little-endian PCM.
    double peak = 1e-9;
    for (double v : track) {
        peak = std::max(peak, std::fabs(v));
    }
    const double scale = level * 32767.0 / peak;
    QByteArray data;
    data.reserve(static_cast<int>(track.size() * 2));
    for (double v : track) {
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -32767.0, 32767.0)));
        data.append(static_cast<char>(s & 0xff));
        data.append(static_cast<char>((s >> 8) & 0xff));
    }
    QByteArray out;
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto put16 = [&out](std::uint16_t v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>(v >> 8));
    };
    out.append("RIFF");
    put32(static_cast<std::uint32_t>(36 + data.size()));
    out.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.append("data");
    put32(static_cast<std::uint32_t>(data.size()));
    out.append(data);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot write ") + path;
        }
        return false;
    }
    return true;
}

} // namespace

bool WriteSounds(const QString& dir, QString* error) {
    // Start-up: a rising major chord of bells, settling on the octave.
    Track system = Silence(1.5);
    Bell(system, 0.00, Note(72), 1.5, 0.5);
    Bell(system, 0.12, Note(76), 1.38, 0.45);
    Bell(system, 0.24, Note(79), 1.26, 0.42);
    Bell(system, 0.40, Note(84), 1.10, 0.5);

    // Welcome: a bright "ta-da" arpeggio on A major with a held top note.
    Track welcome = Silence(1.3);
    Bell(welcome, 0.00, Note(76), 1.3, 0.45);
    Bell(welcome, 0.09, Note(81), 1.21, 0.45);
    Bell(welcome, 0.18, Note(85), 1.12, 0.42);
    Bell(welcome, 0.30, Note(88), 1.00, 0.55);

    // Goodbye: the same bells falling back down.
    Track goodbye = Silence(1.2);
    Bell(goodbye, 0.00, Note(88), 1.2, 0.45);
    Bell(goodbye, 0.14, Note(85), 1.06, 0.42);
    Bell(goodbye, 0.28, Note(81), 0.92, 0.45);
    Bell(goodbye, 0.42, Note(76), 0.78, 0.5);

    // Tabs: a page flick with a soft tick.
    Track tabs = Silence(0.12);
    Rustle(tabs, 0.0, 0.09, 0.9, 0.35);
    Blip(tabs, 0.0, 1900, 1500, 0.03, 0.25, 60.0);

    // Button: a short rounded blip going up.
    Track button = Silence(0.09);
    Blip(button, 0.0, 740, 1180, 0.085, 0.8, 30.0);

    // Beeper: two double beeps of a pocket pager.
    Track beeper = Silence(0.78);
    for (double at : {0.0, 0.16, 0.42, 0.58}) {
        Beep(beeper, at, 2093.0, 0.1, 0.5);
    }

    const struct {
        const char* name;
        const Track* track;
        double level; // the pager and the clicks are dense sounds: kept quieter than the chimes
    } kFiles[] = {{"system.wav", &system, 0.7}, {"welcome.wav", &welcome, 0.7}, {"goodbye.wav", &goodbye, 0.7},
                  {"tabs.wav", &tabs, 0.5},     {"button.wav", &button, 0.5},   {"beeper.wav", &beeper, 0.35}};
    for (const auto& f : kFiles) {
        if (!WriteWav(dir + QLatin1Char('/') + QLatin1String(f.name), *f.track, f.level, error)) {
            return false;
        }
    }
    return true;
}

} // namespace art
