// skivo_synth OUTDIR
// Renders every Skivo sound into OUTDIR/Audio/*.wav (16-bit PCM mono).
// Effects at 44100 Hz, music at 22050 Hz. Output is fully deterministic.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Renders nine sounds from arithmetic alone and saves them as WAV files. The effect makers add
// decaying sines, band-limited oscillators and filtered noise into a float Buffer and set its peak
// at the end. The track makers turn chord names and melody text into Note lists, render them
// through cached Instruments, mix them into the wrapping buses of a Song and hand that to master,
// which adds echo and reverb and sets the level. Noise comes from an Rng whose state moves on with
// each draw, so adding, removing or reordering draws changes the noise that follows. A Buffer
// carries no sample rate, so the rate in main's job table must match the one its maker used.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kFxRate = 44100;
constexpr int kMusicRate = 22050;

using Buffer = std::vector<float>;

// ---------------------------------------------------------------- basics

// xorshift64*: fixed seeds give identical noise on every platform.
class Rng {
public:
    // A zero state would stay zero through the shifts and the product and give silence instead of
    // noise, so seed 0 is swapped for a nonzero constant.
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    // The three shifts move the state on; the multiplication scrambles just the returned value and
    // is not stored. The upper 32 bits of the product are returned.
    std::uint32_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return static_cast<std::uint32_t>((s_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    double uni() { return next() / 4294967296.0; }  // [0, 1)
    double bi() { return uni() * 2.0 - 1.0; }       // [-1, 1)

private:
    std::uint64_t s_;
};

// Note 69 maps to 440 Hz and 12 notes double the frequency, so 81 gives 880 Hz.
double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Rounds to the nearest sample: 0.05 s at 44100 Hz is 2205. The time must not be negative, because
// the cast to an unsigned type would turn it into a huge count.
std::size_t samplesFor(double sec, int sr) { return static_cast<std::size_t>(std::llround(sec * sr)); }

// Attack/decay/sustain, then a quadratic release that reaches exactly zero.
double adsr(double t, double gate, double a, double d, double s, double r) {
    // Level while the note is held: a straight rise to 1 over a seconds, then an exponential fall
    // towards s in which 1/e of the gap is left after d seconds.
    auto held = [&](double tt) {
        if (tt < a) return tt / a;
        return s + (1.0 - s) * std::exp(-(tt - a) / d);
    };
    if (t < gate) return held(t);
    // The release starts from the level held at the gate, so a note let go during its attack goes
    // on from there without a jump. Halfway through the release k is 0.5 and a quarter of that
    // level is left. r must be above zero, or the sample at the gate divides zero by zero.
    const double k = 1.0 - (t - gate) / r;
    return k <= 0.0 ? 0.0 : held(gate) * k * k;
}

// Band-limited correction for saw/pulse edges.
double polyBlep(double t, double dt) {
    // Here t is the phase in 0 to 1 and dt the phase step per sample. The first sample after the
    // wrap gets a correction running from -1 at t = 0 up to 0 at t = dt.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The last sample before the wrap gets the other half, from 0 at 1 - dt up to 1 at the wrap.
    // Phases further than dt from the edge are left alone.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
// The plain ramp drops from 1 to -1 at the wrap. Subtracting the correction brings both sides of
// that edge to 0, which spreads the drop over about two samples and reduces aliasing.
double sawBL(double ph, double dt) { return 2.0 * ph - 1.0 - polyBlep(ph, dt); }
// The wave is high for the first pw of the cycle, so it rises at phase 0 and falls at phase pw.
// The two edges are smoothed separately, with opposite signs.
double pulseBL(double ph, double dt, double pw) {
    double v = ph < pw ? 1.0 : -1.0;
    v += polyBlep(ph, dt);
    // Shifts the phase so that the falling edge lands on 0, where polyBlep expects an edge: with
    // pw 0.3, phase 0.3 becomes 1.0 and wraps to 0.
    double p2 = ph + 1.0 - pw;
    if (p2 >= 1.0) p2 -= 1.0;
    v -= polyBlep(p2, dt);
    return v;
}
// Runs from 1 at phase 0 to -1 at 0.5 and back. It has corners but no jump, so polyBlep is not
// applied.
double tri(double ph) { return 4.0 * std::abs(ph - 0.5) - 1.0; }

// Subtracts at most one cycle, so dt must stay below 1 for the phase to remain in [0, 1), the
// range the oscillators above rely on.
void advance(double& ph, double dt) {
    ph += dt;
    if (ph >= 1.0) ph -= 1.0;
}

// Zero-delay state-variable filter (lowpass/bandpass/highpass outputs).
struct Svf {
    // ic1 and ic2 are the filter's memory between samples; lp, bp and hp hold the outputs for the
    // latest input.
    double ic1 = 0, ic2 = 0, lp = 0, bp = 0, hp = 0;
    // Coefficients from the latest set. While they are still zero, tick gives a silent lowpass, so
    // set or run has to come first.
    double k = 1, a1 = 0, a2 = 0, a3 = 0;
    // Changes the coefficients but not ic1 and ic2, which lets the cutoff sweep during a sound
    // without restarting the filter. q must not be zero.
    void set(double cutoff, double q, int sr) {
        // The tangent below grows without limit as the cutoff nears half the sample rate, so the
        // cutoff stops at 0.45 of the rate, which is 9922.5 Hz for music.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sr);
        const double g = std::tan(kPi * cutoff / sr);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void run(double x, double cutoff, double q, int sr) {
        set(cutoff, q, sr);
        tick(x);
    }
    // Solves both integrator stages for the current sample instead of using last sample's output,
    // then updates their memory. The highpass is what remains of the input after the lowpass and
    // the scaled bandpass are taken away.
    void tick(double x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

// First-order lowpass: y covers the fraction a of its distance to the input on each sample. At
// 44100 Hz a cutoff of 5500 Hz gives a of about 0.54.
struct OnePole {
    double y = 0, a = 1;
    OnePole(double cutoff, int sr) : a(1.0 - std::exp(-kTwoPi * cutoff / sr)) {}
    double run(double x) { return y += a * (x - y); }
};

float peakOf(const Buffer& b) {
    float p = 0;
    for (float v : b) p = std::max(p, std::abs(v));
    return p;
}
double rmsOf(const Buffer& b) {
    double s = 0;
    for (float v : b) s += double(v) * v;
    return b.empty() ? 0.0 : std::sqrt(s / b.size());
}
// Zero has no logarithm, so silence is reported as -120 dB. An amplitude of 0.5 gives about -6 dB.
double dbfs(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }
// Removes any remaining offset with a Hann-shaped correction, keeping the ends at zero.
void removeDc(Buffer& b) {
    // A single sample would make n zero and the window below divide by it.
    if (b.size() < 2) return;
    double sum = 0, wsum = 0;
    for (float v : b) sum += v;
    const double n = double(b.size() - 1);
    for (std::size_t i = 0; i < b.size(); ++i) wsum += 0.5 - 0.5 * std::cos(kTwoPi * double(i) / n);
    // Dividing by the window's own sum makes the total subtracted equal to the sum of the samples.
    // The window is zero at both ends, so a faded edge gets no new step.
    const double k = sum / wsum;
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] -= float(k * (0.5 - 0.5 * std::cos(kTwoPi * double(i) / n)));
}
// The offset goes first because removing it moves the peak that the gain is computed from. A
// peakDb of -3 gives a largest sample of about 0.708.
void scaleTo(Buffer& b, double peakDb) {
    removeDc(b);
    const float p = peakOf(b);
    // A silent buffer has no peak to scale from and is left as it is.
    if (p <= 0) return;
    const float g = static_cast<float>(std::pow(10.0, peakDb / 20.0) / p);
    for (float& v : b) v *= g;
}
// The ramps multiply the outermost sample by 0, so a faded end finishes at exact silence. A time
// of 0 gives a count of 0, so that loop does not run and nothing is divided by zero. Fades longer
// than the sound are cut to its length.
void fadeEdges(Buffer& b, int sr, double inSec, double outSec) {
    const std::size_t ni = std::min(b.size(), samplesFor(inSec, sr));
    const std::size_t no = std::min(b.size(), samplesFor(outSec, sr));
    for (std::size_t i = 0; i < ni; ++i) b[i] *= float(i) / ni;
    for (std::size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / no;
}
// Passes on changes and lets a constant level die away by the factor r per sample; with 0.999 at
// 44100 Hz this takes roughly 23 ms to fall to 1/e.
void dcBlock(Buffer& b, double r) {
    double x1 = 0, y1 = 0;
    for (float& v : b) {
        const double y = v - x1 + r * y1;
        // The filter works in place, so the unfiltered input has to be kept before v is
        // overwritten.
        x1 = v;
        y1 = y;
        v = static_cast<float>(y);
    }
}
// The end of a one-shot effect: no offset left, the tail faded out over
// `fadeOutSec` and the peak set to `peakDb`.
void finishEffect(Buffer& b, int sr, double fadeOutSec, double peakDb) {
    // The order matters: the blocker can leave a slow tail, so the fade follows it, and both
    // change the peak, so the level is set last. The offset correction inside scaleTo is zero at
    // the ends and keeps the faded end silent.
    dcBlock(b, 0.999);
    fadeEdges(b, sr, 0.0, fadeOutSec);
    scaleTo(b, peakDb);
}

// ---------------------------------------------------------------- WAV output

void put16(std::string& s, std::uint16_t v) {
    // WAV fields are little-endian. Splitting by shifts gives the same bytes whatever the byte
    // order of the machine.
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, std::uint16_t(v & 0xFFFF));
    put16(s, std::uint16_t(v >> 16));
}

void writeWav(const std::filesystem::path& path, const Buffer& b, int sr) {
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, then the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    // Length of the format chunk's body, the six fields from the PCM tag to the bit depth: 2 + 2 +
    // 4 + 4 + 2 + 2 bytes.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, std::uint32_t(sr));
    put32(out, std::uint32_t(sr * 2));  // byte rate
    put16(out, 2);                      // block align
    put16(out, 16);                     // bits
    out += "data";
    put32(out, dataBytes);
    for (float v : b) {
        // Without the clamp a sample beyond full scale would not fit 16 bits and could flip sign.
        // The scale is symmetric, so -1 becomes -32767 and 0.5 becomes 16384.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    // A file that could not be opened is caught here too, because writing to a failed stream
    // leaves it failed.
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

// ---------------------------------------------------------------- effects

// Two rising bell-like notes: B5 then E6.
Buffer makeCoin() {
    const int sr = kFxRate;
    Buffer b(samplesFor(0.25, sr), 0.0f);
    struct N {
        double hz, t0, tau;
        float g;
    };
    const N notes[] = {{midiHz(83), 0.0, 0.035, 0.8f}, {midiHz(88), 0.07, 0.06, 1.0f}};
    for (const N& n : notes) {
        double ph = 0;
        for (std::size_t i = samplesFor(n.t0, sr); i < b.size(); ++i) {
            const double t = double(i) / sr - n.t0;
            // Damps the first note as the second enters at 0.07 s. Before that moment the
            // exponential is above 1 and the min holds it at 1, so the note is untouched.
            const double hold = n.t0 == 0.0 ? std::min(1.0, std::exp(-(t - 0.07) / 0.015)) : 1.0;
            // The 1.5 ms rise avoids a click. The body decays 2.5 times slower than the third and
            // fourth partials, which follow tau directly, so the tone starts bright and turns
            // plain: for the first note 87.5 ms against 35 ms.
            const double env = std::min(1.0, t / 0.0015) * std::exp(-t / (n.tau * 2.5)) * hold;
            const double bright = std::exp(-t / n.tau);
            const double p = kTwoPi * ph;
            const double x = std::sin(p) + 0.3 * std::sin(2 * p) + 0.22 * bright * std::sin(3 * p) +
                             0.1 * bright * std::sin(4 * p);
            b[i] += float(n.g * env * x);
            advance(ph, n.hz / sr);
        }
    }
    finishEffect(b, sr, 0.03, -3.0);
    return b;
}

// Low thump + falling filtered noise + debris crackle + rumbling tail.
Buffer makeExplosion() {
    const int sr = kFxRate;
    Buffer b(samplesFor(0.9, sr), 0.0f);
    Rng rng(0xC0FFEE01);
    Svf burst, crackle, rumbleF;
    OnePole soften(5500.0, sr);
    double ph = 0, brown = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        // thump: sine swept down 130 -> 38 Hz
        const double f = 38.0 + 92.0 * std::exp(-t / 0.06);
        // The phase is accumulated because f changes with time; taking the sine of f times t would
        // give the wrong pitch during the sweep.
        advance(ph, f / sr);
        const double thump = std::sin(kTwoPi * ph) * (1.0 - std::exp(-t / 0.002)) * std::exp(-t / 0.2);
        // noise burst, filter closes quickly
        const double w = rng.bi();
        // The cutoff falls from 4450 Hz towards 250 Hz, closing to 1/e of the sweep after 70 ms.
        // The same noise value w also feeds the rumble below.
        burst.run(w, 250.0 + 4200.0 * std::exp(-t / 0.07), 0.8, sr);
        const double burstEnv =
            (1.0 - std::exp(-t / 0.0015)) * (0.6 * std::exp(-t / 0.06) + 0.4 * std::exp(-t / 0.3));
        // sparse debris pops ringing a bandpass
        double pop = 0;
        // The chance is per sample: 0.007 at 44100 Hz is about 309 pops a second at the start,
        // thinning out with a 150 ms constant. The size is drawn only when a pop occurs, so
        // changing the odds also changes the noise of the samples after it.
        if (rng.uni() < 0.007 * std::exp(-t / 0.15)) pop = rng.bi() * 6.0;
        // A pop lasts one sample; what is heard is the bandpass ringing at 2200 Hz afterwards, so
        // the filter must run on the silent samples too.
        crackle.run(pop, 2200.0, 3.0, sr);
        // brown rumble for the tail
        brown = 0.995 * brown + 0.05 * w;
        // brown is a leaky running sum of the noise, which weights it towards low frequencies; the
        // leak of 0.995 keeps it from drifting away.
        rumbleF.run(brown, 180.0, 0.7, sr);
        const double rumble = rumbleF.lp * (1.0 - std::exp(-t / 0.02)) * std::exp(-t / 0.35);
        double x = 0.95 * thump + 0.7 * burst.lp * burstEnv + 0.18 * crackle.bp + 1.4 * rumble;
        // Squeezes the sum of the four layers into -1 to 1, which adds grit where they pile up at
        // the start.
        x = std::tanh(1.6 * x);
        b[i] = float(soften.run(x));
    }
    finishEffect(b, sr, 0.25, -3.0);
    return b;
}

// Brassy chip arpeggio C5 E5 G5 C6, then a held C major chord with vibrato.
Buffer makeHighScore() {
    const int sr = kFxRate;
    Buffer b(samplesFor(1.2, sr), 0.0f);
    struct N {
        int midi;
        double t0, gate;
        float g;
    };
    const N notes[] = {
        {72, 0.00, 0.085, 0.8f}, {76, 0.09, 0.085, 0.8f}, {79, 0.18, 0.085, 0.85f}, {84, 0.27, 0.08, 0.9f},
        {72, 0.38, 0.55, 0.45f}, {76, 0.38, 0.55, 0.5f},  {79, 0.38, 0.55, 0.55f},  {84, 0.38, 0.55, 0.7f},
    };
    Rng rng(0x5EED0003);
    for (const N& n : notes) {
        // Tells chord notes from arpeggio notes by their gate. The chord ends at 0.38 + 0.55 +
        // 0.26 = 1.19 s, just inside the 1.2 s buffer.
        const double rel = n.gate > 0.3 ? 0.26 : 0.05;
        const std::size_t start = samplesFor(n.t0, sr);
        const std::size_t len = std::min(b.size() - start, samplesFor(n.gate + rel, sr));
        // A random starting phase for each note keeps the chord's waveforms from lining up in one
        // spike at the onset.
        double ph = rng.uni();
        Svf f;
        for (std::size_t i = 0; i < len; ++i) {
            const double t = double(i) / sr;
            // Vibrato waits 0.12 s and then grows over 0.15 s, so the arpeggio notes, which are
            // over by 0.135 s, are hardly touched. The depth of 0.003 is about 5 cents.
            const double vib =
                t > 0.12 ? 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, (t - 0.12) / 0.15) : 0.0;
            const double dt = midiHz(n.midi) * (1.0 + vib) / sr;
            const double x = 0.55 * sawBL(ph, dt) + 0.45 * pulseBL(ph, dt, 0.3);
            advance(ph, dt);
            // The filter opens during the first 20 ms, to roughly 4860 Hz, then closes towards
            // 1800 Hz, which gives the brassy onset.
            f.run(x, 1800.0 + 3500.0 * std::min(1.0, t / 0.02) * std::exp(-t / 0.15), 0.9, sr);
            b[start + i] += float(n.g * adsr(t, n.gate, 0.004, 0.2, 0.7, rel) * f.lp);
        }
    }
    finishEffect(b, sr, 0.02, -3.0);
    return b;
}

// Short soft tick: damped sine blip with a breath of noise.
Buffer makeClick() {
    const int sr = kFxRate;
    Buffer b(samplesFor(0.05, sr), 0.0f);
    Rng rng(0x0C11C4);
    Svf nf;
    OnePole soften(6000.0, sr);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        nf.run(rng.bi(), 3200.0, 1.2, sr);
        // The layers die at different speeds: the low 620 Hz tone lasts longest at 8 ms, the noise
        // shortest at 1.8 ms. The pitches are fixed, so the phase can come straight from t.
        const double x = 0.6 * std::sin(kTwoPi * 1700.0 * t) * std::exp(-t / 0.004) +
                         0.35 * std::sin(kTwoPi * 620.0 * t) * std::exp(-t / 0.008) +
                         0.4 * nf.bp * std::exp(-t / 0.0018);
        b[i] = float(soften.run(x * std::min(1.0, t / 0.0004)));
    }
    finishEffect(b, sr, 0.01, -6.0);
    return b;
}

// A shower of little coin plings on an E major pentatonic, thinning out.
Buffer makeReward() {
    const int sr = kFxRate;
    Buffer b(samplesFor(0.8, sr), 0.0f);
    Rng rng(0x8E3A8D);
    const int scale[] = {88, 90, 92, 95, 97, 100, 102};
    // Adds one note of five time constants, where the exponential is down to about 0.7 %, and a
    // straight fade takes that remainder to zero. t0 must lie inside the buffer, or the
    // subtraction for len wraps around; the calls below stay under 0.63 s of 0.8 s.
    auto pling = [&](double t0, int midi, double tau, double gain) {
        const double hz = midiHz(midi);
        const std::size_t start = samplesFor(t0, sr);
        const std::size_t len = std::min(b.size() - start, samplesFor(tau * 5.0, sr));
        for (std::size_t i = 0; i < len; ++i) {
            const double t = double(i) / sr;
            const double p = kTwoPi * hz * t;
            const double env = std::min(1.0, t / 0.001) * std::exp(-t / tau) * (1.0 - double(i) / len);
            b[start + i] += float(gain * env * (std::sin(p) + 0.25 * std::sin(2 * p) * std::exp(-t / 0.02)));
        }
    };
    // opening two-note chime
    pling(0.0, 83, 0.05, 0.9);
    pling(0.06, 88, 0.08, 1.0);
    const int count = 30;
    for (int k = 0; k < count; ++k) {
        // Position of pling k in 0 to 1. The jitter is at most 0.8 of a slot, so the plings keep
        // their order.
        const double u = (k + rng.uni() * 0.8) / count;
        // The power above 1 packs the early plings together and spreads the later ones, whose
        // starts end up about 25 ms apart on average.
        const double t0 = 0.08 + 0.55 * std::pow(u, 1.35);
        const int midi = scale[rng.next() % 7];
        pling(t0, midi, 0.03 + 0.03 * rng.uni(), (0.35 + 0.3 * rng.uni()) * (1.0 - 0.5 * u));
    }
    finishEffect(b, sr, 0.05, -3.0);
    return b;
}

// 12 flapper ticks, 50 ms apart; the file loops seamlessly.
Buffer makeSpin() {
    const int sr = kFxRate;
    const std::size_t period = samplesFor(0.05, sr);
    // The length is an exact multiple of the period, 12 times 2205 samples, so the gap from the
    // last tick back to the first equals the others.
    Buffer b(period * 12, 0.0f);
    Rng rng(0x5B1);
    OnePole soften(9000.0, sr);
    for (int k = 0; k < 12; ++k) {
        const double detune = 1.0 + 0.03 * rng.bi();
        const double gain = 0.85 + 0.15 * rng.uni();
        Svf nf;
        // A tick lasts 40 ms of its 50 ms slot, so none is cut off by the loop point.
        const std::size_t len = samplesFor(0.04, sr);
        for (std::size_t i = 0; i < len; ++i) {
            const double t = double(i) / sr;
            nf.run(rng.bi(), 2600.0 * detune, 2.0, sr);
            double x = 0.8 * nf.bp * std::exp(-t / 0.0025) +
                       0.45 * std::sin(kTwoPi * 1400.0 * detune * t) * std::exp(-t / 0.006) +
                       0.3 * std::sin(kTwoPi * 380.0 * detune * t) * std::exp(-t / 0.01);
            x *= std::min(1.0, t / 0.0003) * (1.0 - double(i) / len);
            // soften keeps its state from tick to tick, while nf starts afresh for each one and
            // takes its own detuned cutoff.
            b[k * period + i] += float(gain * soften.run(x));
        }
    }
    // The ticks already begin and end near silence, so just the level is set, without the blocker
    // and tail fade of finishEffect.
    scaleTo(b, -3.0);
    return b;
}

// ---------------------------------------------------------------- music helpers

int noteNumber(std::string_view s) {
    // Semitones above C, indexed by letter starting from A.
    static constexpr int pcs[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::runtime_error("bad note " + std::string(s));
    int pc = pcs[s[0] - 'A'];
    std::size_t i = 1;
    if (i < s.size() && s[i] == '#') {
        ++pc;
        ++i;
    } else if (i < s.size() && s[i] == 'b') {
        // The value may leave 0 to 11 here, and that is fine: Cb4 is 60 - 1 = 59, one below C4.
        --pc;
        ++i;
    }
    // An octave number is required, which is why parseChord adds one to its root names.
    if (i >= s.size()) throw std::runtime_error("bad note " + std::string(s));
    // Octave -1 starts at note 0, so C4 is 60, A4 is 69 and B5 is 83.
    return (std::stoi(std::string(s.substr(i))) + 1) * 12 + pc;
}

// tones keeps a fixed order: root, third, fifth and then a seventh if there is one. bassLine takes
// the third from index 1.
struct Chord {
    int root = 0;            // pitch class
    std::vector<int> tones;  // semitones above root
};

// "G", "Em", "Bb", "F#m", "Am7", "Fmaj7", "C7".
Chord parseChord(std::string_view s) {
    Chord c;
    std::string name(s.substr(0, 1));
    std::size_t i = 1;
    if (i < s.size() && (s[i] == '#' || s[i] == 'b')) name += s[i++];
    // The added octave satisfies noteNumber and the modulo takes it away again: Bb0 is 22, which
    // leaves 10.
    c.root = ((noteNumber(name + "0") % 12) + 12) % 12;
    const std::string_view rest = s.substr(i);
    // A leading m means minor unless it begins maj, so Am7 is minor and Fmaj7 is not.
    const bool minor = !rest.empty() && rest[0] == 'm' && rest.substr(0, 3) != "maj";
    c.tones = {0, minor ? 3 : 4, 7};
    // maj7 has to be tested first because it also contains a 7. Fmaj7 gives 0, 4, 7, 11 and Am7
    // gives 0, 3, 7, 10.
    if (rest.find("maj7") != std::string_view::npos)
        c.tones.push_back(11);
    else if (rest.find('7') != std::string_view::npos)
        c.tones.push_back(10);
    return c;
}

// Places chord tones inside [lo, lo + 12): close voicing with smooth movement.
std::vector<int> voicing(const Chord& c, int lo) {
    std::vector<int> v;
    for (int t : c.tones) {
        const int pc = (c.root + t) % 12;
        // The doubled modulo keeps the offset in 0 to 11 even though pc - lo is negative. With lo
        // 55, G gives 55, 59, 62 and D gives 57, 62, 66, so the hand barely moves between chords.
        v.push_back(lo + ((pc - lo) % 12 + 12) % 12);
    }
    // Sorted by pitch, so the first entry is the lowest note and not necessarily the root.
    std::sort(v.begin(), v.end());
    return v;
}
int bassNote(const Chord& c, int lo) { return lo + ((c.root - lo) % 12 + 12) % 12; }

struct Note {
    int start, len, midi;  // in 16th steps
};

// One token per `stepsPerToken` 16ths: note name, "-" hold, "." rest.
std::vector<Note> parseMelody(const std::string& s, int stepsPerToken, int expectSteps) {
    std::istringstream in(s);
    std::string tok;
    std::vector<Note> out;
    int pos = 0;
    bool open = false;
    while (in >> tok) {
        if (tok == "-") {
            // A hold lengthens the latest note. With two steps per token, "D5 - B4" becomes a note
            // of 4 steps at 0 and one of 2 steps at 4. After a rest, or before any note, a hold
            // just passes time.
            if (open) out.back().len += stepsPerToken;
        } else if (tok == ".") {
            open = false;
        } else {
            out.push_back({pos, stepsPerToken, noteNumber(tok)});
            open = true;
        }
        pos += stepsPerToken;
    }
    // Catches a melody string with a token too many or too few, which would otherwise slide
    // against the chords.
    if (pos != expectSteps)
        throw std::runtime_error("melody has " + std::to_string(pos) + " steps, expected " +
                                 std::to_string(expectSteps));
    return out;
}

// A looping song: every write wraps around, so tails fall into the first bar.
struct Song {
    int sr;
    int bars;
    // Rounded to whole samples so that bars, echo and loop length share one grid: 124 BPM gives
    // 2667 samples, and 16 bars give 682752, about 31 s.
    std::size_t step;  // samples per 16th note
    double swing;      // delay of odd 16ths, fraction of a step
    // Declared after bars and step because the constructor sizes these with length(), and members
    // are initialised in the order of declaration.
    Buffer dry, echoSend, verbSend;

    Song(int sampleRate, double bpm, int barCount, double swingAmount = 0.0)
        : sr(sampleRate),
          bars(barCount),
          step(static_cast<std::size_t>(std::llround(sampleRate * 60.0 / bpm / 4.0))),
          swing(swingAmount),
          dry(length(), 0.0f),
          echoSend(length(), 0.0f),
          verbSend(length(), 0.0f) {}

    std::size_t length() const { return step * 16 * std::size_t(bars); }
    int steps() const { return 16 * bars; }
    double stepSec() const { return double(step) / sr; }
    // With a swing of 0.16 and a step of 3308 samples, step 1 starts at 3837 instead of 3308, 24
    // ms late. Even steps stay on the grid. The result may lie past the end; mix wraps it.
    std::size_t at(int s) const {
        const double sw = (s % 2) ? swing : 0.0;
        return static_cast<std::size_t>(std::llround((s + sw) * double(step)));
    }
    // Adds src from offset onwards and carries on at the start when the end is reached, so a sound
    // may also be longer than the loop.
    static void mix(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
        const std::size_t n = dst.size();
        std::size_t j = offset % n;
        for (float v : src) {
            dst[j] += gain * v;
            if (++j == n) j = 0;
        }
    }
    // Plays a drum one-shot on a 16-char pattern: X accent, x normal, o ghost.
    void pattern(Buffer& bus, const Buffer& smp, int bar, std::string_view pat, float gain,
                 Rng* human = nullptr) {
        for (int i = 0; i < 16 && i < int(pat.size()); ++i) {
            const char c = pat[std::size_t(i)];
            float g = c == 'X' ? 1.0f : c == 'x' ? 0.72f : c == 'o' ? 0.4f : 0.0f;
            if (g == 0.0f) continue;
            // Takes off up to a tenth of the level at random. Steps without a hit skip the draw,
            // so editing a pattern shifts the variation of the hits after it.
            if (human) g *= float(0.9 + 0.1 * human->uni());
            mix(bus, smp, at(bar * 16 + i), gain * g);
        }
    }
};

using Voice = std::function<Buffer(double hz, double gate)>;

// Remembers rendered notes: repeated pitches/lengths are synthesised once.
class Instrument {
public:
    // The voice is held by value, so a SubVoice must have its settings complete before it is
    // passed in; later changes to the original have no effect.
    explicit Instrument(Voice v) : voice_(std::move(v)) {}
    // Returns a reference into the cache. It stays valid while more notes are added, because
    // inserting into a std::map does not move its elements.
    const Buffer& operator()(double hz, double gate) {
        // Keys are whole thousandths of a hertz and whole microseconds, so small floating-point
        // differences still find the same entry. Two notes with equal keys share one recording,
        // noise included.
        const auto key = std::make_pair(std::llround(hz * 1000.0), std::llround(gate * 1e6));
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.emplace(key, voice_(hz, gate)).first;
        return it->second;
    }

private:
    Voice voice_;
    std::map<std::pair<long long, long long>, Buffer> cache_;
};

// Points to a bus it does not own, which must outlive the call.
struct Send {
    Buffer* bus;
    float gain;
};

void playNotes(Song& s, const std::vector<Note>& notes, Instrument& inst, std::initializer_list<Send> sends,
               double gap = 0.02) {
    for (const Note& n : notes) {
        // The gap ends the gate a little before the next note starts, so repeated pitches stay
        // distinct; the release sounds on into it. At 124 BPM a 2-step note of 0.242 s gets a gate
        // of 0.222 s. The 0.03 s floor guards against a gap longer than the note.
        const Buffer& b = inst(midiHz(n.midi), std::max(0.03, n.len * s.stepSec() - gap));
        for (const Send& d : sends) Song::mix(*d.bus, b, s.at(n.start), d.gain);
    }
}

// Bass line from a 16-char pattern per bar: R root, O octave, F fifth, T third, - hold, . rest.
std::vector<Note> bassLine(const std::vector<Chord>& chords, std::string_view pat, int lo) {
    std::vector<Note> out;
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const int r = bassNote(c, lo);
        // Reset at each bar, so a hold at the start of a bar does not lengthen the note from the
        // bar before.
        bool open = false;
        for (int i = 0; i < 16; ++i) {
            // Read for all 16 steps without a length check, so pat needs at least 16 characters.
            const char ch = pat[std::size_t(i)];
            const int s = int(bar) * 16 + i;
            // -1 means that no note starts on this step. Over G with lo 36 the root is 43, O gives
            // 55, F gives 50 and T gives 47.
            int m = -1;
            if (ch == 'R')
                m = r;
            else if (ch == 'O')
                m = r + 12;
            else if (ch == 'F')
                m = r + 7;
            else if (ch == 'T')
                m = r + c.tones[1];
            if (m >= 0) {
                out.push_back({s, 1, m});
                open = true;
            } else if (ch == '-' && open)
                ++out.back().len;
            else
                open = false;
        }
    }
    return out;
}

std::vector<Chord> chordList(const std::vector<std::string_view>& names) {
    std::vector<Chord> v;
    v.reserve(names.size());
    for (auto n : names) v.push_back(parseChord(n));
    return v;
}

// Feedback delay, run twice around the loop so the echo tail wraps in.
Buffer loopEcho(const Buffer& in, std::size_t delay, float fb, double damp) {
    const std::size_t n = in.size();
    Buffer out(n, 0.0f), line(delay, 0.0f);
    std::size_t w = 0;
    double lp = 0;
    // The first pass just fills the delay line, and the second is recorded, so its opening already
    // holds echoes from the end of the song.
    for (std::size_t k = 0; k < 2 * n; ++k) {
        // Read before the slot is overwritten, so the output lags by exactly delay samples and
        // contains no direct sound. delay must be at least 1.
        const float d = line[w];
        lp += damp * (d - lp);
        // The repeat passes through the lowpass before it is fed back, so echoes get duller as
        // they fade. fb must stay below 1 for them to die out.
        line[w] = in[k < n ? k : k - n] + fb * float(lp);
        if (++w == delay) w = 0;
        if (k >= n) out[k - n] = d;
    }
    return out;
}

// Small mono comb/allpass room, also run twice around the loop.
Buffer loopReverb(const Buffer& in, int sr, float room, float damp) {
    struct Line {
        Buffer buf;
        std::size_t i = 0;
        float state = 0;
    };
    // The lengths below are for 44100 Hz and shrink with the rate to keep the same times; at 22050
    // Hz, 1116 becomes 558.
    const double sc = sr / 44100.0;
    std::vector<Line> combs, aps;
    for (int len : {1116, 1277, 1422, 1557}) combs.push_back({Buffer(std::size_t(len * sc), 0.0f)});
    for (int len : {556, 341}) aps.push_back({Buffer(std::size_t(len * sc), 0.0f)});
    const std::size_t n = in.size();
    Buffer out(n, 0.0f);
    for (std::size_t k = 0; k < 2 * n; ++k) {
        // The input is quartered because four combs are summed.
        const float x = in[k < n ? k : k - n] * 0.25f;
        float acc = 0;
        for (Line& c : combs) {
            const float y = c.buf[c.i];
            // Smooths what the comb feeds back, so high frequencies die sooner than low ones. room
            // is the share kept per round trip and must stay below 1.
            c.state = y * (1.0f - damp) + c.state * damp;
            c.buf[c.i] = x + c.state * room;
            if (++c.i == c.buf.size()) c.i = 0;
            acc += y;
        }
        for (Line& a : aps) {
            const float bo = a.buf[a.i];
            // The two allpass stages run in series and smear the comb echoes into a denser tail.
            a.buf[a.i] = acc + bo * 0.5f;
            if (++a.i == a.buf.size()) a.i = 0;
            acc = bo - acc;
        }
        if (k >= n) out[k - n] = acc;
    }
    return out;
}

// Sum buses, remove DC (loop-periodic), soft-limit and set the level.
Buffer master(Song& s, float echoFb, int echoSteps, float echoGain, float verbRatio, double rmsDb,
              double peakDb) {
    const std::size_t n = s.length();
    // Adds into the song's own buses, so it belongs after all parts are mixed and must run once
    // per song.
    Buffer echo = loopEcho(s.echoSend, s.step * std::size_t(echoSteps), echoFb, 0.35);
    for (std::size_t i = 0; i < n; ++i) {
        s.dry[i] += echoGain * echo[i];
        // Half of the echo also goes to the reverb, so this has to happen before loopReverb reads
        // the bus.
        s.verbSend[i] += 0.5f * echoGain * echo[i];
    }
    Buffer verb = loopReverb(s.verbSend, s.sr, 0.8f, 0.4f);
    const double vr = rmsOf(verb);
    // The reverb is scaled to verbRatio times the loudness of the dry mix, echo included. The
    // parts' send gains therefore set their balance within the reverb, not its overall amount. A
    // silent reverb gets gain 0 instead of a division by zero.
    const float vg = vr > 0 ? float(verbRatio * rmsOf(s.dry) / vr) : 0.0f;
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = s.dry[i] + vg * verb[i];
    // DC blocker, run twice so its state is continuous across the loop point
    Buffer hp(n);
    double x1 = 0, y1 = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const double y = out[i] - x1 + 0.996 * y1;
            x1 = out[i];
            y1 = y;
            hp[i] = float(y);
        }
    }
    out = std::move(hp);
    // set loudness, then a soft knee keeps peaks under the ceiling
    const double g = std::pow(10.0, rmsDb / 20.0) / std::max(1e-9, rmsOf(out));
    const double ceil = std::pow(10.0, peakDb / 20.0), knee = ceil * 0.6, span = ceil - knee;
    for (float& v : out) {
        const double a = std::abs(v * g);
        // Levels up to the knee pass unchanged; above it they approach the ceiling. At -5 dB the
        // ceiling is 0.562 and the knee 0.337, so 0.562 comes out near 0.509. The slope is 1 at
        // the knee, so there is no corner.
        const double y = a <= knee ? a : knee + span * std::tanh((a - knee) / span);
        v = float(std::copysign(y, double(v)));
    }
    return out;
}

// ---------------------------------------------------------------- instruments

Buffer drumKick(int sr, double lowHz, double sweepHz, double decay) {
    Buffer b(samplesFor(decay * 4.0, sr));
    double ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        // The pitch drops from lowHz + sweepHz to lowHz with a 30 ms constant: 158 to 48 Hz for
        // the values in makeBgDrive.
        advance(ph, (lowHz + sweepHz * std::exp(-t / 0.03)) / sr);
        const double env = std::min(1.0, t / 0.001) * std::exp(-t / decay) * (1.0 - double(i) / b.size());
        // The envelope sits inside the tanh, so the loud start is driven hard and the tail becomes
        // a clean sine.
        b[i] = float(std::tanh(1.6 * std::sin(kTwoPi * ph) * env));
    }
    return b;
}

// Two sines at a ratio of 1.7 give the drum's body, and highpassed noise gives the wires. The
// noise comes from the caller's Rng, so the order in which a track renders its drums affects how
// they sound.
Buffer drumSnare(int sr, Rng& rng, double toneHz, double noiseDecay, double hpHz) {
    Buffer b(samplesFor(noiseDecay * 4.0, sr));
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        f.run(rng.bi(), hpHz, 0.7, sr);
        const double tone = (std::sin(kTwoPi * toneHz * t) + 0.5 * std::sin(kTwoPi * toneHz * 1.7 * t)) *
                            std::exp(-t / 0.045);
        const double noise = f.hp * std::exp(-t / noiseDecay);
        b[i] = float((0.55 * tone + 0.8 * noise) * std::min(1.0, t / 0.0008) * (1.0 - double(i) / b.size()));
    }
    return b;
}

