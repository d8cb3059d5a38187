#pragma once
// The General MIDI synthesiser of the real machine: FluidSynth with a GM sound font.
#include <memory>
#include <string>

#include "platform/audio/Music.h"

namespace ts {

// Where the sound font is looked for, first found wins.
const char* const* generalMidiSoundFonts();

// Loads a synthesiser at `sampleRate` (samples are loaded as notes first need them). Null, with
// `error` saying why and what to install, when there is no sound font or FluidSynth fails.
std::unique_ptr<MidiSynth> makeFluidMidiSynth(int sampleRate, std::string& error);

}  // namespace ts
