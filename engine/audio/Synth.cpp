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
#include "engine/core/Assert.h"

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

// One-pole low-pass coefficient for a cutoff; a cheap rational form of 1 - exp(-w), fine for tone colour.
inline float LowPassCoefficient(float cutoffHz) {
    const float w = static_cast<float>(kTwoPi) * cutoffHz / kRate;
    return w / (1.0f + w);
}

}  // namespace

double Hz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

Tone Bell(float ratio, float index, float decay) {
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

class Synth::Mix {
public:
    Mix(double seconds, bool loop) : frames_(static_cast<size_t>(seconds * kRate)), loop_(loop) {}

    double Seconds() const { return static_cast<double>(frames_) / kRate; }
    size_t Frames() const { return frames_; }

    void Note(double start, double gate, double hz, float gain, float pan, const Tone& tone) {
        NoteWith(TableFor(tone, hz), start, gate, hz, gain, pan, tone);
    }

    // The notes spread evenly from -pan to +pan.
    void Chord(double start, double gate, std::span<const int> notes, float gain, float pan, const Tone& tone) {
        float p = notes.size() > 1 ? -pan : 0;
        const float step = notes.size() > 1 ? 2 * pan / static_cast<float>(notes.size() - 1) : 0;
        for (int n : notes) {
            NoteWith(TableFor(tone, Hz(n)), start, gate, Hz(n), gain, p, tone);
            p += step;
        }
    }

    void Noise(double start, const NoiseHit& hit, float gain, float pan, uint32_t seed) {
        noises_.push_back({start, hit, gain, pan, seed});
    }

    // The whole score into samples: normalised, limited softly and faded at the ends; a loop ends at
    // silence so it joins without a click. Noise goes in before the notes, as it always has, so the
    // sums (and so the clips) stay the same to the bit.
    std::vector<float> Render(float level, float drive) {
        samples_.assign(2 * frames_, 0.0f);
        for (const NoiseEvent& n : noises_) RenderNoise(n.start, n.hit, n.gain, n.pan, n.seed);
        noises_.clear();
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
        return std::move(samples_);
    }

private:
    void RenderNoise(double start, const NoiseHit& hit, float gain, float pan, uint32_t seed) {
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
                : tone.sustain +
                      (1 - tone.sustain) * static_cast<float>(std::exp(decayRate * double(gateFrames - attack)));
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

    struct NoiseEvent {
        double start;
        NoiseHit hit;
        float gain, pan;
        uint32_t seed;
    };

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
    std::vector<NoiseEvent> noises_;
};

Synth::Synth(double seconds, bool loop) : mix_(std::make_shared<Mix>(seconds, loop)) {}

Synth::~Synth() = default;

// Null once finished: a note for a finished score is dropped.
Synth::Mix* Synth::Score() const {
    SKY_CHECK_RETURN(mix_ != nullptr, "a finished synth takes no more notes", nullptr);
    return mix_.get();
}

double Synth::Seconds() const {
    const Mix* mix = Score();
    return mix ? mix->Seconds() : 0.0;
}

void Synth::Note(double start, double gate, double hz, float gain, float pan, const Tone& tone) {
    if (Mix* mix = Score()) mix->Note(start, gate, hz, gain, pan, tone);
}

void Synth::Chord(double start, double gate, std::span<const int> notes, float gain, float pan, const Tone& tone) {
    if (Mix* mix = Score()) mix->Chord(start, gate, notes, gain, pan, tone);
}

void Synth::Noise(double start, const NoiseHit& hit, float gain, float pan, uint32_t seed) {
    if (Mix* mix = Score()) mix->Noise(start, hit, gain, pan, seed);
}

std::shared_ptr<AudioClip> Synth::Finish(std::string name, float level, float drive) {
    std::shared_ptr<Mix> mix = std::move(mix_);
    SKY_CHECK_RETURN(mix != nullptr, "Synth::Finish called twice", nullptr);
    const size_t frames = mix->Frames();
    return std::make_shared<AudioClip>(std::move(name), frames, 2, kRate,
                                       [mix, level, drive] { return mix->Render(level, drive); });
}

}  // namespace engine::audio
