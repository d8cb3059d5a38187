/*
 * Translates SDL's keyboard scancodes and game controller events into Key values and GamePad
 * state. The key functions are stateless, and scancodeFromKey() searches keyFromScancode() so the
 * mapping is written down once. SdlControllers owns the opened controller handles: open() fills a
 * free slot, and handle() opens and closes controllers as they come and go and passes button and
 * axis changes on to GamePad, which all controllers share.
 */
#include "platform/input/sdl/SdlInput.h"

#include "platform/log/Log.h"

namespace ts {

// The ranges rely on Key listing letters, digits and function keys in unbroken runs:
// SDL_SCANCODE_C is two past A and gives Key::A + 2, which is Key::C. Keys without a counterpart
// become Key::Unknown.
Key keyFromScancode(SDL_Scancode k) {
    // SDL's scancodes name the US layout's keys, A to Z in order, 1 to 9 then 0.
    if (k >= SDL_SCANCODE_A && k <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDL_SCANCODE_A));
    // Zero is left to the switch because SDL puts it after 9 while Key puts Num0 before Num1.
    if (k >= SDL_SCANCODE_1 && k <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDL_SCANCODE_1));
    if (k >= SDL_SCANCODE_F1 && k <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDL_SCANCODE_F1));
    switch (k) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_EQUALS:
        case SDL_SCANCODE_KP_PLUS:
            return Key::Plus;
        case SDL_SCANCODE_MINUS:
        case SDL_SCANCODE_KP_MINUS:
            return Key::Minus;
        default:
            return Key::Unknown;
    }
}

// Several scancodes can give one Key, and the lowest wins: Return finds the main Return key before
// the keypad's Enter, and Escape finds the Escape key before AC_BACK. Each call scans the whole
// range, which suits menu labels better than per-frame work.
SDL_Scancode scancodeFromKey(Key key) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (keyFromScancode(static_cast<SDL_Scancode>(sc)) == key) return static_cast<SDL_Scancode>(sc);
    return SDL_SCANCODE_UNKNOWN;
}

// Goes from the key's position to the keycode the current layout puts there, then to that
// keycode's name. Key::Plus resolves to the equals key, so on a US layout its label is "=".
std::string layoutKeyLabel(Key key) {
    SDL_Keycode k = SDL_GetKeyFromScancode(scancodeFromKey(key));
    const char* name = k != SDLK_UNKNOWN ? SDL_GetKeyName(k) : "";
    // SDL gives an empty name for a key it can't name; the position's own name stands in, so a
    // menu row is not left blank.
    if (name && *name) return name;
    return std::string(keyName(key));
}

namespace {

// Buttons beyond the standard set, such as paddles, give nothing.
std::optional<PadButton> padButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

}  // namespace

// SDL's controller subsystem must still be running here, as the handles belong to it.
SdlControllers::~SdlControllers() {
    for (auto*& p : pads_)
        if (p) {
            SDL_GameControllerClose(p);
            p = nullptr;
        }
}

void SdlControllers::openAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

// Takes a device index, which can shift as devices come and go, so the controller is recognised by
// its instance id, which stays the same while it is connected.
void SdlControllers::open(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // SDL also announces controllers that were already plugged in, so one opened by openAll() can
    // arrive again as an added event. Without this check it would take a second slot.
    for (auto* p : pads_)
        if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;
    // Uses the first free slot. With all kMax slots taken the controller is ignored, and if SDL
    // fails to open it the slot stays null and free for the next one.
    for (auto*& p : pads_) {
        if (p) continue;
        p = SDL_GameControllerOpen(index);
        if (p)
            Log::info(std::string("controller connected: ") +
                      (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
        return;
    }
}

bool SdlControllers::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, but for a removed one it is an
            // instance id, hence the different handling of the two events.
            open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto*& p : pads_)
                if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which) {
                    SDL_GameControllerClose(p);
                    p = nullptr;
                }
            GamePad::reset();  // nothing stays held by a controller that is gone
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A button without a PadButton changes nothing, yet the event still counts as
            // consumed.
            if (auto b = padButton(e.cbutton.button))
                GamePad::setButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL axes run from -32768 to 32767, so 16384 becomes about 0.5. The slight overshoot
            // at the negative end is clamped by setAxis(). Triggers report from 0 up and so stay
            // within 0..1.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    GamePad::setAxis(PadAxis::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // Negated to make up positive: a stick pushed fully up reports -32768 and is
                    // stored as 1.
                    GamePad::setAxis(PadAxis::LeftY, -v);
                    break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    GamePad::setAxis(PadAxis::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    GamePad::setAxis(PadAxis::RightY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    GamePad::setAxis(PadAxis::TriggerLeft, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    GamePad::setAxis(PadAxis::TriggerRight, v);
                    break;
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ts
