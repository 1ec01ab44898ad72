#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// Oscillators read one cycle from a table with a 32-bit phase: the top bits index, the rest interpolate.
// A tone's harmonics are summed into its table once, so a voice costs one lookup per sample however
// rich it sounds.
constexpr int kTableBits = 11;
constexpr uint32_t kTableSize = 1u << kTableBits;
constexpr int kFracBits = 32 - kTableBits;
constexpr uint32_t kFracMask = (1u << kFracBits) - 1;
constexpr float kFracScale = 1.0f / static_cast<float>(1u << kFracBits);
constexpr double kPhaseUnit = 4294967296.0;  // one cycle

struct Wavetable {
    std::array<float, kTableSize + 1> v{};
};

const Wavetable& SineTable() {
    static const Wavetable table = [] {
        Wavetable t;
        for (uint32_t i = 0; i < kTableSize; ++i) t.v[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        t.v[kTableSize] = 0;
        return t;
    }();
    return table;
}

// Harmonic k of the table's entry i is the sine table at (k * i) mod size: exact, and no sin() per entry.
// With a cutoff, each harmonic of a note at `hz` is scaled as a one-pole low-pass would: a steady
// filter costs nothing per sample. Levels are normalised to the unfiltered wave, so filtering darkens
// and quietens as a real filter does.
Wavetable MakeTable(const std::vector<float>& harmonics, double hz, float cutoff) {
    const Wavetable& sine = SineTable();
    std::vector<float> filtered(harmonics);
    if (cutoff > 0)
        for (size_t k = 0; k < filtered.size(); ++k) {
            const double r = static_cast<double>(k + 1) * hz / cutoff;
            filtered[k] = static_cast<float>(harmonics[k] / std::sqrt(1 + r * r));
        }
    Wavetable t;
    float peak = 0;
    for (uint32_t i = 0; i < kTableSize; ++i) {
        float raw = 0, s = 0;
        for (size_t k = 0; k < harmonics.size(); ++k) {
            const float v = sine.v[(static_cast<uint32_t>(k + 1) * i) & (kTableSize - 1)];
            raw += harmonics[k] * v;
            s += filtered[k] * v;
        }
        t.v[i] = s;
        peak = std::max(peak, std::fabs(raw));
    }
    if (peak > 0)
        for (float& x : t.v) x /= peak;
    t.v[kTableSize] = t.v[0];
    return t;
}

inline float Lookup(const Wavetable& t, uint32_t phase) {
    const uint32_t i = phase >> kFracBits;
    const float f = static_cast<float>(phase & kFracMask) * kFracScale;
    return t.v[i] + (t.v[i + 1] - t.v[i]) * f;
}

double Hz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// One-pole low-pass coefficient for a cutoff; a cheap rational form of 1 - exp(-w), fine for tone colour.
inline float LowPassCoefficient(float cutoffHz) {
    const float w = static_cast<float>(kTwoPi) * cutoffHz / kRate;
    return w / (1.0f + w);
}

// A pitched voice: a wavetable (or a two-operator FM bell) through an ADSR envelope and a low-pass.
struct Tone {
    std::vector<float> harmonics{1.0f};
    float attack = 0.005f;   // seconds, linear rise
    float decay = 0.2f;      // seconds, time constant towards the sustain level
    float sustain = 0.7f;    // level held while the note is down
    float release = 0.08f;   // seconds, linear fall to silence after the note ends
    float cutoff = 0;        // Hz; 0 leaves the table as it is
    float cutoffEnvelope = 0;  // Hz added in proportion to the envelope: brighter at the attack
    float vibratoDepth = 0;  // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.15f;
    float glideFrom = 1;      // starts at this multiple of the pitch and slides to it
    float glideTime = 0.05f;  // time constant of the slide
    float fmRatio = 0;        // > 0: FM bell with this modulator ratio; the harmonics are ignored
    float fmIndex = 0;        // radians of phase modulation at the attack
    float fmDecay = 0.3f;     // time constant of the modulation depth
    float detuneCents = 0;    // > 0: a second, detuned voice for width

    bool operator==(const Tone&) const = default;
};

// A noise hit: drums, whooshes, ticks.
struct NoiseHit {
    float attack = 0.001f;
    float decay = 0.05f;   // time constant
    float length = 0.2f;   // seconds, including a short fade at the end
    float lowCut = 0;      // Hz, high-pass; 0: none
    float highCut = 0;     // Hz, low-pass at the start; 0: none
    float highCutEnd = 0;  // Hz, low-pass at the end (a sweep); 0: same as highCut
    float toneHz = 0;      // a sine body under the noise (snare)
    float toneMix = 0;
};

class Mix {
public:
    Mix(double seconds, bool loop)
        : frames_(static_cast<size_t>(seconds * kRate)), samples_(2 * frames_), loop_(loop) {}

    double Seconds() const { return static_cast<double>(frames_) / kRate; }

    void Note(double start, double gate, double hz, float gain, float pan, const Tone& tone) {
        NoteWith(TableFor(tone, hz), start, gate, hz, gain, pan, tone);
    }

    // The notes spread evenly from -pan to +pan.
    void Chord(double start, double gate, std::span<const int> notes, float gain, float pan,
               const Tone& tone) {
        float p = notes.size() > 1 ? -pan : 0;
        const float step = notes.size() > 1 ? 2 * pan / static_cast<float>(notes.size() - 1) : 0;
        for (int n : notes) {
            NoteWith(TableFor(tone, Hz(n)), start, gate, Hz(n), gain, p, tone);
            p += step;
        }
    }

    void Noise(double start, const NoiseHit& hit, float gain, float pan, uint32_t seed) {
        const size_t s0 = static_cast<size_t>(std::llround(start * kRate));
        if (s0 >= frames_) return;
        // In a loop the hit dies away before the end, like every note.
        const size_t room = loop_ ? frames_ - std::min(frames_, s0 + kRate * 3 / 100) : frames_ - s0;
        const size_t n = std::min(static_cast<size_t>(hit.length * kRate), room);
        if (n == 0) return;
        const size_t fade = std::min<size_t>(n, kRate / 200);
        const size_t attack = std::max<size_t>(1, static_cast<size_t>(hit.attack * kRate));
        const float decayMul = std::exp(-1.0f / (hit.decay * kRate));
        const float highStart = hit.highCut > 0 ? LowPassCoefficient(hit.highCut) : 1.0f;
        const float highEnd = hit.highCutEnd > 0 ? LowPassCoefficient(hit.highCutEnd) : highStart;
        const float lowA = hit.lowCut > 0 ? LowPassCoefficient(hit.lowCut) : 0.0f;
        const uint32_t toneInc = static_cast<uint32_t>(hit.toneHz / kRate * kPhaseUnit);
        const auto [gl, gr] = PanGains(pan);
        uint32_t state = seed * 2654435761u + 0x9E3779B9u;
        uint32_t phase = 0;
        float lowLp = 0, highLp = 0, level = 1;
        for (size_t i = 0; i < n; ++i) {
            // xorshift32: cheap and the same on every machine
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            float x = static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
            lowLp += lowA * (x - lowLp);
            if (hit.lowCut > 0) x -= lowLp;
            const float t = static_cast<float>(i) / static_cast<float>(n);
            highLp += (highStart + (highEnd - highStart) * t) * (x - highLp);
            x = highLp;
            if (hit.toneMix > 0) {
                x = x * (1 - hit.toneMix) + Lookup(SineTable(), phase) * hit.toneMix;
                phase += toneInc;
            }
            float env;
            if (i < attack) {
                env = static_cast<float>(i) / static_cast<float>(attack);
            } else {
                level *= decayMul;
                env = level;
            }
            if (i + fade >= n) env *= static_cast<float>(n - i) / static_cast<float>(fade);
            const float y = x * env * gain;
            samples_[2 * (s0 + i)] += y * gl;
            samples_[2 * (s0 + i) + 1] += y * gr;
        }
    }

    // Normalises, limits softly and fades the ends; a loop ends at silence so it joins without a click.
    std::shared_ptr<AudioClip> Finish(std::string name, float level, float drive) {
        RenderNotes();
        float peak = 0;
        for (float x : samples_) peak = std::max(peak, std::fabs(x));
        const float gain = peak > 0 ? drive / peak : 0.0f;
        const size_t fadeIn = std::min<size_t>(frames_, kRate / 500);
        const size_t fadeOut = std::min<size_t>(frames_, loop_ ? kRate / 50 : kRate / 200);
        for (size_t i = 0; i < frames_; ++i) {
            float edge = level;
            if (i < fadeIn) edge *= Smooth(static_cast<float>(i) / static_cast<float>(fadeIn));
            if (i + fadeOut >= frames_)
                edge *= Smooth(static_cast<float>(frames_ - 1 - i) / static_cast<float>(fadeOut));
            samples_[2 * i] = SoftLimit(samples_[2 * i] * gain) * edge;
            samples_[2 * i + 1] = SoftLimit(samples_[2 * i + 1] * gain) * edge;
        }
        return std::make_shared<AudioClip>(std::move(name), std::move(samples_), 2, kRate);
    }

private:
    static std::pair<float, float> PanGains(float pan) {
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * static_cast<float>(kTwoPi) / 8;
        return {std::cos(angle), std::sin(angle)};
    }
    static float Smooth(float t) { return t * t * (3 - 2 * t); }
    // Linear below the knee, then bends smoothly towards 1 (same slope at the knee, never reaching 1):
    // peaks are rounded, never clipped.
    static float SoftLimit(float x) {
        constexpr float knee = 0.6f;
        const float a = std::fabs(x);
        if (a <= knee) return x;
        const float u = (a - knee) / (1 - knee);
        const float y = knee + (1 - knee) * u / (1 + u);
        return x < 0 ? -y : y;
    }

    // Fixed filters are baked into the note's table; only a filter that follows the envelope runs per
    // sample.
    static bool BakedFilter(const Tone& tone) { return tone.cutoff > 0 && tone.cutoffEnvelope == 0; }

    // Notes are collected and rendered when the mix is finished (RenderNotes).
    void NoteWith(const Wavetable& table, double start, double gate, double hz, float gain, float pan,
                  const Tone& tone) {
        const size_t s0 = static_cast<size_t>(std::llround(start * kRate));
        if (s0 >= frames_) return;
        // In a loop every note must have died away by the end, so the join is silent.
        if (loop_) gate = std::min(gate, Seconds() - start - tone.release - 0.03);
        if (gate <= 0) return;
        NoteEvent e;
        e.start = s0;
        e.gateFrames = static_cast<size_t>(gate * kRate);
        e.releaseFrames = std::max<size_t>(1, static_cast<size_t>(tone.release * kRate));
        e.frames = std::min(e.gateFrames + e.releaseFrames, frames_ - s0);
        e.hz = hz;
        e.gain = gain;
        e.pan = pan;
        e.table = &table;
        e.tone = ToneIndex(tone);
        notes_.push_back(e);
    }

    // Tunes repeat themselves: a note of the same tone, pitch and length sounds the same every time (every
    // voice starts at phase 0), so each distinct note is rendered once, into one small scratch buffer, and
    // mixed in wherever it recurs.
    void RenderNotes() {
        auto key = [](const NoteEvent& e) { return std::tie(e.tone, e.hz, e.gateFrames, e.frames); };
        std::vector<const NoteEvent*> order;
        order.reserve(notes_.size());
        for (const NoteEvent& e : notes_) order.push_back(&e);
        std::stable_sort(order.begin(), order.end(),
                         [&](const NoteEvent* x, const NoteEvent* y) { return key(*x) < key(*y); });
        std::vector<float> voice;
        for (size_t i = 0; i < order.size(); ++i) {
            const NoteEvent& e = *order[i];
            if (i == 0 || key(*order[i - 1]) != key(e)) {
                voice.assign(e.frames, 0.0f);
                RenderVoice(*e.table, tones_[e.tone], e.hz, e.gateFrames, e.releaseFrames, voice.data(), e.frames);
            }
            const auto [panL, panR] = PanGains(e.pan);
            const float gl = panL * e.gain, gr = panR * e.gain;
            float* out = samples_.data() + 2 * e.start;
            for (size_t j = 0; j < e.frames; ++j) {
                out[2 * j] += voice[j] * gl;
                out[2 * j + 1] += voice[j] * gr;
            }
        }
        notes_.clear();
    }

    // One voice, mono, at full gain, into `dst` (n samples).
    // Everything but the oscillator moves at a control rate of one value per block of samples: pitch
    // (glide, vibrato), the filter, the FM depth, and the envelope, which is exact at block edges and
    // linear between them. The per-sample work is a table lookup or two and a multiply-add.
    static void RenderVoice(const Wavetable& table, const Tone& tone, double hz, size_t gateFrames,
                            size_t releaseFrames, float* dst, size_t n) {
        constexpr size_t kBlock = 32;
        const size_t attack = std::max<size_t>(1, static_cast<size_t>(tone.attack * kRate));
        const double decayRate = -1.0 / (tone.decay * kRate);  // per sample, natural log
        // The decay is exponential; block edges advance it by a cached factor instead of calling exp().
        size_t decayAt = 0, stepCached = 0;
        double decayValue = 1, stepFactor = 1;
        auto decay = [&](size_t since) {
            if (since != decayAt) {
                const size_t step = since - decayAt;
                if (step != stepCached) {
                    stepCached = step;
                    stepFactor = std::exp(decayRate * static_cast<double>(step));
                }
                decayValue *= stepFactor;
                decayAt = since;
            }
            return static_cast<float>(decayValue);
        };
        auto held = [&](size_t i) {
            if (i < attack) return static_cast<float>(i) / static_cast<float>(attack);
            return tone.sustain + (1 - tone.sustain) * decay(i - attack);
        };
        const float releaseFrom =
            gateFrames < attack
                ? static_cast<float>(gateFrames) / static_cast<float>(attack)
                : tone.sustain + (1 - tone.sustain) *
                                     static_cast<float>(std::exp(decayRate * double(gateFrames - attack)));
        auto envelope = [&](size_t i) {
            if (i < gateFrames) return held(i);
            if (i >= gateFrames + releaseFrames) return 0.0f;
            return releaseFrom * (1 - static_cast<float>(i - gateFrames) / static_cast<float>(releaseFrames));
        };
        const bool fm = tone.fmRatio > 0;
        const float fmBlock = fm ? std::exp(-static_cast<float>(kBlock) / (tone.fmDecay * kRate)) : 0.0f;
        const float fmScale = tone.fmIndex * static_cast<float>(kPhaseUnit / kTwoPi);
        const float glideMul = std::exp(-static_cast<float>(kBlock) / (tone.glideTime * kRate));
        const double baseInc = hz / kRate * kPhaseUnit;
        const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
        const bool unison = !fm && tone.detuneCents > 0;
        const uint32_t vibInc = static_cast<uint32_t>(tone.vibratoRate * kBlock / kRate * kPhaseUnit);
        const float vibDepth = tone.vibratoDepth * 0.05776f;  // semitones to a frequency ratio (ln 2 / 12)
        const size_t vibStart = static_cast<size_t>(tone.vibratoDelay * kRate);
        const bool filtered = tone.cutoff > 0 && !BakedFilter(tone);
        const float voiceGain = unison ? 0.5f : 1.0f;
        const Wavetable& sine = SineTable();

        uint32_t phase = 0, phase2 = 0x40000000u, modPhase = 0, vibPhase = 0;
        float glide = tone.glideFrom - 1, lp = 0;
        float levelStart = envelope(0);
        float fmStart = 1;
        for (size_t b0 = 0; b0 < n; b0 += kBlock) {
            const size_t b1 = std::min(n, b0 + kBlock);
            const float span = static_cast<float>(b1 - b0);
            const float levelEnd = envelope(b1);
            const float levelStep = (levelEnd - levelStart) / span;
            double ratio = 1 + glide;
            glide *= glideMul;
            if (vibDepth > 0 && b0 >= vibStart) {
                const float ramp = std::min(1.0f, static_cast<float>(b0 - vibStart) / (0.2f * kRate));
                ratio *= 1 + vibDepth * ramp * Lookup(sine, vibPhase);
                vibPhase += vibInc;
            }
            const uint32_t inc = static_cast<uint32_t>(baseInc * ratio);
            if (fm) {
                const float fmEnd = fmStart * fmBlock;  // the last block may be short: close enough for a depth
                const float fmStep = (fmEnd - fmStart) / span;
                const uint32_t modInc = static_cast<uint32_t>(static_cast<double>(inc) * tone.fmRatio);
                for (size_t j = 0; j < b1 - b0; ++j) {
                    const float k = static_cast<float>(j);
                    const float mod = fmScale * (fmStart + fmStep * k) * Lookup(sine, modPhase);
                    const float x = Lookup(sine, phase + static_cast<uint32_t>(static_cast<int64_t>(mod))) *
                                    (levelStart + levelStep * k);
                    dst[b0 + j] = x * voiceGain;
                    phase += inc;
                    modPhase += modInc;
                }
                fmStart = fmEnd;
            } else if (filtered) {
                const float c = LowPassCoefficient(tone.cutoff + tone.cutoffEnvelope * levelStart);
                const uint32_t inc2 = unison ? static_cast<uint32_t>(baseInc * ratio * detune) : 0;
                for (size_t j = 0; j < b1 - b0; ++j) {
                    float raw = Lookup(table, phase);
                    if (unison) {
                        raw += Lookup(table, phase2);
                        phase2 += inc2;
                    }
                    lp += c * (raw - lp);
                    phase += inc;
                    const float x = lp * (levelStart + levelStep * static_cast<float>(j));
                    dst[b0 + j] = x * voiceGain;
                }
            } else if (unison) {
                const uint32_t inc2 = static_cast<uint32_t>(baseInc * ratio * detune);
                for (size_t j = 0; j < b1 - b0; ++j) {
                    const float x = (Lookup(table, phase) + Lookup(table, phase2)) *
                                    (levelStart + levelStep * static_cast<float>(j));
                    phase += inc;
                    phase2 += inc2;
                    dst[b0 + j] = x * voiceGain;
                }
            } else {
                for (size_t j = 0; j < b1 - b0; ++j) {
                    const float x = Lookup(table, phase) * (levelStart + levelStep * static_cast<float>(j));
                    phase += inc;
                    dst[b0 + j] = x * voiceGain;
                }
            }
            levelStart = levelEnd;
        }
    }

    const Wavetable& TableFor(const Tone& tone, double hz) {
        if (tone.fmRatio > 0) return SineTable();
        const double key = BakedFilter(tone) ? hz : 0.0;
        const float cutoff = BakedFilter(tone) ? tone.cutoff : 0.0f;
        for (const CachedTable& c : tables_)
            if (c.hz == key && c.cutoff == cutoff && c.harmonics == tone.harmonics) return *c.table;
        auto table = std::make_unique<Wavetable>(MakeTable(tone.harmonics, key, cutoff));
        tables_.push_back({tone.harmonics, key, cutoff, std::move(table)});
        return *tables_.back().table;
    }

    struct NoteEvent {
        size_t start, gateFrames, releaseFrames, frames;
        double hz;
        float gain, pan;
        const Wavetable* table;
        size_t tone;  // index into tones_
    };

    size_t ToneIndex(const Tone& tone) {
        for (size_t i = 0; i < tones_.size(); ++i)
            if (tones_[i] == tone) return i;
        tones_.push_back(tone);
        return tones_.size() - 1;
    }

    struct CachedTable {
        std::vector<float> harmonics;
        double hz;
        float cutoff;
        std::unique_ptr<Wavetable> table;
    };

    size_t frames_;
    std::vector<float> samples_;  // interleaved stereo
    bool loop_;
    std::vector<CachedTable> tables_;
    std::vector<Tone> tones_;
    std::vector<NoteEvent> notes_;
};

// Timing of a tune in beats.
struct Tempo {
    double bpm;
    double operator()(double beats) const { return beats * 60.0 / bpm; }
};

struct MelodyNote {
    double beat;
    double beats;
    int note;
};

// --- instruments --------------------------------------------------------------------------------

Tone Bell(float ratio = 3, float index = 2, float decay = 0.35f) {
    Tone t;
    t.fmRatio = ratio;
    t.fmIndex = index;
    t.fmDecay = 0.15f;
    t.attack = 0.002f;
    t.decay = decay;
    t.sustain = 0;
    t.release = 0.2f;
    return t;
}

Tone Pluck(float brightness) {
    Tone t;
    t.harmonics = {1, 0.45f, 0.25f, 0.12f, 0.06f};
    t.attack = 0.003f;
    t.decay = 0.16f;
    t.sustain = 0;
    t.release = 0.08f;
    t.cutoff = 900;
    t.cutoffEnvelope = brightness;
    return t;
}

Tone Kick() {
    Tone t;
    t.attack = 0.001f;
    t.decay = 0.14f;
    t.sustain = 0;
    t.release = 0.05f;
    t.glideFrom = 3.2f;
    t.glideTime = 0.03f;
    return t;
}

NoiseHit Hat(float length) {
    NoiseHit h;
    h.decay = length * 0.3f;
    h.length = length;
    h.lowCut = 6500;
    return h;
}

NoiseHit Snare() {
    NoiseHit h;
    h.decay = 0.07f;
    h.length = 0.22f;
    h.lowCut = 900;
    h.highCut = 7000;
    h.toneHz = 185;
    h.toneMix = 0.35f;
    return h;
}

NoiseHit Whoosh(float length, float from, float to) {
    NoiseHit h;
    h.attack = length * 0.45f;
    h.decay = length * 0.25f;
    h.length = length;
    h.lowCut = 250;
    h.highCut = from;
    h.highCutEnd = to;
    return h;
}

}  // namespace

