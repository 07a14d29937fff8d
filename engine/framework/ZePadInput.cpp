#include "ZePadInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bit numbers of the button word.
constexpr u32 BIT_BACK = 0, BIT_L3 = 1, BIT_R3 = 2, BIT_START = 3, BIT_UP = 4, BIT_RIGHT = 5, BIT_DOWN = 6,
              BIT_LEFT = 7, BIT_L1 = 8, BIT_R1 = 9, BIT_L2 = 10, BIT_R2 = 11, BIT_RUP = 12, BIT_RRIGHT = 13,
              BIT_RDOWN = 14, BIT_RLEFT = 15,
              BIT_LSTICK = 16,  // up, right, down, left
    BIT_RSTICK = 20;

constexpr ZePadPresetData kPresets[PAD_PRESET_NUM] = {
    {"PS2Pad", {50, 49, 51, 48, 63, 61, 60, 62, 57, 56, 52, 54, 53, 55, 58, 4, 0, 59, 8, 20}, 0},
    {"PS2Pad2", {50, 49, 51, 48, 32, 32, 32, 32, 56, 57, 52, 54, 53, 55, 58, 4, 0, 59, 20, 8}, 0},
    {"XboxPad", {48, 49, 50, 51, 32, 32, 32, 32, 56, 57, 8, 53, 20, 52, 54, 4, 0, 55, 16, 12}, 1},
    {"X360Pad", {48, 49, 50, 51, 32, 32, 32, 32, 55, 54, 8, 52, 136, 53, 56, 4, 0, 57, 144, 140}, 1},
    {"Elecom", {50, 51, 48, 49, 32, 32, 32, 32, 59, 58, 52, 54, 53, 55, 56, 4, 0, 57, 20, 8}, 0},
};

s32 readS32(const u8* state, u32 offset) {
    s32 value;
    std::memcpy(&value, state + offset, sizeof(value));
    return value;
}

/// Hat 0 in hundredths of a degree clockwise from up; -1 when centred (the low word 0xFFFF).
s32 hatAngle(const u8* state) {
    u32 value;
    std::memcpy(&value, state + kZeJoyHatOffset, sizeof(value));
    return (value & 0xFFFF) == 0xFFFF ? -1 : s32(value);
}

bool isHat(u8 code) { return (code & 0x7F) == kZeJoyHatOffset; }

s32 negate(s32 value) { return s32(0u - u32(value)); }

void setIf(u32& buttons, bool condition, u32 bit) {
    if (condition)
        buttons |= 1u << bit;
}

}  // namespace

const ZePadPresetData& zePadPreset(u32 preset) { return kPresets[preset < PAD_PRESET_NUM ? preset : 0]; }

// Reads an XInput pad into the common form, each frame from `sPad`: its sticks and triggers are taken as
// they are, and stick directions and L2 / R2 are pressed beyond the pad's thresholds.
ZePadReading zePadFromXInput(const ZeXInputGamepad& state, const ZePadFree& free) {
    static constexpr struct {
        u16 mMask;
        u32 mBit;
    } kButtons[] = {
        {0x0020, BIT_BACK},  {0x0040, BIT_L3},     {0x0080, BIT_R3},    {0x0010, BIT_START}, {0x0001, BIT_UP},
        {0x0008, BIT_RIGHT}, {0x0002, BIT_DOWN},   {0x0004, BIT_LEFT},  {0x0100, BIT_L1},    {0x0200, BIT_R1},
        {0x8000, BIT_RUP},   {0x2000, BIT_RRIGHT}, {0x1000, BIT_RDOWN}, {0x4000, BIT_RLEFT},
    };
    ZePadReading reading;
    reading.mLx = state.mThumbLX;
    reading.mLy = state.mThumbLY;
    reading.mRx = state.mThumbRX;
    reading.mRy = state.mThumbRY;
    reading.mLT = state.mLeftTrigger;
    reading.mRT = state.mRightTrigger;
    u32& buttons = reading.mButtons;
    for (const auto& button : kButtons)
        setIf(buttons, (state.mButtons & button.mMask) != 0, button.mBit);
    setIf(buttons, state.mLeftTrigger > free.mTrigger, BIT_L2);
    setIf(buttons, state.mRightTrigger > free.mTrigger, BIT_R2);
    const s32 f = free.mAnalog;
    setIf(buttons, state.mThumbLY > f, BIT_LSTICK + PAD_DIR_UP);
    setIf(buttons, state.mThumbLX > f, BIT_LSTICK + PAD_DIR_RIGHT);
    setIf(buttons, state.mThumbLY < -f, BIT_LSTICK + PAD_DIR_DOWN);
    setIf(buttons, state.mThumbLX < -f, BIT_LSTICK + PAD_DIR_LEFT);
    setIf(buttons, state.mThumbRY > f, BIT_RSTICK + PAD_DIR_UP);
    setIf(buttons, state.mThumbRX > f, BIT_RSTICK + PAD_DIR_RIGHT);
    setIf(buttons, state.mThumbRY < -f, BIT_RSTICK + PAD_DIR_DOWN);
    setIf(buttons, state.mThumbRX < -f, BIT_RSTICK + PAD_DIR_LEFT);
    return reading;
}

