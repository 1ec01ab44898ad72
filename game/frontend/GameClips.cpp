#include "game/frontend/GameClips.h"

#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace game {

using namespace engine::audio;

// --- effects --------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> GameClips::Click() {
    // Two very short tones an octave apart, 1900 and 950, given directly as frequencies, with a
    // burst of noise on top for the snap.
    Synth mix(0.07, false);
    Tone tick;
    tick.attack = 0.0008f;
    tick.decay = 0.012f;
    // With no sustain level the tone dies away by its decay alone, however long the note is held.
    tick.sustain = 0;
    tick.release = 0.02f;
    mix.Note(0, 0.02, 1900, 0.6f, 0, tick);
    // Changed between the two notes, so the lower one rings slightly longer than the upper one.
    tick.decay = 0.02f;
    mix.Note(0, 0.025, 950, 0.45f, 0, tick);
    NoiseHit snap = Hat(0.012f);
    snap.lowCut = 3000;
    mix.Noise(0, snap, 0.25f, 0, 1);
    return mix.Finish("click", 0.85f, 1.0f);
}

std::shared_ptr<AudioClip> GameClips::PageChange() {
    Synth mix(0.75, false);
    mix.Noise(0, Whoosh(0.42f, 500, 4200), 0.55f, -0.2f, 2);
    const Tone chime = Bell(2, 1.4f, 0.3f);
    // The two chimes rise by a fourth (79 to 84) and move from left to right, following the
    // whoosh.
    mix.Note(0.10, 0.25, Hz(79), 0.26f, -0.25f, chime);  // G5
    mix.Note(0.19, 0.35, Hz(84), 0.30f, 0.25f, chime);   // C6
    return mix.Finish("pageChange", 0.8f, 1.0f);
}

std::shared_ptr<AudioClip> GameClips::CarChange() {
    Synth mix(0.5, false);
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
    mix.Note(0.0, 0.12, Hz(57), 0.5f, -0.15f, rev);  // A3, sliding up into place
    // Seven semitones above the first note, a fifth. It starts at 0.11 s, just before the first
    // note ends at 0.12 s, so the two join like a gear change.
    mix.Note(0.11, 0.2, Hz(64), 0.5f, 0.15f, rev);   // E4
    mix.Noise(0, Whoosh(0.3f, 800, 3000), 0.3f, 0, 3);
    return mix.Finish("carChange", 0.85f, 1.0f);
}

std::shared_ptr<AudioClip> GameClips::Star() {
    Synth mix(0.95, false);
    const Tone bell = Bell(3, 1.8f, 0.3f);
    // The bells enter 0.07 s apart and outlast that gap, so they ring together as a C major chord
    // spread from left to right.
    mix.Note(0.00, 0.3, Hz(88), 0.35f, -0.3f, bell);  // E6
    mix.Note(0.07, 0.3, Hz(91), 0.35f, 0.0f, bell);   // G6
    mix.Note(0.14, 0.5, Hz(96), 0.40f, 0.3f, bell);   // C7
    const Tone shimmer = Bell(2, 0.8f, 0.25f);
    mix.Note(0.20, 0.4, Hz(103), 0.10f, 0.5f, shimmer);  // G7, a glint on top
    return mix.Finish("star", 0.9f, 1.0f);
}

std::shared_ptr<AudioClip> GameClips::Fail() {
    Synth mix(2.0, false);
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
        // The same note an octave lower and quieter, for body: 67 is doubled by 55.
        mix.Note(0.32 * i, 0.22, Hz(notes[i] - 12), 0.2f, 0, wah);
    }
    // These settings belong to the last note only, so they must stay below the loop; above it the
    // three short notes would wobble and trail as well.
    wah.vibratoDepth = 0.35f;
    wah.vibratoRate = 6;
    wah.vibratoDelay = 0.1f;
    wah.release = 0.35f;
    // Starts at 0.96 s, the fourth step of 0.32 s. Held for 0.65 s and released over 0.35 s, it
    // ends at 1.96 s, just inside the 2 s clip.
    mix.Note(0.96, 0.65, Hz(64), 0.45f, 0, wah);  // E4, held and wobbling
    mix.Note(0.96, 0.65, Hz(52), 0.2f, 0, wah);
    return mix.Finish("fail", 0.85f, 1.0f);
}