// --- effects --------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> Synth::Click() {
    Mix mix(0.07, false);
    Tone tick;
    tick.attack = 0.0008f;
    tick.decay = 0.012f;
    tick.sustain = 0;
    tick.release = 0.02f;
    mix.Note(0, 0.02, 1900, 0.6f, 0, tick);
    tick.decay = 0.02f;
    mix.Note(0, 0.025, 950, 0.45f, 0, tick);
    NoiseHit snap = Hat(0.012f);
    snap.lowCut = 3000;
    mix.Noise(0, snap, 0.25f, 0, 1);
    return mix.Finish("click", 0.85f, 1.0f);
}

std::shared_ptr<AudioClip> Synth::PageChange() {
    Mix mix(0.75, false);
    mix.Noise(0, Whoosh(0.42f, 500, 4200), 0.55f, -0.2f, 2);
    const Tone chime = Bell(2, 1.4f, 0.3f);
    mix.Note(0.10, 0.25, Hz(79), 0.26f, -0.25f, chime);  // G5
    mix.Note(0.19, 0.35, Hz(84), 0.30f, 0.25f, chime);   // C6
    return mix.Finish("pageChange", 0.8f, 1.0f);
}

std::shared_ptr<AudioClip> Synth::CarChange() {
    Mix mix(0.5, false);
    Tone rev;
    rev.harmonics = {1, 0.5f, 0.33f, 0.25f, 0.2f};
    rev.attack = 0.006f;
    rev.decay = 0.12f;
    rev.sustain = 0.35f;
    rev.release = 0.09f;
    rev.cutoff = 700;
    rev.cutoffEnvelope = 2200;
    rev.glideFrom = 0.6f;
    rev.glideTime = 0.06f;
    mix.Note(0.0, 0.12, Hz(57), 0.5f, -0.15f, rev);   // A3, sliding up into place
    mix.Note(0.11, 0.2, Hz(64), 0.5f, 0.15f, rev);    // E4
    mix.Noise(0, Whoosh(0.3f, 800, 3000), 0.3f, 0, 3);
    return mix.Finish("carChange", 0.85f, 1.0f);
}