// The value a mapped axis or hat gives toward `dir`: an axis its reading, a hat the share of its
// direction along `dir` (up to 32,767), nothing when centred. The code's 0x80 bit negates it.
s32 zePadMapValue(const u8* state, u8 code, u32 dir) {
    if (isHat(code)) {
        const s32 angle = hatAngle(state);
        if (angle < 0)
            return 0;
        const f32 radians = f32(angle) * 0.00017453294f;
        f32 value = 0.0f;
        switch (dir & 3) {
        case PAD_DIR_UP:
            value = std::cos(radians) * 32767.0f;
            break;
        case PAD_DIR_RIGHT:
            value = std::sin(radians) * 32767.0f;
            break;
        case PAD_DIR_DOWN:
            value = -std::cos(radians) * 32767.0f;
            break;
        default:
            value = -std::sin(radians) * 32767.0f;
            break;
        }
        const s32 result = s32(value);
        return (code & 0x80) ? -result : result;
    }
    const u32 offset = code & 0x7F;
    if (offset > 20 || (offset & 3) != 0)
        return 0;
    const s32 value = readS32(state, offset);
    return (code & 0x80) ? negate(value) : value;
}

bool zePadMapButton(const u8* state, u8 code) {
    return code >= kZeJoyButtonOffset && code <= kZeJoyButtonOffset + 30 && state[code] > 32;
}

bool zePadMapHat(const u8* state, u8 code, u32 dir) {
    if (!isHat(code))
        return false;
    const s32 b = hatAngle(state);
    if (b < 0)
        return false;
    if (code & 0x80)
        dir += 2;
    switch (dir & 3) {
    case PAD_DIR_UP:
        return b < 9000 || b > 27000;
    case PAD_DIR_RIGHT:
        return b >= 1 && b <= 17999;
    case PAD_DIR_DOWN:
        return b >= 9001 && b <= 26999;
    default:
        return b >= 18001 && b <= 35999;
    }
}

