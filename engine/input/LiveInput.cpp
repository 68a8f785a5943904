/*
 * Turns SDL events into changes of a RawInput. An event watch copies the wanted events into
 * pending_ as SDL queues them, possibly on another thread, so a mutex guards that vector. Once a
 * frame Collect pumps SDL, swaps the waiting events out and applies them in order of arrival. On
 * the way keys and buttons become KeyCodes, positions become screen pixels from the bottom left,
 * and sticks become -1..1 with up positive. Controllers and the accelerometer are opened here and
 * stay open until they are unplugged or the object is destroyed.
 */
#include "engine/input/LiveInput.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/Cursor.h"
#include "engine/input/RawInput.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Letters, digits and F1 to F12 are consecutive both in SDL and in KeyCode, so an offset converts
// them: SDLK_c is SDLK_a + 2 and gives A + 2, which is C. Reordering those runs in KeyCode would
// break this. Keys without a counterpart give None.
KeyCode FromSdlKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // a phone's back button reads as Escape
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        // The keypad's Enter shares Return's code, so bindings can't tell the two apart.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_DELETE:
            return KeyCode::Delete;
        default:
            return KeyCode::None;
    }
}

// The two triggers are missing here because SDL reports them as axes; Apply makes their key codes
// from the axis value.
KeyCode FromSdlButton(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return KeyCode::GamepadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return KeyCode::GamepadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadDpadRight;
        default:
            return KeyCode::None;
    }
}

// SDL's mouse is in window points; the screen is the drawable's pixels (more of them on HiDPI), origin bottom left.
Vector2 MouseToScreen(std::uint32_t windowId, int x, int y) {
    // The scale stays 1 when the window is unknown or a size is zero, which also avoids a division
    // by zero.
    float scaleX = 1;
    float scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (w > 0 && h > 0 && dw > 0 && dh > 0) {
            scaleX = static_cast<float>(dw) / static_cast<float>(w);
            scaleY = static_cast<float>(dh) / static_cast<float>(h);
        }
    }
    // With an 800 by 600 window on a 1600 by 1200 drawable, the point (100, 50) scales to (200,
    // 100) and, with y turned over, becomes (200, 1100).
    return {static_cast<float>(x) * scaleX, static_cast<float>(Screen::height()) - static_cast<float>(y) * scaleY};
}

// Keeps events that Apply has no use for out of the queue. The two switches must agree: a type
// handled in Apply but not listed here never reaches it.
bool Wanted(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_SENSORUPDATE:
        case SDL_WINDOWEVENT:
            return true;
        default:
            return false;
    }
}

constexpr float kTriggerPressed = 0.5f;  // a trigger this far in also reads as its key

}  // namespace

LiveInput::LiveInput() {
    // Both vectors are reserved because Collect swaps them, so each in turn takes the incoming
    // events.
    pending_.reserve(256);
    batch_.reserve(256);
    // Game controllers bring up SDL's events too, so the watch can start at once.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) {
        // Remembered so that the destructor quits only what was started here.
        subsystems_ = true;
        StartWatching();
        // Controllers plugged in before the watch began announced themselves to no one.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
        OpenAccelerometer();
    } else {
        // Not fatal: keyboard, mouse and touch need only SDL's events, and Collect keeps trying to
        // start the watch.
        Debug::LogWarning("Input: no gamepads or sensors (", SDL_GetError(), ")");
    }
}