// decay alone separates closed from open hats, as it also sets the length: 0.025 gives 0.125 s and
// 0.12 gives 0.6 s.
Buffer drumHat(int sr, Rng& rng, double decay, double hpHz) {
    Buffer b(samplesFor(decay * 5.0, sr));
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        f.run(rng.bi(), hpHz, 0.8, sr);
        b[i] = float(f.hp * std::exp(-t / decay) * std::min(1.0, t / 0.0005) * (1.0 - double(i) / b.size()));
    }
    return b;
}

Buffer drumClap(int sr, Rng& rng) {
    Buffer b(samplesFor(0.35, sr));
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        f.run(rng.bi(), 1300.0, 1.4, sr);
        double env = std::exp(-t / 0.09);
        // Three short bursts 11 ms apart, each falling with a 6 ms constant over the longer tail,
        // sound like several hands.
        for (double t0 : {0.0, 0.011, 0.022})
            if (t >= t0) env += 0.8 * std::exp(-(t - t0) / 0.006);
        b[i] = float(f.bp * env * std::min(1.0, t / 0.0005) * (1.0 - double(i) / b.size()));
    }
    return b;
}

Buffer drumCrash(int sr, Rng& rng) {
    Buffer b(samplesFor(1.6, sr));
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        f.run(rng.bi(), 5000.0, 0.6, sr);
        // A quick 50 ms fall gives the strike, and the slower 450 ms one carries the wash.
        b[i] = float(f.hp * (0.3 * std::exp(-t / 0.05) + 0.7 * std::exp(-t / 0.45)) *
                     std::min(1.0, t / 0.002) * (1.0 - double(i) / b.size()));
    }
    return b;
}