// Reads a DirectInput joystick through the pad's map of codes, each frame from `sPad`. Buttons, the hat
// and axes may all stand for any control; the vertical axes are negated so that up is positive.
ZePadReading zePadFromJoystick(const u8* state, const u8* map, u32 triggerType, const ZePadFree& free) {
    ZePadReading reading;
    u32& buttons = reading.mButtons;
    auto pressed = [&](u32 index, u32 dir) {
        return zePadMapButton(state, map[index]) || zePadMapHat(state, map[index], dir);
    };
    auto value = [&](u32 index, u32 dir) { return zePadMapValue(state, map[index], dir); };

    static constexpr struct {
        u32 mIndex;
        u32 mDir;
        u32 mBit;
    } kDirected[] = {
        {MAP_Y, PAD_DIR_UP, BIT_RUP},       {MAP_B, PAD_DIR_RIGHT, BIT_RRIGHT},
        {MAP_A, PAD_DIR_DOWN, BIT_RDOWN},   {MAP_X, PAD_DIR_LEFT, BIT_RLEFT},
        {MAP_UP, PAD_DIR_UP, BIT_UP},       {MAP_RIGHT, PAD_DIR_RIGHT, BIT_RIGHT},
        {MAP_DOWN, PAD_DIR_DOWN, BIT_DOWN}, {MAP_LEFT, PAD_DIR_LEFT, BIT_LEFT},
    };
    static constexpr struct {
        u32 mIndex;
        u32 mBit;
    } kPlain[] = {
        {MAP_LB, BIT_L1},       {MAP_RB, BIT_R1},          {MAP_BACK, BIT_BACK},
        {MAP_START, BIT_START}, {MAP_LSTICK_PUSH, BIT_L3}, {MAP_RSTICK_PUSH, BIT_R3},
    };
    // Buttons first; the face buttons and the D-pad may also be hat directions.
    for (const auto& entry : kDirected)
        setIf(buttons, pressed(entry.mIndex, entry.mDir), entry.mBit);
    for (const auto& entry : kPlain)
        setIf(buttons, zePadMapButton(state, map[entry.mIndex]), entry.mBit);

    // Analogue triggers scale an axis of -32,767 to 32,767 to 0 to 255; digital ones are buttons.
    if (triggerType != 0) {
        reading.mLT = u8((value(MAP_LT, PAD_DIR_UP) * 255 + 0x7F8000) / 0xFFFF);
        reading.mRT = u8((value(MAP_RT, PAD_DIR_UP) * 255 + 0x7F8000) / 0xFFFF);
    } else {
        const bool left = zePadMapButton(state, map[MAP_LT]);
        const bool right = zePadMapButton(state, map[MAP_RT]);
        reading.mLT = left ? 255 : 0;
        reading.mRT = right ? 255 : 0;
        setIf(buttons, left, BIT_L2);
        setIf(buttons, right, BIT_R2);
    }

    reading.mLx = value(MAP_LSTICK_HORZ, PAD_DIR_RIGHT);
    reading.mLy = negate(value(MAP_LSTICK_VERT, PAD_DIR_DOWN));
    reading.mRx = value(MAP_RSTICK_HORZ, PAD_DIR_RIGHT);
    reading.mRy = negate(value(MAP_RSTICK_VERT, PAD_DIR_DOWN));

    // Triggers, then axes mapped to buttons or the D-pad, press them beyond their thresholds; then the
    // stick directions.
    setIf(buttons, reading.mLT > free.mTrigger, BIT_L2);
    setIf(buttons, reading.mRT > free.mTrigger, BIT_R2);
    for (const auto& entry : kPlain)
        setIf(buttons, free.mPress < value(entry.mIndex, PAD_DIR_UP), entry.mBit);
    for (u32 i = 0; i < 4; ++i) {
        const auto& entry = kDirected[i];
        setIf(buttons, free.mPress < value(entry.mIndex, entry.mDir), entry.mBit);
    }
    for (u32 i = 4; i < 8; ++i) {
        const auto& entry = kDirected[i];
        setIf(buttons, free.mAnalogCross < value(entry.mIndex, entry.mDir), entry.mBit);
    }
    const s32 f = free.mAnalog;
    const s32 lx = value(MAP_LSTICK_HORZ, PAD_DIR_RIGHT);
    const s32 ly = value(MAP_LSTICK_VERT, PAD_DIR_DOWN);
    const s32 rx = value(MAP_RSTICK_HORZ, PAD_DIR_RIGHT);
    const s32 ry = value(MAP_RSTICK_VERT, PAD_DIR_DOWN);
    setIf(buttons, lx > f, BIT_LSTICK + PAD_DIR_RIGHT);
    setIf(buttons, lx < -f, BIT_LSTICK + PAD_DIR_LEFT);
    setIf(buttons, ly < -f, BIT_LSTICK + PAD_DIR_UP);
    setIf(buttons, ly > f, BIT_LSTICK + PAD_DIR_DOWN);
    setIf(buttons, rx > f, BIT_RSTICK + PAD_DIR_RIGHT);
    setIf(buttons, rx < -f, BIT_RSTICK + PAD_DIR_LEFT);
    setIf(buttons, ry < -f, BIT_RSTICK + PAD_DIR_UP);
    setIf(buttons, ry > f, BIT_RSTICK + PAD_DIR_DOWN);
    return reading;
}