void LiveInput::StartWatching() {
    // Called from the constructor and again on every Collect, so it must do nothing once the watch
    // is on: a second registration would deliver each event twice. If SDL's events aren't up yet,
    // it leaves watching_ false and the next frame tries again.
    if (watching_ || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_AddEventWatch(&LiveInput::Watch, this);
    watching_ = true;
}

LiveInput::~LiveInput() {
    // The watch goes first, so that SDL can't call back into an object being destroyed. Devices
    // are closed before their subsystems quit.
    if (watching_) SDL_DelEventWatch(&LiveInput::Watch, this);
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// SDL may call this from whichever thread queues the event, so it only copies the event under the
// lock and leaves the work to Collect. The copy is needed because the pointer is good only during
// the call. SDL ignores a watch's return value.
int LiveInput::Watch(void* self, SDL_Event* event) {
    if (!Wanted(event->type)) return 1;
    auto* input = static_cast<LiveInput*>(self);
    std::lock_guard lock(input->mutex_);
    input->pending_.push_back(*event);
    return 1;
}

void LiveInput::Collect(RawInput& raw) {
    Cursor::Apply();
    StartWatching();
    if (!watching_) return;
    // Pumping makes SDL queue the system's waiting events, which runs Watch, so it comes before
    // the swap for this frame to see them. It also stays outside the lock, because Watch takes the
    // same mutex.
    SDL_PumpEvents();
    {
        std::lock_guard lock(mutex_);
        // batch_ was cleared at the end of the last Collect, so pending_ gets an empty vector. The
        // lock is held just for the swap, and events arriving while the batch is applied wait for
        // the next frame.
        batch_.swap(pending_);
    }
    for (const SDL_Event& event : batch_) Apply(event, raw);
    batch_.clear();
}

void LiveInput::Apply(const SDL_Event& event, RawInput& raw) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    switch (event.type) {
        case SDL_KEYDOWN:
            // The system's auto-repeat sends more key downs while a key is held; only the first is
            // a press.
            if (!event.key.repeat) raw.KeyDown(FromSdlKey(event.key.keysym.sym));
            break;
        case SDL_KEYUP:
            raw.KeyUp(FromSdlKey(event.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            // SDL's mouse made up from a touchscreen finger: the finger already is a touch.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                raw.MouseMove(MouseToScreen(event.motion.windowID, event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers the buttons left, middle, right, while the engine counts left, right,
            // middle. Extra buttons become -1.
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            const Vector2 p = MouseToScreen(event.button.windowID, event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                raw.MouseDown(button, p);
            } else {
                raw.MouseUp(button, p);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as fractions from the top left. On a 1000 by 500 screen, (0.25,
            // 0.2) becomes (250, 400).
            const Vector2 p(event.tfinger.x * w, (1.0f - event.tfinger.y) * h);
            // Only a finger going down may claim an id. A move or lift of an unknown finger gets
            // -1 and is dropped.
            const int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (event.type == SDL_FINGERDOWN) {
                raw.FingerDown(id, p);
            } else if (event.type == SDL_FINGERMOTION) {
                raw.FingerMove(id, p);
            } else {
                raw.FingerUp(id, p);
                // Forgotten only after the lift has been passed on under its id, which the next
                // finger may then take.
                std::erase_if(touchFingers_, [&](const TouchFinger& f) { return f.sdl == event.tfinger.fingerId; });
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL's "which" is a device index, but for a removed one it is an
            // instance id, so the two functions take different arguments.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            raw.ReleaseGamepad();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // The sending controller isn't passed on, so the buttons of several gamepads act as
            // one set.
            raw.KeyDown(FromSdlButton(event.cbutton.button));
            break;
        case SDL_CONTROLLERBUTTONUP:
            raw.KeyUp(FromSdlButton(event.cbutton.button));
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's range is -32768 to 32767, so the lowest value would come out just below -1
            // without the clamp.
            const float v = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    raw.SetAxis(GamepadAxis::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    raw.SetAxis(GamepadAxis::LeftY, -v);
                    break;  // SDL's y is down
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    raw.SetAxis(GamepadAxis::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    raw.SetAxis(GamepadAxis::RightY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    const bool left = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
                    raw.SetAxis(left ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger, v);
                    const KeyCode key = left ? KeyCode::GamepadLeftTrigger : KeyCode::GamepadRightTrigger;
                    // 16384 is the first SDL value that counts as pressed, as 16383 / 32767 is
                    // just under 0.5. The key is set or cleared on every trigger movement, not
                    // only when it crosses the threshold.
                    if (v >= kTriggerPressed) {
                        raw.KeyDown(key);
                    } else {
                        raw.KeyUp(key);
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        }
        case SDL_SENSORUPDATE:
            // SDL reports m/s² pushing away from the earth; the game reads gravity's direction in g.
            if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // A phone lying face up at rest reports about (0, 0, 9.81), which becomes (0, 0,
                // -1): gravity points into the screen.
                raw.SetAcceleration(Vector3(-event.sensor.data[0], -event.sensor.data[1], -event.sensor.data[2]) /
                                    SDL_STANDARD_GRAVITY);
            }
            break;
        case SDL_WINDOWEVENT:
            // A key let go while another window has the focus may not be reported here, so held
            // keys are released now instead of sticking.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) raw.ReleaseKeys();
            break;
        default:
            break;
    }
}

// Maps SDL's finger ids, which can be large and arbitrary, to small ones. These must stay below
// DesktopControls::kFireFinger, from where ids count as virtual.
int LiveInput::FingerId(SDL_FingerID finger, bool allocate) {
    for (const TouchFinger& f : touchFingers_) {
        if (f.sdl == finger) return f.id;
    }
    if (!allocate) return -1;
    // The lowest id from 1 that no finger holds; 0 is the mouse's.
    int id = 1;
    // With ids 1 and 3 in use, the next finger gets 2.
    while (std::any_of(touchFingers_.begin(), touchFingers_.end(), [&](const TouchFinger& f) { return f.id == id; }))
        ++id;
    touchFingers_.push_back({finger, id});
    return id;
}

void LiveInput::OpenController(int deviceIndex) {
    // Joysticks that SDL has no gamepad mapping for are passed over, since their buttons and axes
    // have no standard meaning.
    if (!subsystems_ || !SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as devices come and go, while an instance id stays with a connected
    // device, so the id is what gets compared.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_) {
        // A controller found by the constructor's loop may also be announced by an added event;
        // listing it twice would rumble it twice and leave a second entry after removal.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;  // already open
    }
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        Debug::Log("Input: gamepad connected: ", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
    } else {
        Debug::LogWarning("Input: a gamepad could not be opened (", SDL_GetError(), ")");
    }
}

void LiveInput::CloseController(SDL_JoystickID id) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            Debug::Log("Input: gamepad disconnected");
            // Must leave at once, because erase has made the iterator invalid.
            return;
        }
    }
}

void LiveInput::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // Takes the first accelerometer that opens, going on to the next when one fails. With
        // none, no sensor reading is passed on and InputSystem uses the emulated tilt.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) return;
    }
}

bool LiveInput::Rumble() {
    bool rumbled = false;
    for (SDL_GameController* c : controllers_) {
        // Runs both motors at about three quarters of full strength (0xC000 of 0xFFFF) for 250
        // milliseconds. SDL returns 0 on success, so the result is true if at least one gamepad
        // rumbled, and false with none connected.
        if (SDL_GameControllerRumble(c, 0xC000, 0xC000, 250) == 0) rumbled = true;
    }
    return rumbled;
}

}  // namespace engine
