/*
 * Writes four pieces of music as lists of timed notes: a menu loop, a loop for each level, and two
 * short stings that play once. The private make functions fill a few parts through note() and
 * chord(), with times counted in beats from the start of the track, then copy the finished parts
 * into a new track. The public functions at the end build their tracks on the first call, keep
 * them in function-local statics, and hand out the same shared track after that.
 */
#include "content/MusicScores.h"

#include <algorithm>
#include <array>
#include <string>

#include "level/Levels.h"

namespace ts {

namespace {

// General MIDI programs (counted from 0) and drums.
constexpr int kWarmPad = 89, kChoir = 52, kHarp = 46, kStrings = 48, kSynthBass = 38, kPolySynth = 90,
              kSquareLead = 80, kBrass = 61, kTimpani = 47, kContrabass = 43;
// On the drum part these numbers go in as note keys, and each key picks a different drum. They are
// a separate set from the programs above, so 46 is a harp as a program and an open hat as a drum
// key.
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kLowTom = 45,
              kShaker = 70;

void note(MusicPart& p, float beat, float beats, int key, int velocity) {
    p.notes.push_back({beat, beats, key, velocity});
}

// Every key gets the same start, length and velocity, so the chord sounds as one block.
void chord(MusicPart& p, float beat, float beats, std::initializer_list<int> keys, int velocity) {
    for (int k : keys) note(p, beat, beats, k, velocity);
}

MusicTrackRef makeMenuTheme() {
    auto t = std::make_shared<MusicTrack>();
    t->name = "menu";
    t->bpm = 70.0f;
    t->lengthBeats = 32.0f;
    // A minor: Am, F, Dm, E, then Am, F, C, E. Two passes of four bars.
    const std::array<std::array<int, 4>, 8> chords = {{{57, 60, 64, 69},
                                                       {53, 57, 60, 65},
                                                       {50, 57, 62, 65},
                                                       {52, 56, 59, 64},
                                                       {57, 60, 64, 69},
                                                       {53, 57, 60, 65},
                                                       {48, 55, 60, 64},
                                                       {52, 56, 59, 64}}};
    // One bass note per bar, in the same order as the chords, each an octave below the chord's
    // lowest note: 57 over 45 in the first bar.
    const std::array<int, 8> roots = {45, 41, 38, 40, 45, 41, 36, 40};
    MusicPart pad{kWarmPad, false, 0.75f, 52, {}};
    MusicPart bass{kContrabass, false, 0.6f, 64, {}};
    MusicPart harp{kHarp, false, 0.5f, 84, {}};
    for (int bar = 0; bar < 8; ++bar) {
        // A bar is four beats, so eight bars fill the 32 beats set as the track's length. Adding
        // bars means changing the length and both tables as well.
        float b = 4.0f * static_cast<float>(bar);
        const auto& c = chords[static_cast<std::size_t>(bar)];
        chord(pad, b, 4.0f, {c[0], c[1], c[2], c[3]}, 60);
        note(bass, b, 4.0f, roots[static_cast<std::size_t>(bar)], 70);
        // Harp: the chord climbing in eighths, into the next octave.
        for (int i = 0; i < 8; ++i) {
            // i / 4 is a whole-number division, 0 for the first four notes and 1 for the rest. In
            // the first bar, i = 5 gives c[1] + 12 = 72.
            int key = c[static_cast<std::size_t>(i % 4)] + 12 * (i / 4);
            // Each note lasts 0.9 beats but the next comes after 0.5, so they ring into one
            // another. The velocity runs 38, 44, 50 and repeats every three notes, which shifts
            // the accent against the four-note chord.
            note(harp, b + 0.5f * static_cast<float>(i), 0.9f, key, 38 + 6 * (i % 3));
        }
    }
    // The choir's line, long notes over the chords.
    MusicPart choir{kChoir, false, 0.55f, 76, {}};
    // Each row is start beat, length in beats, key. The rows join end to end from beat 0 to 32,
    // and the 0.1 taken off below leaves a small gap before the next note.
    const int line[][3] = {{0, 2, 76},  {2, 2, 72},  {4, 4, 72},  {8, 2, 74},  {10, 2, 77},
                           {12, 4, 76}, {16, 2, 76}, {18, 2, 79}, {20, 3, 77}, {23, 1, 76},
                           {24, 2, 76}, {26, 2, 72}, {28, 4, 71}};
    for (const auto& l : line)
        note(choir, static_cast<float>(l[0]), static_cast<float>(l[1]) - 0.1f, l[2], 58);
    // The parts are copied here, so all their notes have to be in by now.
    t->parts = {pad, bass, harp, choir};
    return t;
}

MusicTrackRef makeLevelTheme(int level) {
    auto t = std::make_shared<MusicTrack>();
    t->name = "level" + std::to_string(level);
    // 110 bpm on the first level, rising to about 124 on the tenth.
    t->bpm = 110.0f + 1.5f * static_cast<float>(level - 1);
    t->lengthBeats = 32.0f;
    // From level 4 the kick lands on every beat and the lead joins in. From level 7 the hats
    // double and the bass drum gets an extra hit; such a level is also busy.
    const bool busy = level >= 4, busier = level >= 7;
    // E minor: Em, C, D, Bm, twice; the second pass ends on B to lead back round.
    const std::array<int, 8> roots = {40, 36, 38, 35, 40, 36, 38, 35};
    const std::array<std::array<int, 3>, 8> chords = {{{64, 67, 71},
                                                       {60, 64, 67},
                                                       {62, 66, 69},
                                                       {59, 62, 66},
                                                       {64, 67, 71},
                                                       {60, 64, 67},
                                                       {62, 66, 69},
                                                       {59, 63, 66}}};
    MusicPart bass{kSynthBass, false, 0.85f, 64, {}};
    MusicPart drums{0, true, 0.8f, 64, {}};
    MusicPart pad{kPolySynth, false, 0.4f, 44, {}};
    MusicPart lead{kSquareLead, false, 0.32f, 88, {}};
    for (int bar = 0; bar < 8; ++bar) {
        float b = 4.0f * static_cast<float>(bar);
        int root = roots[static_cast<std::size_t>(bar)];
        // The bass drives in eighths, with an octave jump on the off-beats.
        for (int i = 0; i < 8; ++i) {
            // Only i = 3 and i = 7 jump, at beats 1.5 and 3.5 of the bar: over a root of 40 they
            // play 52.
            int key = root + ((i % 4 == 3) ? 12 : 0);
            note(bass, b + 0.5f * static_cast<float>(i), 0.42f, key, i % 2 == 0 ? 100 : 80);
        }
        const auto& c = chords[static_cast<std::size_t>(bar)];
        chord(pad, b, 3.9f, {c[0], c[1], c[2]}, 55);
        // Drums: four on the floor from the middle levels, a snare on two and four, hats in
        // eighths (sixteenths later on), a crash at the top of each pass.
        for (int beat = 0; beat < 4; ++beat) {
            float at = b + static_cast<float>(beat);
            if (beat % 2 == 0 || busy) note(drums, at, 0.25f, kKick, beat % 2 == 0 ? 110 : 85);
            if (beat % 2 == 1) note(drums, at, 0.25f, kSnare, 100);
        }
        if (busier) note(drums, b + 2.5f, 0.25f, kKick, 80);
        // Sixteen hats are 0.25 beats apart, eight are 0.5. The louder even ones fall on the
        // eighths in the first case and on the beats in the second.
        int hats = busier ? 16 : 8;
        for (int i = 0; i < hats; ++i)
            note(drums, b + 4.0f * static_cast<float>(i) / static_cast<float>(hats), 0.1f, kClosedHat,
                 i % 2 == 0 ? 70 : 50);
        // Added on top of the closed hat that falls at the same moment in both patterns.
        note(drums, b + 3.5f, 0.4f, kOpenHat, 65);
        if (bar % 4 == 0) note(drums, b, 1.0f, kCrash, 90);
        // Bars 3 and 7 end each four-bar pass with two tom hits, leading into the crash.
        if (bar % 4 == 3) {
            note(drums, b + 3.0f, 0.25f, kLowTom, 90);
            note(drums, b + 3.25f, 0.25f, kLowTom, 80);
        }
        if (level >= 2) note(drums, b + 1.75f, 0.1f, kShaker, 50);
        // A sawing arpeggio over the top on the harder levels.
        if (busy) {
            for (int i = 0; i < 8; ++i) {
                // Three chord notes spread over eight steps: over the first chord 76, 79, 83, 76,
                // 79, 83, 76, 79. i starts again at 0 in the next bar, so the pattern does too.
                int key = c[static_cast<std::size_t>(i % 3)] + 12;
                note(lead, b + 0.5f * static_cast<float>(i), 0.35f, key, 60 + 8 * (i % 2));
            }
        }
    }
    t->parts = {bass, drums, pad};
    // Below level 4 the lead has no notes and is left out of the track.
    if (busy) t->parts.push_back(lead);
    return t;
}

MusicTrackRef makeWinSting() {
    auto t = std::make_shared<MusicTrack>();
    t->name = "win";
    t->bpm = 120.0f;
    t->lengthBeats = 6.0f;
    t->loop = false;
    MusicPart brass{kBrass, false, 0.9f, 64, {}};
    note(brass, 0.0f, 0.45f, 60, 100);
    note(brass, 0.5f, 0.45f, 64, 100);
    note(brass, 1.0f, 0.45f, 67, 105);
    // Held from beat 1.5 to 5.5, just inside the 6-beat length.
    chord(brass, 1.5f, 4.0f, {60, 64, 67, 72}, 115);
    MusicPart timp{kTimpani, false, 0.8f, 64, {}};
    note(timp, 1.5f, 2.0f, 48, 110);
    t->parts = {brass, timp};
    return t;
}

MusicTrackRef makeFailSting() {
    auto t = std::make_shared<MusicTrack>();
    t->name = "fail";
    t->bpm = 70.0f;
    t->lengthBeats = 7.0f;
    t->loop = false;
    MusicPart strings{kStrings, false, 0.85f, 64, {}};
    const int fall[] = {64, 62, 60, 59};
    // Dropped an octave, the line plays 52, 50, 48, 47, one note a beat, before the closing chord
    // fills beats 4 to 7.
    for (int i = 0; i < 4; ++i) note(strings, static_cast<float>(i), 0.95f, fall[i] - 12, 90);
    chord(strings, 4.0f, 3.0f, {40, 47, 52}, 85);
    t->parts = {strings};
    return t;
}

}  // namespace

MusicTrackRef menuTheme() {
    static const MusicTrackRef t = makeMenuTheme();
    return t;
}

MusicTrackRef levelTheme(int level) {
    // The first call builds the themes for all levels at once, whichever level was asked for. Slot
    // i holds level i + 1.
    static const std::array<MusicTrackRef, kLevelCount> themes = [] {
        std::array<MusicTrackRef, kLevelCount> a;
        for (int i = 0; i < kLevelCount; ++i) a[static_cast<std::size_t>(i)] = makeLevelTheme(i + 1);
        return a;
    }();
    // Clamping comes before the subtraction, so level 0 or below gives slot 0 and too high a level
    // gives the last slot; the index stays inside the array.
    return themes[static_cast<std::size_t>(std::clamp(level, 1, kLevelCount) - 1)];
}

MusicTrackRef winSting() {
    static const MusicTrackRef t = makeWinSting();
    return t;
}

MusicTrackRef failSting() {
    static const MusicTrackRef t = makeFailSting();
    return t;
}

}  // namespace ts