Buffer drumShaker(int sr, Rng& rng) {
    Buffer b(samplesFor(0.09, sr));
    Svf f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        f.run(rng.bi(), 6000.0, 1.0, sr);
        // The 12 ms rise is slow for a drum and makes a swish instead of a hit.
        const double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.025) * (1.0 - double(i) / b.size());
        b[i] = float(f.bp * env);
    }
    return b;
}

// Generic subtractive voice: oscillator mix -> envelope-swept lowpass -> ADSR.
struct SubVoice {
    // Stays the first member because the track makers write SubVoice name{sr}.
    int sr;
    double saw = 1.0, pulse = 0.0, pw = 0.5, sine = 0.0, triangle = 0.0;
    // Needs at least one entry, since the mix is divided by the square root of the count. A value
    // of 0.004 is about 7 cents sharp.
    std::vector<double> detune{0.0};  // ratios added per oscillator copy
    // The cutoff starts at cutBase + cutEnv and falls to cutBase with the constant cutTau; a
    // cutEnv of 0 keeps it still.
    double cutBase = 1000, cutEnv = 2000, cutTau = 0.1, q = 0.8;
    double a = 0.005, d = 0.2, s = 0.6, r = 0.1;
    double vibDepth = 0.0, vibRate = 5.5, vibDelay = 0.2;
    double drive = 0.0;
    std::uint64_t seed = 1;