std::shared_ptr<AudioClip> Synth::Star() {
    Mix mix(0.95, false);
    const Tone bell = Bell(3, 1.8f, 0.3f);
    mix.Note(0.00, 0.3, Hz(88), 0.35f, -0.3f, bell);  // E6
    mix.Note(0.07, 0.3, Hz(91), 0.35f, 0.0f, bell);   // G6
    mix.Note(0.14, 0.5, Hz(96), 0.40f, 0.3f, bell);   // C7
    const Tone shimmer = Bell(2, 0.8f, 0.25f);
    mix.Note(0.20, 0.4, Hz(103), 0.10f, 0.5f, shimmer);  // G7, a glint on top
    return mix.Finish("star", 0.9f, 1.0f);
}

std::shared_ptr<AudioClip> Synth::Fail() {
    Mix mix(2.0, false);
    Tone wah;
    wah.harmonics = {1, 0.6f, 0.4f, 0.3f, 0.2f, 0.12f};
    wah.attack = 0.03f;
    wah.decay = 0.2f;
    wah.sustain = 0.6f;
    wah.release = 0.12f;
    wah.cutoff = 450;
    wah.cutoffEnvelope = 1600;
    const int notes[] = {67, 66, 65};  // G4, F#4, F4: the sad slide down
    for (int i = 0; i < 3; ++i) {
        mix.Note(0.32 * i, 0.22, Hz(notes[i]), 0.45f, 0, wah);
        mix.Note(0.32 * i, 0.22, Hz(notes[i] - 12), 0.2f, 0, wah);
    }
    wah.vibratoDepth = 0.35f;
    wah.vibratoRate = 6;
    wah.vibratoDelay = 0.1f;
    wah.release = 0.35f;
    mix.Note(0.96, 0.65, Hz(64), 0.45f, 0, wah);  // E4, held and wobbling
    mix.Note(0.96, 0.65, Hz(52), 0.2f, 0, wah);
    return mix.Finish("fail", 0.85f, 1.0f);
}

