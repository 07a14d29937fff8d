#pragma once
// The pad system: two pad slots, each served by an XInput controller or, failing that, a DirectInput 8
// game controller read through a button map; one common 24-bit button word with edges and repeats, the
// sticks, the triggers and XInput vibration.
#include "ZeInputDevice.h"
#include "ZePadInput.h"
#include "cSystem.h"

class sPad : public cSystem {
    ZE_CLASS(sPad, cSystem)
public:
    static constexpr u32 kPadNum = 2;

    /// Ways to look for a controller (`Input_attr`).
    enum InputAttr : u32 {
        AttrNoVibration = 0x02,
        AttrXInput = 0x08,
        AttrDirectInput = 0x10,
    };
    /// Controller kinds (`Kind`).
    enum PadKind : u8 {
        KindNone = 0,
        KindDirectInput = 2,
        KindGamepad = 3,
        KindArcadeStick = 4,
        KindUnknown = 5,
        KindWheel = 6,
    };

    /// The button map of a DirectInput controller and its last state.
    class Map : public ZeObject {
        ZE_CLASS(Map, ZeObject)
    public:
        Map() { setPreset(PAD_PRESET_PS2); }

        void registerProperties(ZePropertyList& list) override;
        void setPreset(u32 preset);

        u8 mState[kZeJoyStateSize] = {};  // the extended joystick state
        u8 mCode[MAP_NUM] = {};           // map codes, by ZePadMapIndex
        u32 TriggerType = 0;              // 0: the triggers are buttons; else axes
    };

    /// One pad slot.
    class Pad : public ZeObject {
        ZE_CLASS(Pad, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        /// Adds an envelope to the low (right, small) or high (left, large) motor's channel over `time`
        /// frames; nothing when `time` is 0.
        void vibrateLow(u16 start, u16 end, u16 time);
        void vibrateHigh(u16 start, u16 end, u16 time);
        void clearVibration();
        /// Clears the button words, the sticks and the triggers.
        void clearState();

        u8 Be_flag = 0;  // the slot is in use
        u8 Rno = 0;      // a controller is connected
        s8 Pad_no = 0;
        u8 Kind = KindNone;
        u32 Ability = 0;     // XInput: 3 for a gamepad, + 0x20 with voice
        u32 Input_attr = 0;  // InputAttr bits
        u32 Socket_no = 0;   // XInput user index or DirectInput device slot
        ZePadFree mFree;
        ZePadButtons mButtons;  // On ... Rep and the repeat counters
        ZeVibSender mVibSend;
        ZeVibChannel mVibHigh;  // left motor
        ZeVibChannel mVibLow;   // right motor
        s32 Rx = 0;             // sticks, up and right positive
        s32 Ry = 0;
        s32 Lx = 0;
        s32 Ly = 0;
        u8 RT = 0;  // triggers, 0 to 255
        u8 LT = 0;
        u8 mTriggerVibLow = 0;  // start the stored vibration at the next frame
        u8 mTriggerVibHigh = 0;
        u16 mVibStartValue = 0x7FFF;
        u16 mVibEndValue = 0xFFFF;
        u16 mVibTime = 60;  // frames
        Map JoyPadMapping;
    };

    /// With the system's controller services.
    sPad();
    /// With other controller services (tests).
    explicit sPad(ZePadDriver& driver);
    ~sPad() override;

    void registerProperties(ZePropertyList& list) override;
    /// Reads both pads: on the first update step of each frame only.
    void move() override;

    /// Looks for a controller for `slot` through XInput (flag 0x08), then DirectInput (0x10); at most once
    /// a second per slot. True when one was found.
    bool detect(u32 slot, u32 flags);
    void stopVibration(u32 slot);
    /// Clears both channels of pad `slot` and, when XInput may be used, stops the motors of its XInput
    /// user index at once: the pad's "VibStop".
    void stopMotors(u32 slot);
    /// Clears every channel and stops the XInput motors.
    void stopAllVibration();

    Pad& getPad(u32 slot) { return mPad[slot < kPadNum ? slot : 0]; }
    /// Pad `slot`'s current and newly pressed button words; 0 without the pad system or while the main
    /// object blocks the input.
    static u32 getOn(u32 slot);
    static u32 getTrg(u32 slot);
    /// Map byte `index` of the first pad's map: the "JOYPAD" settings items.
    u32 getMapCode(u32 index) const;
    void setMapCode(u32 code, u32 index);
    bool isXInput() const { return mXInput != 0; }
    /// Milliseconds between the last two moves.
    u32 getElapsed() const { return mElapsed; }

    /// The pad system; set by the constructor, cleared by the destructor.
    static sPad* spInstance;

    u32 mDecideButton = 0x4000;  // the button word's bit that confirms (right-hand down)

protected:
    ZePadDriver& getDriver() { return *mpDriver; }

private:
    void init();
    /// Reads one pad; true when its vibration may be sent.
    bool updatePad(Pad& pad);
    /// The lowest socket 0 or 1 that no pad in use holds with a controller of `kind`; 2 when both are.
    u32 freeSocket(u8 kind) const;
    bool detectXInput(Pad& pad);
    bool detectDirectInput(Pad& pad);
    /// The enumeration's choice: takes the first fitting controller into the pad's device slot.
    bool takeJoystick(Pad& pad, const ZeJoystickInfo& info);
    void releasePad(Pad& pad);
    void sendVibration(Pad& pad);
    void registerItems();

    ZePadDriver* mpDriver = nullptr;
    u64 mFrameClock = 0;  // ms, the main system's timer at the last move
    u32 mElapsed = 0;     // ms of this frame
    Pad mPad[kPadNum];
    u8 mXInput = 0;         // XInput may be used
    u8 mReapplyJoypad = 0;  // re-apply the "JOYPAD" items at the next move
    u8 mHasDirectInput = 0;
    void* mpJoystick[kPadNum] = {};  // DirectInput device slots
    u8 mJoystickInstance[kPadNum][16] = {};
    s32 mLastDetect[kPadNum] = {-1024, -1024};  // ms
};