    Buffer operator()(double hz, double gate) const {
        Buffer b(samplesFor(gate + r, sr));
        // Seeded from the settings and the pitch instead of a shared generator, so a note sounds
        // the same whatever was rendered before it.
        Rng rng(seed + std::uint64_t(hz * 1000.0));
        std::vector<double> ph(detune.size());
        for (double& p : ph) p = rng.uni();
        double sub = 0;
        Svf f;
        // Detuned copies drift in and out of phase, so their sum grows roughly with the square
        // root of their number; this keeps the loudness steady.
        const double norm = 1.0 / std::sqrt(double(detune.size()));
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double t = double(i) / sr;
            double vib = 0;
            if (vibDepth > 0 && t > vibDelay)
                vib = vibDepth * std::sin(kTwoPi * vibRate * (t - vibDelay)) *
                      std::min(1.0, (t - vibDelay) / 0.2);
            double x = 0;
            for (std::size_t k = 0; k < ph.size(); ++k) {
                const double dt = hz * (1.0 + detune[k]) * (1.0 + vib) / sr;
                if (saw != 0.0) x += saw * sawBL(ph[k], dt);
                if (pulse != 0.0) x += pulse * pulseBL(ph[k], dt, pw);
                if (triangle != 0.0) x += triangle * tri(ph[k]);
                advance(ph[k], dt);
            }
            x *= norm;
            // The sine is a single copy at the undetuned pitch, added after the scaling, so it
            // gives a steady low end under detuned oscillators.
            if (sine != 0.0) {
                x += sine * std::sin(kTwoPi * sub);
                advance(sub, hz * (1.0 + vib) / sr);
            }
            // Recomputing the coefficients needs a tangent, so it is done once per 16 samples,
            // 0.73 ms at the music rate. Sample 0 is included, so the filter is set before its
            // first tick.
            if (i % 16 == 0) f.set(cutBase + cutEnv * std::exp(-t / cutTau), q, sr);
            f.tick(x);
            double y = f.lp;
            // Dividing by drive leaves quiet signals almost unchanged and limits loud ones to
            // 1/drive, about 0.67 for a drive of 1.5.
            if (drive > 0) y = std::tanh(drive * y) / drive;
            b[i] = float(y * adsr(t, gate, a, d, s, r));
        }
        return b;
    }
};

