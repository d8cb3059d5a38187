/*
 * Plays MIDI through FluidSynth and adds the sound into an interleaved stereo buffer. The factory
 * picks a sound font, loads the library and binds its functions, quiets its logger, then makes
 * settings, a synth from them, and loads the font into it. The finished object owns settings and
 * synth and forwards note and control calls to them. Calls into the library go through one table
 * of function pointers, filled once per process and shared by the synthesisers. A step that fails
 * frees the settings and synth made so far and returns null with a message.
 */
#include "platform/audio/sdl/FluidMidiSynth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <filesystem>
#include <mutex>
#include <type_traits>
#include <vector>

namespace ts {

namespace {

// FluidSynth is opened on first use (the music's loader thread) rather than linked: its tree of
// libraries would otherwise load at exec, before the first frame, which has no music yet.
struct FluidApi {
    // decltype only reads the header's declaration, so each pointer has the exact signature
    // without making the program link against the library.
    decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
    decltype(&::fluid_settings_setint) settings_setint = nullptr;
    decltype(&::fluid_settings_setnum) settings_setnum = nullptr;
    decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
    decltype(&::fluid_set_log_function) set_log_function = nullptr;
    decltype(&::fluid_synth_sfload) synth_sfload = nullptr;
    decltype(&::fluid_synth_set_channel_type) synth_set_channel_type = nullptr;
    decltype(&::fluid_synth_bank_select) synth_bank_select = nullptr;
    decltype(&::fluid_synth_program_change) synth_program_change = nullptr;
    decltype(&::fluid_synth_noteon) synth_noteon = nullptr;
    decltype(&::fluid_synth_noteoff) synth_noteoff = nullptr;
    decltype(&::fluid_synth_cc) synth_cc = nullptr;
    decltype(&::fluid_synth_all_notes_off) synth_all_notes_off = nullptr;
    decltype(&::fluid_synth_write_float) synth_write_float = nullptr;
};

// Null, with `error` naming the package, when the library or one of its functions is missing.
const FluidApi* fluidApi(std::string& error) {
    // The first outcome is kept for the whole process: after a failure later calls return the same
    // message without trying again.
    static std::once_flag once;
    static FluidApi api;
    static std::string failure;
    std::call_once(once, [] {
        // RTLD_NOW resolves the library's functions here, so an incomplete install fails at this
        // point and not in the middle of the music. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded later.
        void* lib = dlopen(TS_FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            failure = std::string("FluidSynth (") + TS_FLUIDSYNTH_SONAME +
                      ") cannot be loaded; install the libfluidsynth3 package";
            return;
        }
        // The cast takes its type from the field passed in, but the name is plain text the
        // compiler cannot check against it. Only the first missing function is reported, because
        // failure is no longer empty after it.
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (!fn && failure.empty())
                failure = std::string("FluidSynth (") + TS_FLUIDSYNTH_SONAME + ") lacks " + name +
                          "; reinstall the libfluidsynth3 package";
        };
        bind(api.new_fluid_settings, "new_fluid_settings");
        bind(api.delete_fluid_settings, "delete_fluid_settings");
        bind(api.settings_setint, "fluid_settings_setint");
        bind(api.settings_setnum, "fluid_settings_setnum");
        bind(api.new_fluid_synth, "new_fluid_synth");
        bind(api.delete_fluid_synth, "delete_fluid_synth");
        bind(api.set_log_function, "fluid_set_log_function");
        bind(api.synth_sfload, "fluid_synth_sfload");
        bind(api.synth_set_channel_type, "fluid_synth_set_channel_type");
        bind(api.synth_bank_select, "fluid_synth_bank_select");
        bind(api.synth_program_change, "fluid_synth_program_change");
        bind(api.synth_noteon, "fluid_synth_noteon");
        bind(api.synth_noteoff, "fluid_synth_noteoff");
        bind(api.synth_cc, "fluid_synth_cc");
        bind(api.synth_all_notes_off, "fluid_synth_all_notes_off");
        bind(api.synth_write_float, "fluid_synth_write_float");
        // The library stays loaded for the life of the process, like a linked one.
    });
    // Written on success too, so a caller's earlier text is cleared.
    error = failure;
    return failure.empty() ? &api : nullptr;
}

class FluidMidiSynth : public MidiSynth {
public:
    // Takes ownership of settings and synth. The table is held by reference and must outlive the
    // object, which the static one does.
    FluidMidiSynth(const FluidApi& fl, fluid_settings_t* settings, fluid_synth_t* synth)
        : fl_(fl), settings_(settings), synth_(synth) {}
    // The synth was built from the settings, so it goes first.
    ~FluidMidiSynth() override {
        fl_.delete_fluid_synth(synth_);
        fl_.delete_fluid_settings(settings_);
    }

