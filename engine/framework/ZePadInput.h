#pragma once
// Pad readings in one common form: the 24-bit button word from XInput states and from DirectInput
// joystick states read through a button map, the button edges and repeats, and the vibration envelopes.
#include "ZeTypes.h"

/// An XInput gamepad state (the layout of XINPUT_GAMEPAD).
struct ZeXInputGamepad {
    u16 mButtons = 0;
    u8 mLeftTrigger = 0;
    u8 mRightTrigger = 0;
    s16 mThumbLX = 0;
    s16 mThumbLY = 0;
    s16 mThumbRX = 0;
    s16 mThumbRY = 0;
};
static_assert(sizeof(ZeXInputGamepad) == 12);

/// The extended DirectInput joystick state (DIJOYSTATE2), kept as its bytes; map codes are offsets into it.
constexpr u32 kZeJoyStateSize = 272;
constexpr u32 kZeJoyHatOffset = 32;
constexpr u32 kZeJoyButtonOffset = 48;

/// Positions of the twenty map bytes.
enum ZePadMapIndex : u32 {
    MAP_A,
    MAP_B,
    MAP_X,
    MAP_Y,
    MAP_LEFT,
    MAP_RIGHT,
    MAP_UP,
    MAP_DOWN,
    MAP_START,
    MAP_BACK,
    MAP_LT,
    MAP_LB,
    MAP_RT,
    MAP_RB,
    MAP_LSTICK_PUSH,
    MAP_LSTICK_VERT,
    MAP_LSTICK_HORZ,
    MAP_RSTICK_PUSH,
    MAP_RSTICK_VERT,
    MAP_RSTICK_HORZ,
    MAP_NUM
};

/// Directions given to map reads.
enum ZePadDir : u32 { PAD_DIR_UP, PAD_DIR_RIGHT, PAD_DIR_DOWN, PAD_DIR_LEFT };

/// The built-in button maps, in the order of their events.
enum ZePadPreset : u32 {
    PAD_PRESET_PS2,
    PAD_PRESET_PS2_2,
    PAD_PRESET_XBOX,
    PAD_PRESET_X360,
    PAD_PRESET_ELECOM,
    PAD_PRESET_NUM
};

struct ZePadPresetData {
    const char* mpName;
    u8 mCode[MAP_NUM];
    u32 mTriggerType;
};

/// The five presets, "PS2Pad" first.
const ZePadPresetData& zePadPreset(u32 preset);

/// Thresholds of one pad.
struct ZePadFree {
    s8 mPress = 8;          // an axis or hat value above this presses a mapped button
    u8 mTrigger = 128;      // a trigger value above this presses L2 / R2
    s16 mAnalog = 0x3FFF;   // a stick value beyond +- this sets the stick direction bits
    s16 mAnalogCross = 86;  // a value above this presses a mapped D-pad direction
};

/// One frame's reading in the common form; sticks up and right positive.
struct ZePadReading {
    u32 mButtons = 0;  // 24-bit button word
    s32 mRx = 0;
    s32 mRy = 0;
    s32 mLx = 0;
    s32 mLy = 0;
    u8 mRT = 0;
    u8 mLT = 0;
};

ZePadReading zePadFromXInput(const ZeXInputGamepad& state, const ZePadFree& free);

/// Value of map code `code` read as direction `dir` from a joystick state: axes, their negations, or the
/// hat as the cosine or sine of its angle scaled to 32,767; anything else is 0.
s32 zePadMapValue(const u8* state, u8 code, u32 dir);
/// Buttons 0 to 30 (codes 48 to 78) pressed beyond 32.
bool zePadMapButton(const u8* state, u8 code);
/// The hat (code 32, or 160 for the opposite direction) pointing towards `dir`.
bool zePadMapHat(const u8* state, u8 code, u32 dir);
ZePadReading zePadFromJoystick(const u8* state, const u8* map, u32 triggerType, const ZePadFree& free);

/// The button words of one pad with their per-bit repeat counters.
struct ZePadButtons {
    static constexpr u32 kBitNum = 24;

    /// Old = On, On = `buttons`, then the edges and the repeat pulses for `elapsed` ms.
    void update(u32 buttons, u32 elapsed);
    void clear();

    u32 mRepeatStart = 240;          // ms
    u32 mRepeatInterval = 24;        // ms
    u16 mRepeatCount[kBitNum] = {};  // ms held, per bit
    u32 On = 0;
    u32 Old = 0;
    u32 Trg = 0;
    u32 Rel = 0;
    u32 Chg = 0;
    u32 Rep = 0;
};

/// One vibration channel: eight linear envelopes, the largest one wins.
struct ZeVibChannel {
    static constexpr u32 kSlotNum = 8;

    struct Slot {
        u8 mIsActive = 0;
        s32 mRemaining = 0;  // ms
        s32 mValue = 0;      // motor value x 256
        s32 mSlope = 0;      // change per ms x 256
    };

    /// Adds an envelope from `start` to `end` over `frames` frames at `fps`; nothing when it lasts no
    /// time, or when all slots run and none ends before the new one would.
    void add(u32 frames, u16 start, u16 end, f32 fps);
    /// Runs the envelopes `elapsed` ms on; returns the channel's motor value, 0 to 0xFFFF.
    s32 step(u32 elapsed);
    void clear();

    Slot mSlot[kSlotNum];
};

/// When to send motor values: on change, every 121st idle frame, and two frames after a failed send.
struct ZeVibSender {
    static constexpr u8 kIdleResend = 120;

    /// True when the values are to be sent this frame.
    bool frame(s32 left, s32 right);
    /// Records a send and its result.
    void sent(s32 left, s32 right, bool isOk);
    void clear() { *this = ZeVibSender(); }

    s32 mLeft = 0;  // last values sent
    s32 mRight = 0;
    u8 mIdle = 0;
    u8 mIsVibrating = 0;
    u8 mResend = 0;
    u8 mRetry = 0;  // frames to wait before sending again
};