std::shared_ptr<AudioClip> GameClips::Finish() {
    Synth mix(1.65, false);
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
    // Notes at 0, 0.1 and 0.2 s, each cut to 0.085 s so they stay separate. The chord at 0.3 s
    // lands as the fourth step of the same run.
    for (int i = 0; i < 3; ++i) mix.Note(0.1 * i, 0.085, Hz(run[i]), 0.35f, 0, brass);
    const int chord[] = {72, 76, 79, 84};
    mix.Chord(0.3, 0.95, chord, 0.22f, 0.4f, brass);
    mix.Note(0.3, 0.95, Hz(48), 0.35f, 0, Pluck(400));  // C3 under it
    // A copy of the brass with the vibrato off, so the bass note under the chord stays steady
    // while the upper notes waver.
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

// The suspension bottoming out: a low body under a short, dull knock.
std::shared_ptr<AudioClip> GameClips::Landing() {
    Synth mix(0.45, false);
    Tone body = Kick();
    body.decay = 0.12f;
    body.glideFrom = 2.2f;
    mix.Note(0, 0.05, 58, 0.9f, 0, body);
    NoiseHit knock;
    knock.decay = 0.03f;
    knock.length = 0.15f;
    knock.highCut = 900;
    knock.toneHz = 120;
    knock.toneMix = 0.4f;
    mix.Noise(0, knock, 0.5f, 0, 21);
    NoiseHit rattle = Hat(0.12f);
    rattle.lowCut = 2500;
    mix.Noise(0.01, rattle, 0.12f, 0.2f, 22);
    return mix.Finish("landing", 0.85f, 1.0f);
}

// Metal into concrete: a heavy noise burst, a low boom, clanks and glass settling after it.
std::shared_ptr<AudioClip> GameClips::Crash() {
    Synth mix(1.3, false);
    NoiseHit impact;
    impact.decay = 0.12f;
    impact.length = 0.6f;
    impact.highCut = 5000;
    impact.highCutEnd = 900;
    mix.Noise(0, impact, 0.8f, 0, 31);
    Tone boom = Kick();
    boom.decay = 0.25f;
    mix.Note(0, 0.1, 45, 0.8f, 0, boom);
    const Tone clank = Bell(1.41f, 3.0f, 0.12f);
    mix.Note(0.02, 0.12, 310, 0.25f, -0.3f, clank);
    mix.Note(0.09, 0.12, 455, 0.2f, 0.35f, clank);
    mix.Note(0.21, 0.1, 270, 0.14f, 0.1f, clank);
    for (int i = 0; i < 5; ++i) {
        NoiseHit glass = Hat(0.08f);
        glass.lowCut = 5000;
        mix.Noise(0.18 + 0.11 * i, glass, 0.14f - 0.02f * static_cast<float>(i), i % 2 ? 0.4f : -0.4f,
                  static_cast<uint32_t>(40 + i));
    }
    return mix.Finish("crash", 0.9f, 1.0f);
}

// --- music ----------------------------------------------------------------------------------------

// Calm and bright: C  G  Am  F  C  G  F  G at 128 BPM, 8 bars (15 s); the last G leads back to the C.
std::shared_ptr<AudioClip> GameClips::MenuTune() {
    // Calling the tempo turns beats into seconds: at(32) is 32 × 60 / 128 = 15 s, the whole loop
    // of 8 bars of 4 beats.
    const Tempo at{128};
    Synth mix(at(32), true);

    struct Bar {
        int root;
        std::array<int, 3> chord;
    };
    // The chords are inverted so that the voices move little from bar to bar: from C (60, 64, 67)
    // to G (59, 62, 67) one note stays and the others fall by 1 and 2 semitones. The root is kept
    // apart for the bass.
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
        // The pad stops 0.05 s before the bar line, so that its release makes way for the next
        // chord.
        mix.Chord(at(bar), at(4) - 0.05, bars[b].chord, 0.11f, 0.5f, pad);
        // Bass: long root, a pickup, the octave
        mix.Note(at(bar), at(1.4), Hz(bars[b].root), 0.5f, 0, bass);
        mix.Note(at(bar + 1.5), at(0.4), Hz(bars[b].root), 0.4f, 0, bass);
        mix.Note(at(bar + 2), at(1.4), Hz(bars[b].root + 12), 0.42f, 0, bass);
        // The fifth above the root leads into the next bar. In the first bar the bass plays 36,
        // 36, 48, 43.
        mix.Note(at(bar + 3.5), at(0.4), Hz(bars[b].root + 7), 0.38f, 0, bass);
        // Arpeggio an octave up, swaying left and right
        const std::array<int, 3>& tones = bars[b].chord;
        // Indexes into the chord, one for each eighth note. In the first bar, with the octave
        // added, this gives 72, 79, 76, 79 and then the same again.
        const int order[8] = {0, 2, 1, 2, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            mix.Note(at(bar + 0.5 * e), at(0.4), Hz(tones[static_cast<size_t>(order[e])] + 12), 0.11f,
                     e % 2 ? 0.45f : -0.45f, arp);
        // Soft pulse: kick on 1 and 3, a shaker on the off-beats
        mix.Note(at(bar), 0.12, 55, 0.45f, 0, kick);
        mix.Note(at(bar + 2), 0.12, 55, 0.4f, 0, kick);
        // The last argument of the noise differs for each hit, from 100 to 159 over the tune, so
        // no two shaker hits share a value.
        for (int e = 0; e < 4; ++e)
            mix.Noise(at(bar + e + 0.5), Hat(0.05f), 0.06f, 0.3f, static_cast<uint32_t>(100 + b * 8 + e));
    }

    // Each entry is start beat, length in beats and note number; {1.5, 0.5, 76} is an E5 starting
    // at 0.70 s. The last note stops a quarter beat early to leave a breath before the loop
    // restarts.
    const MelodyNote melody[] = {
        {0, 1, 76},    {1, 0.5, 74},    {1.5, 0.5, 76},  {2, 2, 79},                      // C
        {4, 1, 74},    {5, 0.5, 71},    {5.5, 0.5, 74},  {6, 1.5, 79},   {7.5, 0.5, 77},  // G
        {8, 1, 76},    {9, 1, 72},      {10, 1, 69},     {11, 1, 72},                     // Am
        {12, 1.5, 69}, {13.5, 0.5, 72}, {14, 2, 77},                                      // F
        {16, 1, 79},   {17, 0.5, 76},   {17.5, 0.5, 79}, {18, 2, 84},                     // C
        {20, 1, 83},   {21, 0.5, 79},   {21.5, 0.5, 74}, {22, 2, 79},                     // G
        {24, 1, 81},   {25, 1, 77},     {26, 1, 72},     {27, 1, 77},                     // F
        {28, 1.5, 74}, {29.5, 0.5, 76}, {30, 1, 77},     {31, 0.75, 74},                  // G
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
        // A faint bell an octave above marks the start of each flute note. It is held for at most
        // half a beat, so long notes do not carry it throughout.
        mix.Note(at(m.beat), at(std::min(m.beats, 0.5)), Hz(m.note + 12), 0.05f, -0.1f, sparkle);
    }
    return mix.Finish("menuTune", 0.55f, 1.15f);
}

// Driving: Am  F  C  G twice at 140 BPM, 8 bars (13.7 s): four-on-the-floor, eighth-note bass,
// off-beat stabs and a bright lead.
std::shared_ptr<AudioClip> GameClips::GameTune() {
    // 32 beats at this tempo come to 32 × 60 / 140 = 13.7 s.
    const Tempo at{140};
    Synth mix(at(32), true);

    struct Bar {
        int root;
        std::array<int, 3> chord;
    };
    // Four chords, played twice by the loop below. Inversions keep the stabs close together: Am
    // (69, 72, 76) becomes F (69, 72, 77) by moving one note a semitone.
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
    // Semitones above the root for each eighth note: octave jumps on the third and sixth, and a
    // fifth on the last. Over A (45) the bar runs 45, 45, 57, 45, 45, 57, 45, 52.
    const int bassPattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};

    for (int b = 0; b < 8; ++b) {
        const Bar& chord = bars[b % 4];
        const double bar = 4.0 * b;
        for (int e = 0; e < 8; ++e)
            mix.Note(at(bar + 0.5 * e), at(0.42), Hz(chord.root + bassPattern[e]), 0.38f, 0, bass);
        for (int beat = 0; beat < 4; ++beat) {
            mix.Note(at(bar + beat), 0.1, 52, 0.75f, 0, kick);
            // Beats count from 0, so the snare falls on the second and fourth beats of the bar.
            if (beat % 2 == 1)
                mix.Noise(at(bar + beat), snare, 0.42f, 0.05f, static_cast<uint32_t>(200 + b * 4 + beat));
            mix.Chord(at(bar + beat + 0.5), 0.11, chord.chord, 0.075f, 0.35f, stab);
        }
        for (int e = 0; e < 8; ++e) {
            // Every second bar ends on a longer, open hat, which marks the two-bar phrase. The
            // other hats are short, and those off the beat are louder.
            const bool open = (b % 2 == 1) && e == 7;
            mix.Noise(at(bar + 0.5 * e), Hat(open ? 0.22f : 0.045f), e % 2 ? 0.12f : 0.07f, -0.3f,
                      static_cast<uint32_t>(300 + b * 8 + e));
        }
    }

    const MelodyNote lead[] = {
        // Bars 1-4: the riff
        {0, 0.5, 69},
        {0.5, 0.5, 72},
        {1, 0.5, 76},
        {1.5, 1, 81},
        {2.5, 0.5, 79},
        {3, 1, 76},
        {4, 0.5, 72},
        {4.5, 0.5, 77},
        {5, 0.5, 81},
        {5.5, 1, 84},
        {6.5, 0.5, 81},
        {7, 1, 77},
        {8, 0.5, 76},
        {8.5, 0.5, 79},
        {9, 0.5, 84},
        {9.5, 1, 79},
        {10.5, 0.5, 76},
        {11, 1, 72},
        {12, 0.5, 74},
        {12.5, 0.5, 79},
        {13, 0.5, 83},
        {13.5, 1, 86},
        {14.5, 0.5, 83},
        {15, 0.5, 79},
        {15.5, 0.5, 71},
        // Bars 5-8: the answer, longer notes
        {16, 1.5, 81},
        {17.5, 0.5, 79},
        {18, 1, 76},
        {19, 0.5, 74},
        {19.5, 0.5, 76},
        {20, 1.5, 77},
        {21.5, 0.5, 76},
        {22, 1, 72},
        {23, 1, 69},
        {24, 1.5, 79},
        {25.5, 0.5, 76},
        {26, 1, 72},
        {27, 1, 76},
        {28, 1, 74},
        {29, 1, 76},
        {30, 1, 79},
        {31, 0.75, 83},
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
    // Each note is cut by 0.03 s to keep neighbours apart: a half beat of 0.214 s sounds for about
    // 0.184 s before its release.
    for (const MelodyNote& m : lead) mix.Note(at(m.beat), at(m.beats) - 0.03, Hz(m.note), 0.24f, 0.1f, saw);
    return mix.Finish("gameTune", 0.55f, 1.2f);
}

std::shared_ptr<AudioClip> GameClips::Make(std::string_view name) {
    if (name == "click") return Click();
    if (name == "pageChange") return PageChange();
    if (name == "carChange") return CarChange();
    if (name == "star") return Star();
    if (name == "fail") return Fail();
    if (name == "finish") return Finish();
    if (name == "menuTune") return MenuTune();
    if (name == "gameTune") return GameTune();
    if (name == "landing") return Landing();
    if (name == "crash") return Crash();
    engine::log::Get("Audio").warn("the game has no sound named '{}'", name);
    return nullptr;
}

ClipLibrary GameClips::MakeAll() {
    ClipLibrary library;
    for (std::string_view name : kClipNames) library.Add(Make(name));
    return library;
}

}  // namespace game