std::shared_ptr<AudioClip> Synth::Finish() {
    Mix mix(1.65, false);
    Tone brass;
    brass.harmonics = {1, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f};
    brass.attack = 0.015f;
    brass.decay = 0.25f;
    brass.sustain = 0.7f;
    brass.release = 0.3f;
    brass.cutoff = 900;
    brass.cutoffEnvelope = 2500;
    brass.vibratoDepth = 0.12f;
    brass.vibratoDelay = 0.3f;
    const int run[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) mix.Note(0.1 * i, 0.085, Hz(run[i]), 0.35f, 0, brass);
    const int chord[] = {72, 76, 79, 84};
    mix.Chord(0.3, 0.95, chord, 0.22f, 0.4f, brass);
    mix.Note(0.3, 0.95, Hz(48), 0.35f, 0, Pluck(400));  // C3 under it
    Tone low = brass;
    low.vibratoDepth = 0;
    mix.Note(0.3, 0.95, Hz(48), 0.25f, 0, low);
    const Tone bell = Bell(3, 2, 0.4f);
    mix.Note(0.34, 0.4, Hz(96), 0.18f, -0.4f, bell);  // C7
    mix.Note(0.44, 0.4, Hz(100), 0.16f, 0.4f, bell);  // E7
    NoiseHit cymbal = Hat(1.1f);
    cymbal.lowCut = 4500;
    cymbal.decay = 0.35f;
    mix.Noise(0.3, cymbal, 0.16f, 0.1f, 4);
    return mix.Finish("finish", 0.9f, 1.0f);
}

