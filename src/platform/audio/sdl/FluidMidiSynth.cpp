#include "platform/audio/sdl/FluidMidiSynth.h"

#include <fluidsynth.h>

#include <filesystem>
#include <vector>

namespace ts {

namespace {

class FluidMidiSynth : public MidiSynth {
public:
    FluidMidiSynth(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {}
    ~FluidMidiSynth() override {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    void setProgram(int channel, int program, bool drums) override {
        fluid_synth_set_channel_type(synth_, channel, drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_bank_select(synth_, channel, drums ? 128 : 0);
        fluid_synth_program_change(synth_, channel, program);
    }
    void noteOn(int channel, int key, int velocity) override {
        fluid_synth_noteon(synth_, channel, key, velocity);
    }
    void noteOff(int channel, int key) override { fluid_synth_noteoff(synth_, channel, key); }
    void controlChange(int channel, int control, int value) override {
        fluid_synth_cc(synth_, channel, control, value);
    }
    void allNotesOff(int channel) override { fluid_synth_all_notes_off(synth_, channel); }
    void render(float* stereo, std::size_t frames) override {
        left_.resize(frames);
        right_.resize(frames);
        if (fluid_synth_write_float(synth_, static_cast<int>(frames), left_.data(), 0, 1, right_.data(), 0,
                                    1) != FLUID_OK)
            return;
        for (std::size_t f = 0; f < frames; ++f) {
            stereo[2 * f] += left_[f];
            stereo[2 * f + 1] += right_[f];
        }
    }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    std::vector<float> left_, right_;
};

}  // namespace

const char* const* generalMidiSoundFonts() {
    static const char* const kFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                         "/usr/share/sounds/sf2/default-GM.sf2", nullptr};
    return kFonts;
}

std::unique_ptr<MidiSynth> makeFluidMidiSynth(int sampleRate, std::string& error) {
    std::string font;
    for (const char* const* f = generalMidiSoundFonts(); *f; ++f) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(*f, ec)) {
            font = *f;
            break;
        }
    }
    if (font.empty()) {
        error = std::string("no General MIDI sound font at ") + generalMidiSoundFonts()[0] +
                "; install the fluid-soundfont-gm package";
        return nullptr;
    }
    // FluidSynth reports through its own logger; the game says once what went wrong instead.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) {
        error = "FluidSynth could not start";
        return nullptr;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(sampleRate));
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setnum(settings, "synth.gain", 0.6);
    fluid_settings_setint(settings, "synth.polyphony", 96);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // A large, dark room: the sea.
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.8);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.5);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.35);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        error = "FluidSynth could not start";
        return nullptr;
    }
    if (fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        error = "cannot read the sound font " + font + "; reinstall the fluid-soundfont-gm package";
        return nullptr;
    }
    return std::make_unique<FluidMidiSynth>(settings, synth);
}

}  // namespace ts
