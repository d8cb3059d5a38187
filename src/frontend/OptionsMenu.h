#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/input/Remap.h"
#include "platform/ui/Ui.h"

namespace ts {

// The options screen, over whichever screen opened it (a menu, the pause panel): master, music
// and effects volume, fullscreen and window size, vsync, the FPS counter, pause on focus loss,
// and the controls list, where a row's button waits for the key or controller button to bind.
// A key already in use is shown as a conflict and not taken. Every change is applied at once
// and written to the options file; "Defaults" brings everything back.
class OptionsMenu : public Behaviour {
    TS_COMPONENT(OptionsMenu)
public:
    static constexpr float kVolumeStep = 0.1f;
    struct Size {
        int width, height;
    };
    static constexpr Size kSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

    Ref<GameObject> screen;  // shown by Open, hidden by Close
    Ref<GameObject> generalPage;
    Ref<GameObject> controlsPage;
    Ref<Text> masterText, musicText, effectsText, fullscreenText, sizeText, vsyncText, fpsText, focusText;
    Ref<Text> message;
    std::vector<Ref<Text>> keyTexts;  // one per row of the controls list
    std::vector<Ref<Text>> padTexts;

    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;

    void Open();
    void Close();
    void ShowGeneral();
    void ShowControls();
    void MasterDown() { stepVolume(0, -kVolumeStep); }
    void MasterUp() { stepVolume(0, kVolumeStep); }
    void MusicDown() { stepVolume(1, -kVolumeStep); }
    void MusicUp() { stepVolume(1, kVolumeStep); }
    void EffectsDown() { stepVolume(2, -kVolumeStep); }
    void EffectsUp() { stepVolume(2, kVolumeStep); }
    void ToggleFullscreen();
    void NextSize();
    void ToggleVsync();
    void ToggleFps();
    void TogglePauseOnFocusLoss();
    void ResetDefaults();
    // Waits for the key or controller button for row `row` of the controls list.
    void Rebind(int row);

    void operations(Operations& ops) override {
        TS_OP(ops, Open);
        TS_OP(ops, Close);
        TS_OP(ops, ShowGeneral);
        TS_OP(ops, ShowControls);
        TS_OP(ops, MasterDown);
        TS_OP(ops, MasterUp);
        TS_OP(ops, MusicDown);
        TS_OP(ops, MusicUp);
        TS_OP(ops, EffectsDown);
        TS_OP(ops, EffectsUp);
        TS_OP(ops, ToggleFullscreen);
        TS_OP(ops, NextSize);
        TS_OP(ops, ToggleVsync);
        TS_OP(ops, ToggleFps);
        TS_OP(ops, TogglePauseOnFocusLoss);
        TS_OP(ops, ResetDefaults);
        TS_OP(ops, Rebind);
    }

    // The rows of the controls list as they stand (the shipped bindings with the player's remaps).
    const std::vector<RemapAction>& actions() const { return actions_; }
    int waitingRow() const { return waiting_; }
    // Shows the options as they stand on every row.
    void refresh();
    // The shipped bindings the remaps go over (the file's, read when the screen is built).
    BindingTable shipped;

private:
    void stepVolume(int which, float step);
    void commit();
    void stopWaiting();
    bool takeKey(Key key);
    bool takePad(const PadInput& input);

    std::vector<RemapAction> actions_;
    int waiting_ = -1;
    bool padWasHeld_ = true;
};

}  // namespace ts
