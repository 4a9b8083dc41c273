// Synthesises the game's sound clips (mono Ogg Vorbis: effects at 44.1 kHz, music loops
// at 22.05 kHz) into content/sounds/. Vorbis is a tenth of the size of plain samples,
// which a page's first download feels.
// Everything is made from oscillators and seeded noise, so a run always writes the
// same files.   usage: synth [OUT_DIR]
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds each clip as a buffer of float samples, then writes it to disk as a WAV named after its
// entry in the table in main. A clip function shapes oscillators and filtered noise with
// envelopes, sample by sample, and scales the result with normalise; where fadeEnds is used, it
// runs last. Oscillators, filters and noise sources carry state from one sample to the next, so
// they are local to a clip or a note and the order of calls on them shapes the sound. Times are in
// seconds and become sample positions through framesFor.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// The doll's song sets the length of a green phase, so it must last exactly this.
constexpr double kSongLength = 6.008;

using Samples = std::vector<float>;

// Rounds to the nearest frame instead of truncating: 6.008 s is 264952.8 frames, which becomes
// 264953.
long long framesFor(double seconds) { return std::llround(seconds * kRate); }

// A small, seeded noise source (xorshift), in [-1, 1].
class Noise {
public:
    // A xorshift state of zero would stay zero forever, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Dividing by 2^31 maps the 32-bit state onto 0 to 2, and subtracting 1 centres it on
        // zero.
        return float(s_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t s_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
public:
    float run(float x, double cutoff) {
        // The coefficient is worked out on each call, so the cutoff may sweep from sample to
        // sample. At 900 Hz it is about 0.12, meaning the output moves 12% of the way to the input
        // per sample; a higher cutoff brings it nearer to 1.
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        y_ += float(a) * (x - y_);
        return y_;
    }

private:
    float y_ = 0;
};

// Equal temperament with note 69 at 440 Hz: 12 steps up doubles the frequency, so 81 gives 880 Hz
// and 72 about 523 Hz.
double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Phase-accumulating oscillator so frequency sweeps stay smooth.
class Osc {
public:
    // Advances by one sample and returns the phase in cycles, from 0 up to but not including 1.
    // The waveform methods all go through here, so call just one of them per sample on a given
    // oscillator; a second call would advance it twice and raise the pitch.
    double step(double hz) {
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return phase_;
    }
    float sine(double hz) { return float(std::sin(2 * kPi * step(hz))); }
    float triangle(double hz) {
        const double p = step(hz);
        return float(4 * std::abs(p - 0.5) - 1);
    }
    float square(double hz) { return step(hz) < 0.5 ? 1.0f : -1.0f; }
    float saw(double hz) { return float(2 * step(hz) - 1); }

private:
    double phase_ = 0;
};

// Attack, then decay to a sustain level, then release over the note's last seconds.
float adsr(double t, double length, double attack, double decay, double sustain, double release) {
    // Outside the note the level is zero. This also keeps the time left above zero further down,
    // so a release of 0 never divides by zero.
    if (t < 0 || t >= length) return 0;
    double v;
    if (t < attack) v = t / attack;
    else if (t < attack + decay) v = 1 - (1 - sustain) * (t - attack) / decay;
    else v = sustain;
    // The release scales whatever level the earlier stages gave, so a note too short to reach its
    // sustain still falls smoothly to zero. With sustain 0.65, release 0.06 and 0.03 s left, the
    // level is 0.65 * 0.5 = 0.325.
    const double left = length - t;
    if (left < release) v *= left / release;
    return float(v);
}

void normalise(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent or empty buffer has no peak to scale by and is left as it is.
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// Short fades at both ends so clips start and stop without a click.
void fadeEnds(Samples& s, double in, double out) {
    const long long n = static_cast<long long>(s.size());
    // Fades are cut to the clip's length so the indexes stay in range. If the two overlap, both
    // gains apply to the shared samples.
    const long long fi = std::min(n, framesFor(in)), fo = std::min(n, framesFor(out));
    for (long long i = 0; i < fi; ++i) s[size_t(i)] *= float(i) / float(fi);
    // Counts back from the end, so the last sample gets gain 0, just as the first does in the
    // fade-in.
    for (long long i = 0; i < fo; ++i) s[size_t(n - 1 - i)] *= float(i) / float(fo);
}

// A clip of `len` seconds whose every sample is `at(t)`, t in seconds from its start; the
// oscillators and noise `at` uses step along, sample by sample.
template <class F>
Samples sampled(double len, F at) {
    Samples s(size_t(framesFor(len)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = at(double(i) / kRate);
    return s;
}

// Adds `voice(t)` to the clip over `len` seconds from `start`, as far as the clip goes.
template <class F>
void mixIn(Samples& s, double start, double len, F voice) {
    const long long a = framesFor(start), n = framesFor(len), size = static_cast<long long>(s.size());
    for (long long i = 0; i < n && a + i < size; ++i) s[size_t(a + i)] += voice(double(i) / kRate);
}

// Scaled to `peak`, faded in and out over `in` and `out` seconds.
Samples finished(Samples s, float peak, double in = 0, double out = 0) {
    normalise(s, peak);
    fadeEnds(s, in, out);
    return s;
}

struct Note {
    int midi;  // 0 is a rest
    double beats;
};

// A melody on a soft voice: triangle with a little square for edge, light vibrato.
Samples melody(const std::vector<Note>& notes, double beat, double total, double squareMix, float level) {
    Samples out(size_t(framesFor(total)), 0.0f);
    double start = 0;
    for (size_t k = 0; k < notes.size(); ++k) {
        double len = notes[k].beats * beat;
        if (k + 1 == notes.size()) len = total - start;  // the last note rings to the end
        if (notes[k].midi > 0) {
            Osc tri, sq, vib;
            const double hz = noteHz(notes[k].midi);
            mixIn(out, start, len, [&](double t) {
                const double f = hz * (1 + 0.004 * vib.sine(5.5) * std::min(1.0, t / 0.3));
                const float v = tri.triangle(f) * float(1 - squareMix) + sq.square(f) * float(squareMix);
                return v * adsr(t, len, 0.012, 0.12, 0.65, std::min(0.06, len * 0.3)) * level;
            });
        }
        start += len;
    }
    return out;
}

Samples song() {
    // A sing-song call in C major: up and down around A4, a little run, home on C5.
    const std::vector<Note> notes = {
        {72, 1}, {69, 1}, {72, 1}, {74, 1},                                //
        {72, 1}, {69, 1}, {67, 2},                                         //
        {64, 0.5}, {67, 0.5}, {69, 0.5}, {72, 0.5}, {74, 1}, {72, 1},      //
        {69, 1}, {72, 2}};
    return finished(melody(notes, 0.4, kSongLength, 0.2, 0.5f), 0.7f, 0.002, 0.05);
}

Samples rope() {
    const double len = 0.35;
    Noise noise(11);
    LowPass lp, lp2;
    Osc o;
    return finished(sampled(len, [&](double t) {
        const double u = t / len;
        const double cutoff = 400 + 5000 * u;
        const float hiss = lp.run(noise.next(), cutoff) - lp2.run(noise.next(), cutoff * 0.3);
        const float zip = o.saw(300 + 1400 * u * u) * 0.25f;
        return (hiss + zip) * float(std::sin(kPi * u));
    }), 0.6f);
}

Samples take() {
    Osc o;
    return finished(sampled(0.12, [&](double t) {
        const double hz = 200 + 700 * std::exp(-t / 0.02);
        return o.sine(hz) * float(std::exp(-t / 0.03));
    }), 0.7f, 0.001, 0.01);
}

Samples shot() {
    Noise noise(23);
    LowPass lp;
    Osc thump;
    return finished(sampled(0.5, [&](double t) {
        const float crack = noise.next() * float(std::exp(-t / 0.018));
        const float body = lp.run(noise.next(), 900) * float(std::exp(-t / 0.12)) * 2.5f;
        const float low = thump.sine(110 * std::exp(-t / 0.2)) * float(std::exp(-t / 0.08));
        return crack + body + low;
    }), 0.9f, 0.0005, 0.05);
}

Samples blast() {
    Noise noise(37);
    LowPass lp1, lp2;
    Osc sub;
    return finished(sampled(1.6, [&](double t) {
        const float crack = noise.next() * float(std::exp(-t / 0.03));
        const float rumble = lp2.run(lp1.run(noise.next(), 300), 200) * 6.0f * float(std::exp(-t / 0.5));
        const float boom = sub.sine(55 * (1 + std::exp(-t / 0.1))) * float(std::exp(-t / 0.35));
        return crack * 0.6f + rumble + boom;
    }), 0.95f, 0.0005, 0.2);
}

// One second: a tick, then a lower tock; loops as a clock.
Samples tick() {
    Samples s(size_t(framesFor(1.0)), 0.0f);
    Noise noise(41);
    auto click = [&](double at, double hz) {
        mixIn(s, at, 0.03, [&, o = Osc()](double t) mutable {
            return (o.sine(hz) + noise.next() * 0.3f) * float(std::exp(-t / 0.004));
        });
    };
    click(0.0, 2400);
    click(0.5, 1700);
    return finished(s, 0.6f);
}

Samples cry() {
    const double len = 0.8;
    Osc o, v;
    return finished(sampled(len, [&](double t) {
        const double u = t / len;
        const double hz = (700 - 380 * u) * (1 + 0.03 * v.sine(7));
        const double p = o.step(hz);
        const float voice = float(std::sin(2 * kPi * p) + 0.4 * std::sin(4 * kPi * p) + 0.2 * std::sin(6 * kPi * p));
        return voice * adsr(t, len, 0.03, 0.1, 0.8, 0.3);
    }), 0.6f);
}

Samples coin() {
    const double len = 0.55;
    Samples s(size_t(framesFor(len)), 0.0f);
    auto bell = [&](double at, double hz, double length) {
        mixIn(s, at, length, [=, a = Osc(), b = Osc()](double t) mutable {
            return (a.sine(hz) + 0.3f * b.sine(hz * 2)) * float(std::exp(-t / 0.15)) * adsr(t, length, 0.002, 0.01, 1, 0.02);
        });
    };
    bell(0.0, noteHz(83), 0.09);
    bell(0.08, noteHz(88), 0.47);
    return finished(s, 0.6f);
}

Samples click() {
    Osc o;
    return finished(sampled(0.03, [&](double t) { return o.square(1500) * float(std::exp(-t / 0.005)); }), 0.4f,
                    0.0005, 0.005);
}

Samples win() {
    const std::vector<Note> notes = {{72, 1}, {76, 1}, {79, 1}, {84, 3}, {0, 0.5}, {79, 1}, {84, 4}};
    Samples s = melody(notes, 0.12, 1.8, 0.55, 0.5f);
    // A fifth under the last note makes it ring like brass.
    Samples low = melody({{0, 9.5}, {77, 4}}, 0.12, 1.8, 0.55, 0.3f);
    for (size_t i = 0; i < s.size(); ++i) s[i] += low[i];
    return finished(s, 0.7f, 0.002, 0.3);
}

Samples lose() {
    // Four falling steps, the last one long and wobbling.
    const double steps[] = {0, 0.4, 0.8, 1.2}, len = 2.4;
    const int midi[] = {67, 66, 65, 64};
    Samples s(size_t(framesFor(len)), 0.0f);
    LowPass lp;
    for (int k = 0; k < 4; ++k) {
        Osc o, v;
        const double noteLen = k == 3 ? len - steps[k] : 0.38;
        mixIn(s, steps[k], noteLen, [&](double t) {
            const double wobble = k == 3 ? 0.025 * v.sine(6) * std::min(1.0, t / 0.2) : 0;
            const double bend = k == 3 ? -0.03 * t : 0;
            return o.saw(noteHz(midi[k]) * (1 + wobble + bend)) * adsr(t, noteLen, 0.03, 0.1, 0.8, 0.1);
        });
    }
    for (float& v : s) v = lp.run(v, 1800);
    return finished(s, 0.7f, 0.002, 0.2);
}

// Two footsteps in 0.6 s, for looping while a runner runs.
Samples run() {
    Samples s(size_t(framesFor(0.6)), 0.0f);
    Noise noise(53);
    auto step = [&](double at, float level) {
        mixIn(s, at, 0.12, [&, lp = LowPass(), o = Osc()](double t) mutable {
            const float thud = lp.run(noise.next(), 700) * 3 + o.sine(90) * 0.5f;
            return thud * float(std::exp(-t / 0.025)) * level;
        });
    };
    step(0.0, 1.0f);
    step(0.3, 0.85f);
    return finished(s, 0.5f);
}

// A two-tone siren of one second; loops.
Samples alarm() {
    Osc o;
    LowPass lp;
    return finished(sampled(1.0, [&](double t) { return lp.run(o.square(t < 0.5 ? 880 : 660), 3000); }), 0.45f);
}

// ---- effects of the heist and the runner course ----

// The rope winding back in: a falling zip over a soft rattle.
Samples reel() {
    const double len = 0.4;
    Noise noise(61);
    LowPass lp;
    Osc o;
    return finished(sampled(len, [&](double t) {
        const double u = t / len;
        const float zip = o.saw(1500 - 1150 * u) * 0.35f;
        const float rattle = lp.run(noise.next(), 2500) * float(0.6 + 0.4 * std::sin(2 * kPi * 38 * t));
        return (zip + rattle) * float(std::sin(kPi * u));
    }), 0.5f);
}

// Air torn by something flying: band-passed noise that swells and fades.
Samples whoosh() {
    const double len = 0.45;
    Noise noise(67);
    LowPass lp, lp2;
    return finished(sampled(len, [&](double t) {
        const double u = t / len;
        const double cutoff = 500 + 2500 * std::sin(kPi * u);
        const float band = lp.run(noise.next(), cutoff) - lp2.run(noise.next(), cutoff * 0.25);
        return band * float(std::pow(std::sin(kPi * u), 1.5));
    }), 0.6f, 0.002, 0.02);
}

// The hand landing against a wall: a low body blow with a little grit.
Samples thud() {
    Noise noise(71);
    LowPass lp;
    Osc o;
    return finished(sampled(0.35, [&](double t) {
        const float body = o.sine(70 + 90 * std::exp(-t / 0.03)) * float(std::exp(-t / 0.09));
        const float grit = lp.run(noise.next(), 1200) * float(std::exp(-t / 0.03)) * 2;
        return body + grit;
    }), 0.85f, 0.0005, 0.05);
}

// A cracked wall giving way: a sharp snap, then crumbling bits.
Samples crack() {
    Noise noise(73);
    LowPass lp, rumbleLp;
    Samples s = sampled(0.9, [&](double t) {
        const float snap = noise.next() * float(std::exp(-t / 0.012)) * 1.5f;
        const float rumble = rumbleLp.run(noise.next(), 250) * 5 * float(std::exp(-t / 0.3));
        return snap + rumble;
    });
    // Falling pieces: short clicks scattered over the tail.
    Noise when(79);
    for (int k = 0; k < 14; ++k) {
        const double at = 0.08 + 0.7 * (when.next() * 0.5 + 0.5);
        mixIn(s, at, 0.02, [&](double t) { return lp.run(noise.next(), 3000) * float(std::exp(-t / 0.004)) * 1.2f; });
    }
    return finished(s, 0.85f, 0.0005, 0.1);
}

// The launch pad's spring: a rising, wobbling tone.
Samples boing() {
    Osc o, wob;
    return finished(sampled(0.5, [&](double t) {
        const double hz = (160 + 500 * (1 - std::exp(-t / 0.08))) * (1 + 0.12 * wob.sine(18) * std::exp(-t / 0.2));
        return o.triangle(hz) * float(std::exp(-t / 0.18));
    }), 0.65f, 0.001, 0.05);
}

// A guard's slap: a flat crack of skin with a short body.
Samples slap() {
    Noise noise(83);
    LowPass lp;
    Osc o;
    return finished(sampled(0.2, [&](double t) {
        const float hit = (noise.next() - lp.run(noise.next(), 1500)) * float(std::exp(-t / 0.015));
        const float body = o.sine(220 * std::exp(-t / 0.05)) * float(std::exp(-t / 0.04)) * 0.6f;
        return hit + body;
    }), 0.8f, 0.0003, 0.03);
}

// The run level's door: a creak up, then the clunk of the latch.
Samples door() {
    const double len = 0.9;
    Samples s(size_t(framesFor(len)), 0.0f);
    Osc o, buzz;
    Noise noise(89);
    LowPass lp;
    mixIn(s, 0, 0.6, [&](double t) {
        const double u = t / 0.6;
        // A creak is a fast train of tiny clicks: a buzz whose rate rises.
        const double rate = 45 + 40 * u;
        const float grain = buzz.step(rate) < 0.15 ? 1.0f : 0.0f;
        return lp.run(noise.next() * grain + o.saw(rate * 9) * 0.2f, 2200) * float(std::sin(kPi * u));
    });
    Osc low;
    mixIn(s, 0.6, 0.3, [&](double t) { return low.sine(90 * std::exp(-t / 0.1)) * float(std::exp(-t / 0.06)) * 1.5f; });
    return finished(s, 0.7f, 0.002, 0.05);
}

// A saw biting: a buzzing metallic grind.
Samples saw() {
    const double len = 0.6;
    Osc a, b, wob;
    Noise noise(97);
    LowPass lp;
    return finished(sampled(len, [&](double t) {
        const double u = t / len;
        const double hz = 420 * (1 + 0.05 * wob.sine(30));
        const float metal = a.saw(hz) * 0.5f + b.square(hz * 1.51) * 0.3f + lp.run(noise.next(), 4000) * 0.4f;
        return metal * float(std::min(1.0, t / 0.02) * (1 - u) * (1 - u));
    }), 0.6f, 0.001, 0.05);
}

// The doll turning round: a short two-note buzzer, low then lower.
Samples redLight() {
    const double len = 0.55;
    Osc o;
    LowPass lp;
    return finished(sampled(len, [&](double t) {
        const double hz = t < 0.22 ? noteHz(57) : noteHz(53);
        const double local = t < 0.22 ? t : t - 0.22;
        const double noteLen = t < 0.22 ? 0.22 : len - 0.22;
        return lp.run(o.square(hz), 1800) * adsr(local, noteLen, 0.005, 0.05, 0.8, 0.04);
    }), 0.45f);
}

// ---- music: loops at 22.05 kHz, quieter than any effect ----

// Renders notes into a loop of `length` seconds; what rings past the end wraps to
// the start, so the loop joins without a seam.
class Loop {
public:
    explicit Loop(double length) : s_(size_t(framesFor(length)), 0.0f) {}
    template <class Voice>
    void note(double at, double len, Voice&& voice) {
        const long long a = framesFor(at), n = framesFor(len), size = static_cast<long long>(s_.size());
        for (long long i = 0; i < n; ++i) s_[size_t((a + i) % size)] += voice(double(i) / kRate, len);
    }
    Samples& samples() { return s_; }

private:
    Samples s_;
};

// A sneaking tune for the menus and heists: walking bass, a plucked figure, soft drums.
Samples theme() {
    const double beat = 60.0 / 124, bar = 4 * beat;
    Loop loop(8 * bar);
    // A minor, F, C, E: each bar's root and its chord tones above.
    const int roots[] = {45, 45, 41, 41, 48, 48, 40, 40};
    const int chords[8][3] = {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {53, 57, 60},
                              {55, 60, 64}, {55, 60, 64}, {56, 59, 64}, {56, 59, 62}};
    for (int b = 0; b < 8; ++b) {
        const double at = b * bar;
        // Bass: root, root, fifth, octave, staccato eighths on the beats.
        const int bass[] = {roots[b], roots[b], roots[b] + 7, roots[b] + 12};
        for (int k = 0; k < 4; ++k) {
            const double hz = noteHz(bass[k] - 12);
            loop.note(at + k * beat, beat * 0.6, [hz, o = Osc()](double t, double len) mutable {
                return o.triangle(hz) * adsr(t, len, 0.005, 0.1, 0.6, 0.05) * 0.9f;
            });
        }
        // Pluck: chord tones in a rising and falling figure on the off-beats.
        const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            if (k % 2 == 0 && k != 0) continue;
            const double hz = noteHz(chords[b][order[k]] + 12);
            loop.note(at + k * beat / 2, 0.35, [hz, o = Osc(), q = Osc()](double t, double) mutable {
                return (o.triangle(hz) * 0.7f + q.square(hz) * 0.15f) * float(std::exp(-t / 0.09)) *
                       float(std::min(1.0, t / 0.003)) * 0.5f;
            });
        }
        // Drums: a soft kick on 1 and 3, a closed hat on every off-beat.
        for (int k = 0; k < 4; k += 2)
            loop.note(at + k * beat, 0.2, [o = Osc()](double t, double) mutable {
                return o.sine(50 + 80 * std::exp(-t / 0.02)) * float(std::exp(-t / 0.07)) * 0.8f;
            });
        for (int k = 0; k < 4; ++k)
            loop.note(at + k * beat + beat / 2, 0.05, [n = Noise(uint32_t(101 + b * 4 + k)), lp = LowPass()](double t, double) mutable {
                const float x = n.next();
                return (x - lp.run(x, 6000)) * float(std::exp(-t / 0.012)) * 0.35f;
            });
    }
    // A little lead call over the last two bars, so the loop has a shape.
    const Note lead[] = {{76, 1}, {74, 0.5}, {72, 0.5}, {71, 1}, {68, 1}};
    double t0 = 6 * bar;
    for (const Note& n : lead) {
        const double hz = noteHz(n.midi);
        loop.note(t0, n.beats * beat * 0.9, [hz, o = Osc(), v = Osc()](double t, double len) mutable {
            return o.triangle(hz * (1 + 0.005 * v.sine(5))) * adsr(t, len, 0.01, 0.1, 0.7, 0.05) * 0.45f;
        });
        t0 += n.beats * beat;
    }
    return finished(loop.samples(), 0.32f);
}

// The results screens: slow warm chords and a few bell notes.
Samples calm() {
    const double beat = 60.0 / 80, bar = 4 * beat;
    Loop loop(4 * bar);
    const int chords[4][4] = {{48, 55, 64, 67}, {45, 52, 60, 64}, {41, 53, 57, 64}, {43, 50, 59, 62}};
    for (int b = 0; b < 4; ++b) {
        for (int k = 0; k < 4; ++k) {
            const double hz = noteHz(chords[b][k]);
            loop.note(b * bar, bar + 0.6, [hz, o = Osc(), p = Osc()](double t, double len) mutable {
                return (o.triangle(hz) + 0.3f * p.sine(hz * 2.002)) * adsr(t, len, 0.6, 0.5, 0.7, 0.8) * 0.25f;
            });
        }
        const int bells[] = {chords[b][2] + 12, chords[b][3] + 12, chords[b][1] + 24};
        for (int k = 0; k < 3; ++k) {
            const double hz = noteHz(bells[k]);
            loop.note(b * bar + (k == 2 ? 2.5 : k) * beat, 1.5, [hz, o = Osc(), q = Osc()](double t, double) mutable {
                return (o.sine(hz) + 0.25f * q.sine(hz * 3)) * float(std::exp(-t / 0.4)) * float(std::min(1.0, t / 0.004)) *
                       0.3f;
            });
        }
    }
    return finished(loop.samples(), 0.28f);
}

// A runner level between the doll's songs: a heartbeat over a low drone.
Samples tension() {
    const double beat = 60.0 / 90;
    Loop loop(4 * beat);
    loop.note(0, 4 * beat, [o = Osc(), p = Osc()](double t, double) mutable {
        return (o.triangle(noteHz(33)) * 0.6f + p.sine(noteHz(45) * 1.003) * 0.3f) * float(0.8 + 0.2 * std::sin(2 * kPi * t / 2.6667));
    });
    for (int k = 0; k < 4; ++k)
        for (int h = 0; h < 2; ++h)
            loop.note(k * beat + h * 0.16, 0.2, [h, o = Osc()](double t, double) mutable {
                return o.sine(60 - 10 * h) * float(std::exp(-t / 0.05)) * float(std::min(1.0, t / 0.004)) * (h ? 1.4f : 2.0f);
            });
    return finished(loop.samples(), 0.3f);
}

// Halves the rate: a steep-ish low-pass first, so nothing folds back.
Samples halfRate(const Samples& s) {
    LowPass a, b, c;
    Samples out;
    out.reserve(s.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const float y = c.run(b.run(a.run(s[i], 9000), 9000), 9000);
        if (i % 2 == 0) out.push_back(y);
    }
    return out;
}

// The Ogg pages' checksum: CRC-32, polynomial 0x04c11db7, not reflected, from 0.
uint32_t oggCrc(const unsigned char* data, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= uint32_t(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// libsndfile numbers each Ogg stream at random; a fixed number per clip keeps a run
// writing the same bytes. Every page carries the number and a checksum over itself.
bool fixStreamNumber(const std::filesystem::path& file, uint32_t serial) {
    std::FILE* f = std::fopen(file.string().c_str(), "r+b");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    size_t at = 0;
    while (at + 27 <= bytes.size() && std::equal(bytes.begin() + long(at), bytes.begin() + long(at) + 4, "OggS")) {
        unsigned char* page = &bytes[at];
        size_t length = 27 + page[26];
        if (at + length > bytes.size()) break;
        for (int i = 0; i < page[26]; ++i) length += page[27 + i];
        if (at + length > bytes.size()) break;
        for (int i = 0; i < 4; ++i) page[14 + i] = (serial >> (8 * i)) & 0xff;
        std::fill(page + 22, page + 26, 0);
        const uint32_t crc = oggCrc(page, length);
        for (int i = 0; i < 4; ++i) page[22 + i] = (crc >> (8 * i)) & 0xff;
        at += length;
    }
    const bool whole = at == bytes.size();
    std::rewind(f);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written && whole;
}

// Quality 0 (smallest) to 1; at this one the game's short effects keep their attack.
constexpr double kVorbisQuality = 0.4;

bool writeOgg(const std::filesystem::path& file, const Samples& s, int rate = kRate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "synth: cannot write %s: %s\n", file.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    double quality = kVorbisQuality;
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const sf_count_t n = sf_writef_float(f, s.data(), sf_count_t(s.size()));
    sf_close(f);
    const uint32_t serial = uint32_t(std::hash<std::string>{}(file.filename().string()));
    if (!fixStreamNumber(file, serial)) {
        std::fprintf(stderr, "synth: cannot rewrite %s\n", file.string().c_str());
        return false;
    }
    return n == sf_count_t(s.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fprintf(stderr, "usage: synth [OUT_DIR]   (default: the content's sounds folder)\n");
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path out =
        argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(GRABDASH_SOURCE_DIR) / "content" / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "synth: cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::pair<const char*, std::function<Samples()>> clips[] = {
        {"song", song}, {"rope", rope},   {"take", take}, {"shot", shot}, {"blast", blast},
        {"tick", tick}, {"cry", cry},     {"coin", coin}, {"click", click}, {"win", win},
        {"lose", lose}, {"run", run},     {"alarm", alarm}, {"reel", reel}, {"whoosh", whoosh},
        {"thud", thud}, {"crack", crack}, {"boing", boing}, {"slap", slap}, {"door", door},
        {"saw", saw},   {"redlight", redLight}};
    for (const auto& [name, make] : clips) {
        const Samples s = make();
        const auto file = out / (std::string(name) + ".ogg");
        if (!writeOgg(file, s)) return 1;
        std::printf("%s  %.3f s\n", file.string().c_str(), double(s.size()) / kRate);
    }
    // Music loops are long; half the rate keeps the files small.
    const std::pair<const char*, std::function<Samples()>> loops[] = {
        {"music_theme", theme}, {"music_calm", calm}, {"music_tension", tension}};
    for (const auto& [name, make] : loops) {
        const Samples s = halfRate(make());
        const auto file = out / (std::string(name) + ".ogg");
        if (!writeOgg(file, s, kRate / 2)) return 1;
        std::printf("%s  %.3f s\n", file.string().c_str(), double(s.size()) / (kRate / 2));
    }
    return 0;
}