// Electric-piano-like FM tine.
Buffer voiceKeys(int sr, double hz, double gate) {
    const double r = 0.25;
    Buffer b(samplesFor(gate + r, sr));
    double pc = 0, pm = 0, pt = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        // The modulation depth falls from 1.35 to 0.25, so the strike is rich in overtones and the
        // held note mellow.
        const double index = 0.25 + 1.1 * std::exp(-t / 0.18);
        const double x = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)) +
                         0.12 * std::sin(kTwoPi * pt) * std::exp(-t / 0.04);
        advance(pc, hz / sr);
        advance(pm, hz / sr);
        // Seven times the pitch would pass the usable range for high notes, so it stops at 0.45 of
        // the sample rate; at 22050 Hz that starts at 1417.5 Hz.
        advance(pt, std::min(hz * 7.0, 0.45 * sr) / sr);
        b[i] = float(x * adsr(t, gate, 0.003, 0.7, 0.35, r));
    }
    return b;
}

// Soft breathy flute-like lead.
Buffer voiceFlute(int sr, double hz, double gate) {
    const double r = 0.14;
    Buffer b(samplesFor(gate + r, sr));
    Rng rng(0xF1u + std::uint64_t(hz));
    Svf breath;
    double ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / sr;
        const double vib =
            t > 0.22 ? 0.005 * std::sin(kTwoPi * 5.0 * (t - 0.22)) * std::min(1.0, (t - 0.22) / 0.25) : 0.0;
        const double dt = hz * (1.0 + vib) / sr;
        // The breath noise is centred an octave above the note and so follows its pitch. Its
        // weight drops from 1.4 to 0.4 soon after the onset.
        breath.run(rng.bi(), hz * 2.0, 2.0, sr);
        const double x = 0.7 * tri(ph) + 0.35 * std::sin(kTwoPi * ph) + 0.12 * std::sin(2.0 * kTwoPi * ph) +
                         0.1 * breath.bp * (0.4 + std::exp(-t / 0.05));
        advance(ph, dt);
        b[i] = float(x * adsr(t, gate, 0.025, 0.3, 0.75, r));
    }
    return b;
}

