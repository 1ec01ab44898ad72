#pragma once
// The synthesiser: wavetable voices with ADSR envelopes, two-operator FM bells, noise drums and a soft
// limiter, mixed into a stereo clip. A Synth is a score, notes and noise hits at times; the clip it
// finishes makes its samples the first time something reads or plays it, so making a game's sounds at
// start-up costs little and a silent run never makes them. The output depends on nothing but the
// score, so it is the same on every run.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip;

// A pitched voice: a wavetable (or a two-operator FM bell) through an ADSR envelope and a low-pass.
struct Tone {
    std::vector<float> harmonics{1.0f};
    float attack = 0.005f;     // seconds, linear rise
    float decay = 0.2f;        // seconds, time constant towards the sustain level
    float sustain = 0.7f;      // level held while the note is down
    float release = 0.08f;     // seconds, linear fall to silence after the note ends
    float cutoff = 0;          // Hz; 0 leaves the table as it is
    float cutoffEnvelope = 0;  // Hz added in proportion to the envelope: brighter at the attack
    float vibratoDepth = 0;    // semitones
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

// The frequency of a MIDI note number (69 is A4, 440 Hz).
double Hz(double midiNote);

// Instruments that tunes and effects share.
Tone Bell(float ratio = 3, float index = 2, float decay = 0.35f);
Tone Pluck(float brightness);
Tone Kick();
NoiseHit Hat(float length);
NoiseHit Snare();
NoiseHit Whoosh(float length, float from, float to);

class Synth {
public:
    // A score of `seconds`; a loop lets every note die away before the end, so it joins in silence.
    Synth(double seconds, bool loop);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    double Seconds() const;
    // Times in seconds from the start; `gate` is how long the note is held; `pan` -1 left to 1 right.
    void Note(double start, double gate, double hz, float gain, float pan, const Tone& tone);
    // MIDI notes spread evenly from -pan to +pan.
    void Chord(double start, double gate, std::span<const int> notes, float gain, float pan, const Tone& tone);
    void Noise(double start, const NoiseHit& hit, float gain, float pan, uint32_t seed);
    // The clip of the score, normalised to `drive`, limited softly, scaled by `level`, its ends faded.
    // The score is spent: a finished Synth takes no more notes.
    std::shared_ptr<AudioClip> Finish(std::string name, float level, float drive);

private:
    class Mix;
    Mix* Score() const;
    std::shared_ptr<Mix> mix_;
};

}  // namespace engine::audio