// --- music ----------------------------------------------------------------------------------------

// Calm and bright: C  G  Am  F  C  G  F  G at 128 BPM, 8 bars (15 s); the last G leads back to the C.
std::shared_ptr<AudioClip> Synth::MenuTune() {
    const Tempo at{128};
    Mix mix(at(32), true);

    struct Bar {
        int root;
        std::array<int, 3> chord;
    };
    const Bar bars[8] = {
        {36, {{60, 64, 67}}}, {43, {{59, 62, 67}}}, {45, {{60, 64, 69}}}, {41, {{60, 65, 69}}},
        {36, {{60, 64, 67}}}, {43, {{59, 62, 67}}}, {41, {{60, 65, 69}}}, {43, {{59, 62, 67}}},
    };

    Tone pad;
    pad.harmonics = {1, 0.5f, 0.25f, 0.12f};
    pad.attack = 0.25f;
    pad.decay = 0.8f;
    pad.sustain = 0.6f;
    pad.release = 0.45f;
    pad.cutoff = 1500;
    pad.detuneCents = 7;

    Tone bass;
    bass.harmonics = {1, 0.35f, 0.1f};
    bass.attack = 0.008f;
    bass.decay = 0.25f;
    bass.sustain = 0.5f;
    bass.release = 0.1f;
    bass.cutoff = 600;

    const Tone arp = Pluck(2200);
    const Tone kick = Kick();

    for (int b = 0; b < 8; ++b) {
        const double bar = 4.0 * b;
        mix.Chord(at(bar), at(4) - 0.05, bars[b].chord, 0.11f, 0.5f, pad);
        // Bass: long root, a pickup, the octave
        mix.Note(at(bar), at(1.4), Hz(bars[b].root), 0.5f, 0, bass);
        mix.Note(at(bar + 1.5), at(0.4), Hz(bars[b].root), 0.4f, 0, bass);
        mix.Note(at(bar + 2), at(1.4), Hz(bars[b].root + 12), 0.42f, 0, bass);
        mix.Note(at(bar + 3.5), at(0.4), Hz(bars[b].root + 7), 0.38f, 0, bass);
        // Arpeggio an octave up, swaying left and right
        const std::array<int, 3>& tones = bars[b].chord;
        const int order[8] = {0, 2, 1, 2, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            mix.Note(at(bar + 0.5 * e), at(0.4), Hz(tones[static_cast<size_t>(order[e])] + 12), 0.11f,
                     e % 2 ? 0.45f : -0.45f, arp);
        // Soft pulse: kick on 1 and 3, a shaker on the off-beats
        mix.Note(at(bar), 0.12, 55, 0.45f, 0, kick);
        mix.Note(at(bar + 2), 0.12, 55, 0.4f, 0, kick);
        for (int e = 0; e < 4; ++e)
            mix.Noise(at(bar + e + 0.5), Hat(0.05f), 0.06f, 0.3f, static_cast<uint32_t>(100 + b * 8 + e));
    }

    const MelodyNote melody[] = {
        {0, 1, 76},    {1, 0.5, 74},  {1.5, 0.5, 76}, {2, 2, 79},                                 // C
        {4, 1, 74},    {5, 0.5, 71},  {5.5, 0.5, 74}, {6, 1.5, 79},  {7.5, 0.5, 77},              // G
        {8, 1, 76},    {9, 1, 72},    {10, 1, 69},    {11, 1, 72},                                // Am
        {12, 1.5, 69}, {13.5, 0.5, 72}, {14, 2, 77},                                              // F
        {16, 1, 79},   {17, 0.5, 76}, {17.5, 0.5, 79}, {18, 2, 84},                               // C
        {20, 1, 83},   {21, 0.5, 79}, {21.5, 0.5, 74}, {22, 2, 79},                               // G
        {24, 1, 81},   {25, 1, 77},   {26, 1, 72},    {27, 1, 77},                                // F
        {28, 1.5, 74}, {29.5, 0.5, 76}, {30, 1, 77},  {31, 0.75, 74},                             // G
    };
    Tone flute;
    flute.harmonics = {1, 0.08f, 0.22f, 0.03f, 0.08f};
    flute.attack = 0.025f;
    flute.decay = 0.35f;
    flute.sustain = 0.75f;
    flute.release = 0.14f;
    flute.cutoff = 3200;
    flute.vibratoDepth = 0.15f;
    flute.vibratoDelay = 0.2f;
    const Tone sparkle = Bell(2, 1.2f, 0.25f);
    for (const MelodyNote& m : melody) {
        mix.Note(at(m.beat), at(m.beats) - 0.04, Hz(m.note), 0.3f, 0.05f, flute);
        mix.Note(at(m.beat), at(std::min(m.beats, 0.5)), Hz(m.note + 12), 0.05f, -0.1f, sparkle);
    }
    return mix.Finish("menuTune", 0.55f, 1.15f);
}

// Driving: Am  F  C  G twice at 140 BPM, 8 bars (13.7 s): four-on-the-floor, eighth-note bass,
// off-beat stabs and a bright lead.
std::shared_ptr<AudioClip> Synth::GameTune() {
    const Tempo at{140};
    Mix mix(at(32), true);

    struct Bar {
        int root;
        std::array<int, 3> chord;
    };
    const Bar bars[4] = {{45, {{69, 72, 76}}}, {41, {{69, 72, 77}}}, {48, {{67, 72, 76}}}, {43, {{67, 71, 74}}}};

    Tone bass;
    bass.harmonics = {1, 0.5f, 0.33f, 0.25f, 0.2f};
    bass.attack = 0.004f;
    bass.decay = 0.1f;
    bass.sustain = 0.45f;
    bass.release = 0.04f;
    bass.cutoff = 500;
    bass.cutoffEnvelope = 1500;

    Tone stab;
    stab.harmonics = {1, 0, 0.33f, 0, 0.2f, 0, 0.14f};
    stab.attack = 0.004f;
    stab.decay = 0.08f;
    stab.sustain = 0.3f;
    stab.release = 0.06f;
    stab.cutoff = 1200;
    stab.cutoffEnvelope = 2500;

    const Tone kick = Kick();
    const NoiseHit snare = Snare();
    const int bassPattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};

    for (int b = 0; b < 8; ++b) {
        const Bar& chord = bars[b % 4];
        const double bar = 4.0 * b;
        for (int e = 0; e < 8; ++e)
            mix.Note(at(bar + 0.5 * e), at(0.42), Hz(chord.root + bassPattern[e]), 0.38f, 0, bass);
        for (int beat = 0; beat < 4; ++beat) {
            mix.Note(at(bar + beat), 0.1, 52, 0.75f, 0, kick);
            if (beat % 2 == 1)
                mix.Noise(at(bar + beat), snare, 0.42f, 0.05f, static_cast<uint32_t>(200 + b * 4 + beat));
            mix.Chord(at(bar + beat + 0.5), 0.11, chord.chord, 0.075f, 0.35f, stab);
        }
        for (int e = 0; e < 8; ++e) {
            const bool open = (b % 2 == 1) && e == 7;
            mix.Noise(at(bar + 0.5 * e), Hat(open ? 0.22f : 0.045f), e % 2 ? 0.12f : 0.07f, -0.3f,
                      static_cast<uint32_t>(300 + b * 8 + e));
        }
    }

    const MelodyNote lead[] = {
        // Bars 1-4: the riff
        {0, 0.5, 69}, {0.5, 0.5, 72}, {1, 0.5, 76}, {1.5, 1, 81}, {2.5, 0.5, 79}, {3, 1, 76},
        {4, 0.5, 72}, {4.5, 0.5, 77}, {5, 0.5, 81}, {5.5, 1, 84}, {6.5, 0.5, 81}, {7, 1, 77},
        {8, 0.5, 76}, {8.5, 0.5, 79}, {9, 0.5, 84}, {9.5, 1, 79}, {10.5, 0.5, 76}, {11, 1, 72},
        {12, 0.5, 74}, {12.5, 0.5, 79}, {13, 0.5, 83}, {13.5, 1, 86}, {14.5, 0.5, 83}, {15, 0.5, 79},
        {15.5, 0.5, 71},
        // Bars 5-8: the answer, longer notes
        {16, 1.5, 81}, {17.5, 0.5, 79}, {18, 1, 76}, {19, 0.5, 74}, {19.5, 0.5, 76},
        {20, 1.5, 77}, {21.5, 0.5, 76}, {22, 1, 72}, {23, 1, 69},
        {24, 1.5, 79}, {25.5, 0.5, 76}, {26, 1, 72}, {27, 1, 76},
        {28, 1, 74}, {29, 1, 76}, {30, 1, 79}, {31, 0.75, 83},
    };
    Tone saw;
    saw.harmonics = {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f};
    saw.attack = 0.01f;
    saw.decay = 0.2f;
    saw.sustain = 0.7f;
    saw.release = 0.1f;
    saw.cutoff = 1800;
    saw.cutoffEnvelope = 2200;
    saw.detuneCents = 8;
    saw.vibratoDepth = 0.12f;
    saw.vibratoDelay = 0.18f;
    for (const MelodyNote& m : lead) mix.Note(at(m.beat), at(m.beats) - 0.03, Hz(m.note), 0.24f, 0.1f, saw);
    return mix.Finish("gameTune", 0.55f, 1.2f);
}

std::shared_ptr<AudioClip> Synth::Make(std::string_view name) {
    if (name == "click") return Click();
    if (name == "pageChange") return PageChange();
    if (name == "carChange") return CarChange();
    if (name == "star") return Star();
    if (name == "fail") return Fail();
    if (name == "finish") return Finish();
    if (name == "menuTune") return MenuTune();
    if (name == "gameTune") return GameTune();
    log::Get("Audio").warn("the synthesiser has no sound named '{}'", name);
    return nullptr;
}

ClipLibrary Synth::MakeAll() {
    ClipLibrary library;
    for (std::string_view name : kClipNames) library.Add(Make(name));
    return library;
}

}  // namespace engine::audio