// ---------------------------------------------------------------- tracks

// G major, 124 BPM: pulse lead, saw bass, offbeat stabs, straight rock beat.
Buffer makeBgDrive() {
    Song s(kMusicRate, 124.0, 16);
    const int sr = s.sr;
    const auto chords =
        chordList({"G", "D", "Em", "C", "G", "D", "Em", "C", "C", "D", "Bm", "Em", "C", "D", "G", "D"});
    const std::string melody =
        "D5 - B4 D5 - - G5 -   F#5 - E5 D5 - - A4 -   B4 - E5 G5 - F#5 E5 -   D5 - C5 B4 - - . . "
        "D5 - B4 D5 - - G5 -   A5 - G5 F#5 - - D5 -   G5 - E5 B4 - E5 F#5 -   G5 - - - E5 - D5 - "
        "E5 - E5 - G5 - E5 D5  F#5 - - D5 - - A4 -    B4 - D5 - F#5 - E5 D5   E5 - - - . . D5 E5 "
        "G5 - E5 - G5 - A5 G5  F#5 - D5 - A5 - F#5 -  G5 - - - D5 - B4 -      A4 - - - F#4 - A4 - ";
    Rng rng(0xD21BE);

    SubVoice lead{sr};
    lead.saw = 0.35;
    lead.pulse = 0.65;
    lead.pw = 0.3;
    lead.cutBase = 1100;
    lead.cutEnv = 2600;
    lead.cutTau = 0.12;
    lead.q = 0.9;
    lead.a = 0.004;
    lead.d = 0.18;
    lead.s = 0.6;
    lead.r = 0.1;
    lead.vibDepth = 0.004;
    lead.vibDelay = 0.18;
    lead.seed = 11;
    Instrument leadI(lead);
    playNotes(s, parseMelody(melody, 2, s.steps()), leadI,
              {{&s.dry, 0.55f}, {&s.echoSend, 0.32f}, {&s.verbSend, 0.2f}});

    SubVoice bass{sr};
    bass.saw = 0.8;
    bass.sine = 0.6;
    bass.cutBase = 220;
    bass.cutEnv = 1300;
    bass.cutTau = 0.06;
    bass.q = 1.0;
    bass.a = 0.003;
    bass.d = 0.12;
    bass.s = 0.7;
    bass.r = 0.04;
    bass.seed = 12;
    Instrument bassI(bass);
    // The wide gap of 0.35 of a step keeps the bass detached: a 2-step note is held for about 0.2
    // s.
    playNotes(s, bassLine(chords, "R-R-O-R-R-R-O-F-", 36), bassI, {{&s.dry, 0.36f}}, s.stepSec() * 0.35);

    SubVoice pad{sr};
    pad.saw = 1.0;
    pad.detune = {-0.004, 0.004};
    pad.cutBase = 1300;
    pad.cutEnv = 0;
    pad.q = 0.7;
    pad.a = 0.25;
    pad.d = 0.6;
    pad.s = 0.8;
    pad.r = 0.4;
    pad.seed = 13;
    SubVoice stab{sr};
    stab.saw = 0.0;
    stab.pulse = 1.0;
    stab.cutBase = 700;
    stab.cutEnv = 2200;
    stab.cutTau = 0.04;
    stab.a = 0.002;
    stab.d = 0.07;
    // With no sustain the stab dies away by itself even while the gate is open.
    stab.s = 0.0;
    stab.r = 0.04;
    stab.seed = 14;
    Instrument padI(pad), stabI(stab);
    for (int bar = 0; bar < s.bars; ++bar) {
        // chords is indexed by bar without a check, so the list above needs an entry for each bar
        // of the song.
        for (int m : voicing(chords[std::size_t(bar)], 55)) {
            // Held for the whole bar, with a 0.4 s release that overlaps the next chord; the last
            // bar's release wraps into the first.
            const Buffer& p = padI(midiHz(m), 16 * s.stepSec());
            Song::mix(s.dry, p, s.at(bar * 16), 0.07f);
            Song::mix(s.verbSend, p, s.at(bar * 16), 0.1f);
            const Buffer& st = stabI(midiHz(m + 12), s.stepSec());
            // Steps 2, 6, 10 and 14 lie halfway between the beats.
            for (int off : {2, 6, 10, 14}) Song::mix(s.dry, st, s.at(bar * 16 + off), 0.06f);
        }
    }

    const Buffer kick = drumKick(sr, 48, 110, 0.11);
    const Buffer snare = drumSnare(sr, rng, 190, 0.12, 1500);
    const Buffer hat = drumHat(sr, rng, 0.025, 6500);
    const Buffer ohat = drumHat(sr, rng, 0.12, 6000);
    const Buffer crash = drumCrash(sr, rng);
    for (int bar = 0; bar < s.bars; ++bar) {
        const bool chorus = bar >= 8;
        const bool fill = bar % 8 == 7;
        s.pattern(s.dry, kick, bar, bar % 2 ? "X.....x.X.x....." : "X.......X.x.....", 0.85f);
        s.pattern(s.dry, snare, bar, fill ? "....X.......xxXX" : "....X.......X...", 0.42f);
        // The reverb gets the plain backbeat even in fill bars, so the extra fill hits stay dry
        // and clear.
        s.pattern(s.verbSend, snare, bar, "....X.......X...", 0.3f);
        s.pattern(s.dry, hat, bar, chorus ? "xoxoxoxoxoxoxoxo" : "x.x.x.x.x.x.x.x.", 0.16f, &rng);
        if (bar % 2) s.pattern(s.dry, ohat, bar, "..............x.", 0.14f);
        if (bar % 8 == 0) s.pattern(s.dry, crash, bar, "x...............", 0.16f);
    }
    return master(s, 0.3f, 3, 0.25f, 0.2f, -20.0, -5.0);
}