// Called each frame with the frame's button word and its length in ms. `Rep` is set on the press, once
// a button is held for `mRepeatStart`, and then again each time `mRepeatInterval` more has passed.
void ZePadButtons::update(u32 buttons, u32 elapsed) {
    Old = On;
    On = buttons;
    Trg = On & ~Old;
    Rel = Old & ~On;
    Chg = On ^ Old;
    Rep = 0;
    const u32 start = mRepeatStart;
    const u32 interval = mRepeatInterval;
    for (u32 bit = 0; bit < kBitNum; ++bit) {
        u32 count = mRepeatCount[bit];
        if (!((On >> bit) & 1u)) {
            mRepeatCount[bit] = 0;
            continue;
        }
        if (count == 0 || count == start)
            Rep |= 1u << bit;
        if (count >= start + interval)
            count = start;
        else if (count < start)
            count = std::min<u64>({start, u64(count) + elapsed, 0xFFFF});
        else
            count = std::min<u64>(u64(count) + elapsed, 0xFFFF);
        mRepeatCount[bit] = u16(count);
    }
}

void ZePadButtons::clear() {
    std::memset(mRepeatCount, 0, sizeof(mRepeatCount));
    On = Old = Trg = Rel = Chg = Rep = 0;
}

void ZeVibChannel::add(u32 frames, u16 start, u16 end, f32 fps) {
    if (frames == 0 || !(fps > 0.0f))
        return;
    const s32 duration = s32(f32(frames) * 1000.0f / fps);
    if (duration <= 0)
        return;
    Slot* pSlot = nullptr;
    for (Slot& slot : mSlot) {
        if (!slot.mIsActive) {
            pSlot = &slot;
            break;
        }
    }
    // All slots run: the new envelope replaces the one with the least time left, if that ends sooner.
    if (!pSlot) {
        Slot* pShortest = &mSlot[0];
        for (Slot& slot : mSlot) {
            if (slot.mRemaining < pShortest->mRemaining)
                pShortest = &slot;
        }
        if (pShortest->mRemaining >= duration)
            return;
        pSlot = pShortest;
    }
    pSlot->mIsActive = 1;
    pSlot->mRemaining = duration;
    // Values and slope carry eight bits of fraction; the slope is a change per millisecond.
    pSlot->mValue = s32(start) << 8;
    pSlot->mSlope = ((s32(end) << 8) - (s32(start) << 8)) / duration;
}

s32 ZeVibChannel::step(u32 elapsed) {
    s64 largest = 0;
    for (Slot& slot : mSlot) {
        if (!slot.mIsActive)
            continue;
        const s64 remaining = s64(slot.mRemaining) - elapsed;
        // The end value bounds the ramp so that a long frame cannot run it past the motor range.
        const s64 value = std::clamp<s64>(s64(slot.mValue) + s64(slot.mSlope) * elapsed, 0, 0xFFFF << 8);
        slot.mRemaining = s32(std::max<s64>(remaining, 0));
        slot.mValue = s32(value);
        if (remaining <= 0)
            slot.mIsActive = 0;
        largest = std::max(largest, value);
    }
    return s32(largest >> 8);
}

void ZeVibChannel::clear() {
    for (Slot& slot : mSlot)
        slot = Slot();
}

bool ZeVibSender::frame(s32 left, s32 right) {
    if (mRetry > 0) {
        --mRetry;
        return false;
    }
    if (mIsVibrating || left != 0 || right != 0) {
        mIsVibrating = (left != 0 || right != 0);
        return true;
    }
    if (++mIdle > kIdleResend)
        return true;
    if (mResend) {
        mResend = 0;
        return true;
    }
    return false;
}

void ZeVibSender::sent(s32 left, s32 right, bool isOk) {
    mLeft = left;
    mRight = right;
    if (!isOk) {
        mRetry = 2;
        mResend = 1;
    }
    mIdle = 0;
}