    void setProgram(int channel, int program, bool drums) override {
        fl_.synth_set_channel_type(synth_, channel, drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        // FluidSynth keeps percussion presets in bank 128. The program change comes last because
        // it looks the preset up in the bank selected by then.
        fl_.synth_bank_select(synth_, channel, drums ? 128 : 0);
        fl_.synth_program_change(synth_, channel, program);
    }
    void noteOn(int channel, int key, int velocity) override {
        fl_.synth_noteon(synth_, channel, key, velocity);
    }
    void noteOff(int channel, int key) override { fl_.synth_noteoff(synth_, channel, key); }
    void controlChange(int channel, int control, int value) override {
        fl_.synth_cc(synth_, channel, control, value);
    }
    void allNotesOff(int channel) override { fl_.synth_all_notes_off(synth_, channel); }
    void render(float* stereo, std::size_t frames) override {
        // The library overwrites its output, while the caller's buffer already holds other sound,
        // so each side is rendered to scratch first.
        left_.resize(frames);
        right_.resize(frames);
        // Offset 0 and step 1 for each side give two separate runs of samples. On failure the
        // caller's buffer is left as it was.
        if (fl_.synth_write_float(synth_, static_cast<int>(frames), left_.data(), 0, 1, right_.data(), 0,
                                  1) != FLUID_OK)
            return;
        for (std::size_t f = 0; f < frames; ++f) {
            // Frame 3 lands in stereo[6] and stereo[7], so the buffer must hold twice as many
            // floats as there are frames.
            stereo[2 * f] += left_[f];
            stereo[2 * f + 1] += right_[f];
        }
    }

private:
    const FluidApi& fl_;
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    // Kept between renders so that a block no larger than an earlier one needs no allocation.
    std::vector<float> left_, right_;
};

}  // namespace

const char* const* generalMidiSoundFonts() {
    // Callers walk the list up to the null. The first path also appears in the error message, so
    // the list needs at least one.
    static const char* const kFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                         "/usr/share/sounds/sf2/default-GM.sf2", nullptr};
    return kFonts;
}

std::unique_ptr<MidiSynth> makeFluidMidiSynth(int sampleRate, std::string& error) {
    std::string font;
    for (const char* const* f = generalMidiSoundFonts(); *f; ++f) {
        std::error_code ec;
        // With an error code passed in, a path that cannot be examined counts as absent instead of
        // throwing.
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
    const FluidApi* fl = fluidApi(error);
    if (!fl) return nullptr;
    // FluidSynth reports through its own logger; the game says once what went wrong instead.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fl->set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = fl->new_fluid_settings();
    if (!settings) {
        error = "FluidSynth could not start";
        return nullptr;
    }
    // The settings come before the synth is made, since it takes values such as the sample rate at
    // creation.
    fl->settings_setnum(settings, "synth.sample-rate", static_cast<double>(sampleRate));
    fl->settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fl->settings_setnum(settings, "synth.gain", 0.6);
    fl->settings_setint(settings, "synth.polyphony", 96);
    fl->settings_setint(settings, "synth.reverb.active", 1);
    fl->settings_setint(settings, "synth.chorus.active", 0);
    // A large, dark room: the sea.
    fl->settings_setnum(settings, "synth.reverb.room-size", 0.8);
    fl->settings_setnum(settings, "synth.reverb.damp", 0.5);
    fl->settings_setnum(settings, "synth.reverb.width", 0.9);
    fl->settings_setnum(settings, "synth.reverb.level", 0.35);
    fluid_synth_t* synth = fl->new_fluid_synth(settings);
    if (!synth) {
        fl->delete_fluid_settings(settings);
        error = "FluidSynth could not start";
        return nullptr;
    }
    // Success returns the font's id, not FLUID_OK, hence the test against FLUID_FAILED. The 1
    // makes the channels take their presets from the new font.
    if (fl->synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        fl->delete_fluid_synth(synth);
        fl->delete_fluid_settings(settings);
        error = "cannot read the sound font " + font + "; reinstall the fluid-soundfont-gm package";
        return nullptr;
    }
    return std::make_unique<FluidMidiSynth>(*fl, settings, synth);
}

}  // namespace ts