// F major, 100 BPM, swung: keys comping, flute lead, round bass, shaker groove.
Buffer makeBgSunset() {
    // The swing moves odd 16ths alone. The melody's tokens are two steps long and the keys enter
    // at 0, 6 and 10, so these stay on the grid, while bass notes and shaker hits on odd steps
    // come late.
    Song s(kMusicRate, 100.0, 12, 0.16);
    const int sr = s.sr;
    const auto chords =
        chordList({"Fmaj7", "Am7", "Bbmaj7", "C", "Dm7", "Am7", "Bbmaj7", "C", "Gm7", "Bbmaj7", "C", "C7"});
    const std::string melody =
        "A4 - C5 - F5 - - E5   E5 - - - C5 - A4 -   D5 - - F5 - - D5 -   C5 - - - Bb4 - A4 G4 "
        "A4 - D5 - F5 - - A5   G5 - - E5 - - C5 -   F5 - - D5 - F5 G5 -  E5 - - - - - . . "
        "D5 - Bb4 - G4 - Bb4 D5  F5 - - - D5 - F5 -  G5 - - E5 - C5 - E5  G5 - - - E5 - C5 - ";
    Rng rng(0x5C0A5E7);

    Instrument flute([sr](double hz, double gate) { return voiceFlute(sr, hz, gate); });
    playNotes(s, parseMelody(melody, 2, s.steps()), flute,
              {{&s.dry, 0.5f}, {&s.echoSend, 0.3f}, {&s.verbSend, 0.3f}});

    SubVoice bass{sr};
    bass.saw = 0.0;
    bass.triangle = 0.35;
    bass.sine = 1.0;
    bass.cutBase = 500;
    bass.cutEnv = 600;
    bass.cutTau = 0.08;
    bass.q = 0.7;
    bass.a = 0.006;
    bass.d = 0.25;
    bass.s = 0.6;
    bass.r = 0.06;
    bass.drive = 1.5;
    bass.seed = 21;
    Instrument bassI(bass);
    playNotes(s, bassLine(chords, "R----R-F--R--O-.", 36), bassI, {{&s.dry, 0.46f}}, 0.03);

    SubVoice pad{sr};
    pad.saw = 0.0;
    pad.triangle = 1.0;
    pad.detune = {-0.003, 0.003};
    pad.cutBase = 900;
    pad.cutEnv = 0;
    pad.q = 0.6;
    pad.a = 0.5;
    pad.d = 1.0;
    pad.s = 0.9;
    pad.r = 0.6;
    pad.seed = 22;
    Instrument padI(pad);
    Instrument keys([sr](double hz, double gate) { return voiceKeys(sr, hz, gate); });
    for (int bar = 0; bar < s.bars; ++bar) {
        for (int m : voicing(chords[std::size_t(bar)], 55)) {
            const Buffer& p = padI(midiHz(m), 16 * s.stepSec());
            Song::mix(s.dry, p, s.at(bar * 16), 0.035f);
            Song::mix(s.verbSend, p, s.at(bar * 16), 0.06f);
            struct Hit {
                int at, len;
                float g;
            };
            for (Hit h : {Hit{0, 6, 1.0f}, Hit{6, 4, 0.7f}, Hit{10, 5, 0.85f}}) {
                // The hits cover steps 0 to 6, 6 to 10 and 10 to 15. Taking 0.03 s off separates
                // them and leaves the bar's last step to the release.
                const Buffer& k = keys(midiHz(m), h.len * s.stepSec() - 0.03);
                Song::mix(s.dry, k, s.at(bar * 16 + h.at), 0.075f * h.g);
                Song::mix(s.verbSend, k, s.at(bar * 16 + h.at), 0.05f * h.g);
            }
        }
    }

    const Buffer kick = drumKick(sr, 52, 90, 0.13);
    const Buffer snare = drumSnare(sr, rng, 230, 0.09, 2200);
    const Buffer shaker = drumShaker(sr, rng);
    const Buffer hat = drumHat(sr, rng, 0.03, 7000);
    for (int bar = 0; bar < s.bars; ++bar) {
        const bool fill = bar % 4 == 3;
        s.pattern(s.dry, kick, bar, fill ? "X......x..x...x." : "X......x..x.....", 0.8f);
        s.pattern(s.dry, snare, bar, fill ? "....X.......X.oo" : "....X.......X...", 0.33f);
        s.pattern(s.verbSend, snare, bar, "....X.......X...", 0.35f);
        s.pattern(s.dry, shaker, bar, "xoxoxoxoxoxoxoxo", 0.2f, &rng);
        s.pattern(s.dry, hat, bar, "..x...x...x...x.", 0.09f, &rng);
    }
    return master(s, 0.35f, 4, 0.22f, 0.28f, -20.0, -5.0);
}

// A minor, 128 BPM: four-on-the-floor, ducked supersaw pad, 16th arp, saw lead.
Buffer makeBgNeon() {
    Song s(kMusicRate, 128.0, 16);
    const int sr = s.sr;
    const auto chords =
        chordList({"Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G", "Em", "Am", "F", "G", "E", "E"});
    const std::string melody =
        "A4 - C5 - E5 - D5 C5   C5 - A4 - C5 - D5 -   E5 - - G5 - - E5 -   D5 - - - B4 - D5 - "
        "A4 - C5 - E5 - A5 -    G5 - F5 - E5 - C5 -   E5 - G5 - C6 - B5 -  G5 - - - - - . . "
        "F5 - A5 - C6 - A5 -    B5 - - G5 - - D5 -    E5 - G5 - B5 - G5 -  A5 - - - E5 - C5 - "
        "F5 - - A5 - - C6 -     B5 - - G5 - - D5 -    E5 - G#5 - B5 - G#5 - E5 - - - D5 - B4 - ";
    Rng rng(0x4E0A);

    SubVoice lead{sr};
    lead.saw = 1.0;
    lead.detune = {-0.0035, 0.0035};
    lead.cutBase = 1400;
    lead.cutEnv = 2400;
    lead.cutTau = 0.2;
    lead.q = 1.1;
    lead.a = 0.01;
    lead.d = 0.25;
    lead.s = 0.7;
    lead.r = 0.15;
    lead.vibDepth = 0.005;
    lead.vibDelay = 0.2;
    lead.seed = 31;
    Instrument leadI(lead);
    playNotes(s, parseMelody(melody, 2, s.steps()), leadI,
              {{&s.dry, 0.42f}, {&s.echoSend, 0.3f}, {&s.verbSend, 0.2f}});

    SubVoice bass{sr};
    bass.saw = 0.0;
    bass.pulse = 1.0;
    bass.sine = 0.5;
    bass.cutBase = 280;
    bass.cutEnv = 1500;
    bass.cutTau = 0.05;
    bass.q = 1.4;
    bass.a = 0.002;
    bass.d = 0.12;
    bass.s = 0.5;
    bass.r = 0.03;
    bass.seed = 32;
    Instrument bassI(bass);
    playNotes(s, bassLine(chords, "R-O-R-O-R-O-R-O-", 33), bassI, {{&s.dry, 0.26f}}, s.stepSec() * 0.4);

    SubVoice pad{sr};
    pad.saw = 1.0;
    pad.detune = {-0.006, 0.0, 0.006};
    pad.cutBase = 1700;
    pad.cutEnv = 0;
    pad.q = 0.8;
    pad.a = 0.08;
    pad.d = 0.6;
    pad.s = 0.7;
    pad.r = 0.35;
    pad.seed = 33;
    SubVoice arp{sr};
    arp.saw = 1.0;
    arp.cutBase = 700;
    arp.cutEnv = 3200;
    arp.cutTau = 0.05;
    arp.q = 1.2;
    arp.a = 0.002;
    arp.d = 0.09;
    arp.s = 0.0;
    arp.r = 0.05;
    arp.seed = 34;
    Instrument padI(pad), arpI(arp);
    // The pad gets its own bus so that the ducking below affects it alone, before it reaches the
    // dry and reverb buses.
    Buffer padBus(s.length(), 0.0f);
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto v = voicing(chords[std::size_t(bar)], 57);
        for (int m : v) Song::mix(padBus, padI(midiHz(m), 16 * s.stepSec()), s.at(bar * 16), 0.075f);
        // The three lowest chord notes an octave up, then the lowest two octaves up. Am is voiced
        // 57, 60, 64 and gives 69, 72, 76, 81.
        const int seq[4] = {v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24};
        for (int i = 0; i < 16; ++i) {
            const Buffer& a = arpI(midiHz(seq[i % 4]), s.stepSec() * 0.8);
            const float g = (i % 4 == 0) ? 0.075f : 0.055f;
            Song::mix(s.dry, a, s.at(bar * 16 + i), g);
            Song::mix(s.echoSend, a, s.at(bar * 16 + i), g * 0.8f);
        }
    }
    // sidechain-style pump on every beat
    const std::size_t beat = s.step * 4;
    for (std::size_t i = 0; i < padBus.size(); ++i) {
        const double tb = double(i % beat) / sr;
        // The dip takes 10 ms to set in, which avoids a click, and then recovers with a 120 ms
        // constant. At its deepest the pad keeps 0.4 of its level, and it is almost fully back
        // before the next beat at 0.47 s. The loop is a whole number of beats, so the pumping
        // carries over its end.
        const double duck = tb < 0.01 ? tb / 0.01 : std::exp(-(tb - 0.01) / 0.12);
        padBus[i] *= float(1.0 - 0.6 * duck);
        s.dry[i] += padBus[i];
        s.verbSend[i] += 0.8f * padBus[i];
    }

    const Buffer kick = drumKick(sr, 45, 130, 0.12);
    const Buffer clap = drumClap(sr, rng);
    const Buffer hat = drumHat(sr, rng, 0.02, 7500);
    const Buffer ohat = drumHat(sr, rng, 0.09, 6500);
    const Buffer crash = drumCrash(sr, rng);
    for (int bar = 0; bar < s.bars; ++bar) {
        const bool fill = bar % 8 == 7;
        s.pattern(s.dry, kick, bar, "X...X...X...X...", 0.85f);
        s.pattern(s.dry, clap, bar, fill ? "....X.......X.xX" : "....X.......X...", 0.4f);
        s.pattern(s.verbSend, clap, bar, "....X.......X...", 0.35f);
        s.pattern(s.dry, hat, bar, "xoxoxoxoxoxoxoxo", 0.1f, &rng);
        s.pattern(s.dry, ohat, bar, "..x...x...x...x.", 0.13f);
        if (bar % 8 == 0) s.pattern(s.dry, crash, bar, "x...............", 0.14f);
    }
    // An echo of 3 steps falls across the beat, and with a feedback of 0.45 it repeats longer than
    // in the other two tracks.
    return master(s, 0.45f, 3, 0.22f, 0.22f, -20.0, -5.0);
}

}  // namespace

// Returns 2 for wrong usage, 1 when an exception stops the run and 0 when all files are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skivo_synth OUTDIR\n");
        return 2;
    }
    try {
        const auto t0 = std::chrono::steady_clock::now();
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Audio";
        std::filesystem::create_directories(dir);
        struct Job {
            const char* name;
            int sr;
            Buffer (*make)();
        };
        const Job jobs[] = {
            {"Coin", kFxRate, makeCoin},           {"CarExplosion", kFxRate, makeExplosion},
            {"HighScore", kFxRate, makeHighScore}, {"Click", kFxRate, makeClick},
            {"Reward", kFxRate, makeReward},       {"Spin", kFxRate, makeSpin},
            {"BgDrive", kMusicRate, makeBgDrive},  {"BgSunset", kMusicRate, makeBgSunset},
            {"BgNeon", kMusicRate, makeBgNeon},
        };
        // Sounds are rendered and written one at a time, so if one fails, the files before it are
        // already on disk. Bad note names, miscounted melodies and write errors arrive at the
        // handler below.
        for (const Job& j : jobs) {
            const Buffer b = j.make();
            writeWav(dir / (std::string(j.name) + ".wav"), b, j.sr);
            std::printf("%-14s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", j.name, double(b.size()) / j.sr,
                        dbfs(peakOf(b)), dbfs(rmsOf(b)));
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("skivo_synth: wrote %zu files to %s in %.0f ms\n", std::size(jobs), dir.string().c_str(),
                    ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skivo_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
