/*
 * Finds controllers through XInput or DirectInput, assigns them to pad slots and turns their
 * readings into one common button, stick and trigger state. move() drives it: for each slot in use
 * updatePad() looks for a controller or reads the present one, then sendVibration() advances the
 * vibration and passes it to the motors. detect() fills a slot and releasePad() empties it;
 * between them they keep Kind, Socket_no and the joystick table in step. Hardware is reached
 * through the pad driver, while the button codes of pad 0 are exposed as settings items.
 */
#include "sPad.h"

#include "ZeProperty.h"
#include "ZeRegistry.h"
#include "ZeText.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sMain.h"
#include "sToolBase.h"

#include <array>
#include <cstring>
#include <iterator>
#include <utility>

ZE_CLASS_DEFINE(sPad, cSystem, System)
ZE_CLASS_DEFINE(sPad::Pad, ZeObject, System)
ZE_CLASS_DEFINE(sPad::Map, ZeObject, System)

sPad* sPad::spInstance = nullptr;

namespace {

using P = ZeProperty;

/// Names of the "JOYPAD" settings items, by map position.
constexpr const char* kItemNames[MAP_NUM] = {
    "A",           "B",           "X",           "Y",           "LEFT",        "RIGHT",       "UP",
    "DOWN",        "START",       "BACK",        "LT",          "LB",          "RT",          "RB",
    "LSTICK_PUSH", "LSTICK_VERT", "LSTICK_HORZ", "RSTICK_PUSH", "RSTICK_VERT", "RSTICK_HORZ",
};

/// Map properties in their published order.
constexpr struct {
    const char* mpName;
    u32 mIndex;
} kMapProperties[] = {
    {"Rup", MAP_Y},
    {"Rright", MAP_B},
    {"Rdown", MAP_A},
    {"Rleft", MAP_X},
    {"Lup", MAP_UP},
    {"Lright", MAP_RIGHT},
    {"Ldown", MAP_DOWN},
    {"Lleft", MAP_LEFT},
    {"L2/LT", MAP_LT},
    {"R2/RT", MAP_RT},
    {"L1/LB", MAP_LB},
    {"R1/RB", MAP_RB},
    {"L3/LS", MAP_LSTICK_PUSH},
    {"R3/RS", MAP_RSTICK_PUSH},
    {"Select", MAP_BACK},
    {"Start", MAP_START},
    {"AnalogLx", MAP_LSTICK_HORZ},
    {"AnalogLy", MAP_LSTICK_VERT},
    {"AnalogRx", MAP_RSTICK_HORZ},
    {"AnalogRy", MAP_RSTICK_VERT},
};

/// The map codes as setting texts.
constexpr sApp::Item::Choice kMapChoices[] = {
    {"0", 48},   {"1", 49},    {"2", 50},    {"3", 51},    {"4", 52},     {"5", 53},   {"6", 54},
    {"7", 55},   {"8", 56},    {"9", 57},    {"10", 58},   {"11", 59},    {"12", 60},  {"13", 61},
    {"14", 62},  {"15", 63},   {"16", 64},   {"17", 65},   {"18", 66},    {"19", 67},  {"20", 68},
    {"21", 69},  {"22", 70},   {"23", 71},   {"24", 72},   {"25", 73},    {"26", 74},  {"27", 75},
    {"28", 76},  {"29", 77},   {"30", 78},   {"31", 79},   {"POV", 32},   {"X", 0},    {"Y", 4},
    {"Z", 8},    {"RX", 12},   {"RY", 16},   {"RZ", 20},   {"-POV", 160}, {"-X", 128}, {"-Y", 132},
    {"-Z", 136}, {"-RX", 140}, {"-RY", 144}, {"-RZ", 148}, {nullptr, 0},
};
// 32 buttons, the POV, six axes, the reversed forms of those seven, and the null entry that ends
// the list. Button n has code 48 + n, so "31" is 79; a reversed form adds 128, so "-RZ" is 20 +
// 128 = 148.
static_assert(std::size(kMapChoices) == 47);

// The "JOYPAD" items read and write one map byte each; the byte is fixed per accessor pair.
template <u32 Index>
const void* mapCodeGetter(ZeObject* owner, u32, void* scratch) {
    // The setting is a u32 while the map holds bytes, so the code is widened into the caller's
    // scratch space, and that pointer is returned as the value.
    const u32 code = static_cast<const sPad*>(owner)->getMapCode(Index);
    std::memcpy(scratch, &code, sizeof(code));
    return scratch;
}

template <u32 Index>
void mapCodeSetter(ZeObject* owner, const void* value, u32) {
    u32 code;
    std::memcpy(&code, value, sizeof(code));
    static_cast<sPad*>(owner)->setMapCode(code, Index);
}

struct MapCodeAccessor {
    ZeProperty::Getter mpGetter;
    ZeProperty::Setter mpSetter;
};

// Expands to one getter and setter pair per map position at compile time. Entry i serves mCode[i],
// the same position that kItemNames[i] names; registerItems() relies on this match.
template <u32... Index>
constexpr std::array<MapCodeAccessor, MAP_NUM> makeMapCodeAccessors(std::integer_sequence<u32, Index...>) {
    return {{{&mapCodeGetter<Index>, &mapCodeSetter<Index>}...}};
}

constexpr std::array<MapCodeAccessor, MAP_NUM> kMapCodeAccessors =
    makeMapCodeAccessors(std::make_integer_sequence<u32, MAP_NUM>());

// An event property takes a plain function, so the preset number is built into each instance.
template <u32 Preset>
void presetEvent(ZeObject* owner, u32) {
    static_cast<sPad::Map*>(owner)->setPreset(Preset);
}

// Goes through detect() and shares its limit: a second request for the same slot within 1000 ms
// does nothing.
void detectEvent(ZeObject* owner, u32) {
    if (sPad::spInstance)
        sPad::spInstance->detect(u32(static_cast<sPad::Pad*>(owner)->Pad_no),
                                 sPad::AttrXInput | sPad::AttrDirectInput);
}

void vibLowEvent(ZeObject* owner, u32) {
    auto* pad = static_cast<sPad::Pad*>(owner);
    pad->vibrateLow(pad->mVibStartValue, pad->mVibEndValue, pad->mVibTime);
    // The vibration has just been started here, so a pending request is dropped; otherwise move()
    // would start it a second time.
    pad->mTriggerVibLow = 0;
}

void vibHighEvent(ZeObject* owner, u32) {
    auto* pad = static_cast<sPad::Pad*>(owner);
    pad->vibrateHigh(pad->mVibStartValue, pad->mVibEndValue, pad->mVibTime);
    pad->mTriggerVibHigh = 0;
}

// With a pad system the controller itself is sent zero as well; without one there is just the
// pad's own vibration state to clear.
void vibStopEvent(ZeObject* owner, u32) {
    auto* pad = static_cast<sPad::Pad*>(owner);
    if (sPad::spInstance)
        sPad::spInstance->stopMotors(u32(pad->Pad_no));
    else
        pad->clearVibration();
}

/// The milliseconds clock of the detection times: the main system's timer, 31 bits.
s32 detectClock() { return s32(u32(sMain::spInstance ? sMain::spInstance->getTimer() : 0) & 0x7FFFFFFFu); }

}  // namespace

// The properties point straight at the bytes of mCode. kMapProperties sets the published order and
// mIndex leads back to the map position, so the order of the table can differ from that of the
// codes.
void sPad::Map::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    for (const auto& entry : kMapProperties)
        list.add(P(entry.mpName, P::TypeU8, P::FlagKind1, this, &mCode[entry.mIndex]));
    list.add(P("TriggerType", P::TypeU32, P::FlagKind1, this, &TriggerType));
    list.add(P("PS2Pad", P::TypeEvent, 0, this, &presetEvent<PAD_PRESET_PS2>));
    list.add(P("PS2Pad2", P::TypeEvent, 0, this, &presetEvent<PAD_PRESET_PS2_2>));
    list.add(P("XboxPad", P::TypeEvent, 0, this, &presetEvent<PAD_PRESET_XBOX>));
    list.add(P("X360Pad", P::TypeEvent, 0, this, &presetEvent<PAD_PRESET_X360>));
    list.add(P("Elecom", P::TypeEvent, 0, this, &presetEvent<PAD_PRESET_ELECOM>));
}

// Replaces all codes and the trigger type in one go, so single codes edited before are lost.
void sPad::Map::setPreset(u32 preset) {
    const ZePadPresetData& data = zePadPreset(preset);
    std::memcpy(mCode, data.mCode, sizeof(mCode));
    TriggerType = data.mTriggerType;
}

// Each addGroup() is closed by an addGroupEnd() before the next one opens; a property moved across
// such a line changes its group.
void sPad::Pad::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    constexpr u16 kInfo = P::FlagReadOnly | P::FlagNoWrite;
    list.add(P("detect", P::TypeEvent, 0, this, &detectEvent));
    list.addGroup(this, "Info");
    // Unlike the rest of the group this one is not read-only. A pad with 0 here is skipped by
    // move(): it is neither read nor searched for.
    list.add(P("Be_flag", P::TypeU8, P::FlagNoWrite, this, &Be_flag));
    list.add(P("Rno", P::TypeU8, kInfo, this, &Rno));
    list.add(P("Pad_no", P::TypeS8, kInfo, this, &Pad_no));
    list.add(P("Kind", P::TypeU8, kInfo, this, &Kind));
    list.add(P("Socket_no", P::TypeU32, kInfo, this, &Socket_no));
    list.add(P("Ability", P::TypeU32, kInfo, this, &Ability));
    list.add(P("Input_attr", P::TypeU32, kInfo, this, &Input_attr));
    list.addGroupEnd(this);
    list.addGroup(this, "Free");
    list.add(P("Analog_free", P::TypeS16, 0, this, &mFree.mAnalog));
    list.add(P("Analog_cross_free", P::TypeS16, 0, this, &mFree.mAnalogCross));
    list.add(P("Trigger_free", P::TypeU8, 0, this, &mFree.mTrigger));
    list.add(P("Press_free", P::TypeS8, 0, this, &mFree.mPress));
    list.addGroupEnd(this);
    list.addGroup(this, "State");
    list.add(P("On", P::TypeU32, kInfo, this, &mButtons.On));
    list.add(P("Rx", P::TypeS32, kInfo, this, &Rx));
    list.add(P("Ry", P::TypeS32, kInfo, this, &Ry));
    list.add(P("Rz/RT", P::TypeU8, kInfo, this, &RT));
    list.add(P("Lx", P::TypeS32, kInfo, this, &Lx));
    list.add(P("Ly", P::TypeS32, kInfo, this, &Ly));
    list.add(P("Lz/LT", P::TypeU8, kInfo, this, &LT));
    list.addGroupEnd(this);
    list.addGroup(this, "Vibration");
    list.add(P("VibLow", P::TypeEvent, 0, this, &vibLowEvent));
    list.add(P("VibHigh", P::TypeEvent, 0, this, &vibHighEvent));
    list.add(P("VibStop", P::TypeEvent, 0, this, &vibStopEvent));
    list.add(P("mVibTime", P::TypeU16, 0, this, &mVibTime));
    list.add(P("mVibStartValue", P::TypeU16, 0, this, &mVibStartValue));
    list.add(P("mVibEndValue", P::TypeU16, 0, this, &mVibEndValue));
    // The two flags are requests that move() polls and clears, whereas the VibLow and VibHigh
    // events start the vibration at once. Both ways use the time and the two values above.
    list.add(P("mTriggerVibLow", P::TypeBool, 0, this, &mTriggerVibLow));
    list.add(P("mTriggerVibHigh", P::TypeBool, 0, this, &mTriggerVibHigh));
    list.addGroupEnd(this);
    list.add(P("JoyPadMapping", P::TypeClass, P::FlagKind1, this, &JoyPadMapping));
}

// Queues a run from `start` to `end`; nothing reaches the motor until sendVibration() steps it.
// The frame rate is taken at this moment, 60 without a main system, so a later change of rate does
// not reach a run already added. Note that add() takes the time first.
void sPad::Pad::vibrateLow(u16 start, u16 end, u16 time) {
    mVibLow.add(time, start, end, sMain::spInstance ? sMain::spInstance->getFps() : 60.0f);
}

void sPad::Pad::vibrateHigh(u16 start, u16 end, u16 time) {
    mVibHigh.add(time, start, end, sMain::spInstance ? sMain::spInstance->getFps() : 60.0f);
}

// Also resets the record of what was sent to the motors, which stopVibration() and stopMotors()
// leave alone.
void sPad::Pad::clearVibration() {
    mVibSend.clear();
    mVibHigh.clear();
    mVibLow.clear();
}

void sPad::Pad::clearState() {
    mButtons.clear();
    Rx = Ry = Lx = Ly = 0;
    RT = LT = 0;
}

sPad::sPad() : mpDriver(&zeSystemPadDriver()) { init(); }

// The driver is kept by address and is still called in the destructor, so it must outlive this
// object.
sPad::sPad(ZePadDriver& driver) : mpDriver(&driver) { init(); }

sPad::~sPad() {
    if (mXInput) {
        for (Pad& pad : mPad)
            mpDriver->xinputVibrate(pad.Socket_no, 0, 0);
    }
    // Joysticks come from DirectInput, so they are all released before it is closed.
    for (void*& joystick : mpJoystick) {
        if (joystick)
            mpDriver->releaseJoystick(joystick);
        joystick = nullptr;
    }
    if (mHasDirectInput)
        mpDriver->closeDirectInput();
    mHasDirectInput = 0;
    if (spInstance == this)
        spInstance = nullptr;
    for (Pad& pad : mPad) {
        pad.Rno = 0;
        pad.Kind = KindNone;
        pad.clearState();
        pad.clearVibration();
    }
}

// The order matters: detect() reads mXInput and mHasDirectInput, and updatePad() later hands
// Pad_no back to detect() as the slot. Just the first two slots are searched here.
void sPad::init() {
    spInstance = this;
    mXInput = mpDriver->isXInputSystem();
    for (u32 i = 0; i < kPadNum; ++i)
        mPad[i].Pad_no = s8(i);
    mHasDirectInput = mpDriver->openDirectInput();
    detect(0, AttrXInput | AttrDirectInput);
    detect(1, AttrXInput | AttrDirectInput);
    if (sApp::spInstance)
        registerItems();
}

void sPad::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    list.add(P("mXInput", P::TypeBool, P::FlagReadOnly | P::FlagNoWrite, this, &mXInput));
    list.add(P("mDecideButton", P::TypeU32, 0, this, &mDecideButton));
    list.add(P("mPad", P::TypeClass, P::FlagKind1 | P::FlagArray, this, &mPad[0], kPadNum));
}

// Each frame: measures the time since the last frame, reads every pad in use, starts the
// vibrations asked for through the tool properties and sends each pad's motor values.
void sPad::move() {
    cSystemLock lock(*this);
    // Set by detectDirectInput() when the controller's name has changed. Waiting until here
    // matters at start-up, where the constructor detects pads before it registers the settings
    // items.
    if (mReapplyJoypad) {
        mReapplyJoypad = 0;
        if (sApp::spInstance)
            sApp::spInstance->reapplyJoypadItems();
    }
    const u64 now = sMain::spInstance ? sMain::spInstance->getTimer() : 0;
    // 0 stands for "no frame yet", so the first frame measures no time: a timer at 5000 gives 0,
    // and 5016 in the next frame gives 16.
    if (mFrameClock == 0)
        mFrameClock = now;
    mElapsed = u32(now - mFrameClock);
    mFrameClock = now;
    for (Pad& pad : mPad) {
        // A pad that could not be read keeps its vibration requests and does not advance its
        // vibration in this frame.
        if (!pad.Be_flag || !updatePad(pad))
            continue;
        if (pad.mTriggerVibHigh) {
            pad.vibrateHigh(pad.mVibStartValue, pad.mVibEndValue, pad.mVibTime);
            pad.mTriggerVibHigh = 0;
        }
        if (pad.mTriggerVibLow) {
            pad.vibrateLow(pad.mVibStartValue, pad.mVibEndValue, pad.mVibTime);
            pad.mTriggerVibLow = 0;
        }
        sendVibration(pad);
    }
}

// Empties the slot, then tries XInput and after it DirectInput, as far as `flags` allows. False
// means a bad slot, a call too soon after the last one, or no controller. updatePad() calls this
// while move() already holds the lock, so the lock must let the same thread in twice.
bool sPad::detect(u32 slot, u32 flags) {
    cSystemLock lock(*this);
    if (slot >= kPadNum)
        return false;
    const s32 now = detectClock();
    // The clock has 31 bits; the difference is taken on them so that its wrap holds nothing back.
    if ((u32(now - mLastDetect[slot]) & 0x7FFFFFFFu) < 1000)
        return false;
    // Stamped before the search, so failed tries count too. updatePad() asks every frame for an
    // empty slot, and this keeps the driver searches to one a second per slot.
    mLastDetect[slot] = now;
    Pad& pad = mPad[slot];
    // Comes before the freeSocket() calls: once released, the pad no longer counts as a holder, so
    // its own socket can be given out again.
    if (pad.Kind != KindNone)
        releasePad(pad);
    const s8 oldPadNo = pad.Pad_no;
    const u32 oldSocket = pad.Socket_no;
    pad.Pad_no = s8(slot);

    pad.Socket_no = freeSocket(KindGamepad);
    if ((flags & AttrXInput) && detectXInput(pad)) {
        pad.Rno = 1;
    } else if (flags & AttrDirectInput) {
        // Sockets are counted per kind. An XInput socket is the user number given to the driver, a
        // DirectInput socket the index into mpJoystick, so both kinds can use 0 at the same time.
        pad.Socket_no = freeSocket(KindDirectInput);
        if (detectDirectInput(pad)) {
            pad.Rno = 1;
        } else {
            pad.Kind = KindNone;
            pad.Rno = 0;
            // The bit is dropped for good in Input_attr, which updatePad() passes to its next
            // search. After a failed search with both bits, this slot is therefore retried for
            // XInput alone until detect() is called with the DirectInput bit again.
            flags &= ~u32(AttrDirectInput);
        }
    }
    pad.Input_attr = flags;
    if (pad.Kind != KindNone) {
        pad.Be_flag = 1;
        pad.Pad_no = s8(slot);
        pad.clearState();
        pad.mButtons.mRepeatStart = 240;
        pad.mButtons.mRepeatInterval = 24;
        pad.clearVibration();
        return true;
    }
    pad.Socket_no = oldSocket;
    // The slot stays in use while there is a bit left to retry with. A failed search for
    // DirectInput alone leaves none, so Be_flag becomes 0 and move() ignores the slot until
    // another detect().
    pad.Be_flag = (flags & (AttrXInput | AttrDirectInput)) != 0;
    pad.Pad_no = oldPadNo;
    return false;
}

// Makes no driver call: the motors keep their last values until sendVibration() next runs for the
// pad. Use stopMotors() where they must stop at once.
void sPad::stopVibration(u32 slot) {
    cSystemLock lock(*this);
    if (slot < kPadNum) {
        mPad[slot].mVibHigh.clear();
        mPad[slot].mVibLow.clear();
    }
}

void sPad::stopMotors(u32 slot) {
    cSystemLock lock(*this);
    if (slot >= kPadNum)
        return;
    mPad[slot].mVibHigh.clear();
    mPad[slot].mVibLow.clear();
    if (mXInput)
        mpDriver->xinputVibrate(mPad[slot].Socket_no, 0, 0);
}

void sPad::stopAllVibration() {
    cSystemLock lock(*this);
    for (Pad& pad : mPad) {
        pad.mVibHigh.clear();
        pad.mVibLow.clear();
    }
    if (mXInput) {
        // Counts through the user numbers instead of the pads' sockets, so a controller that no
        // slot holds is stopped as well.
        for (u32 user = 0; user < kPadNum; ++user)
            mpDriver->xinputVibrate(user, 0, 0);
    }
}

// The settings cover pad 0; the maps of the other pads are not reached from here. An index out of
// range gives 0, which is also the valid code of "X", so the result cannot be used to test the
// index.
u32 sPad::getMapCode(u32 index) const { return index < MAP_NUM ? mPad[0].JoyPadMapping.mCode[index] : 0; }

void sPad::setMapCode(u32 code, u32 index) {
    // The code is cut to a byte. The largest choice, "-POV" with 160, fits.
    if (index < MAP_NUM)
        mPad[0].JoyPadMapping.mCode[index] = u8(code);
}

// Brings one pad up to date. True lets move() go on to the vibration, also for an empty slot that
// is just waiting; false skips that for this frame.
bool sPad::updatePad(Pad& pad) {
    if (pad.Kind == KindNone) {
        // Slots fill in order: a slot waits while a lower one has no controller.
        for (const Pad& other : mPad) {
            if (other.Pad_no < pad.Pad_no && other.Kind == KindNone)
                return true;
        }
        // After a successful search the code runs on, so a new controller is read in the frame
        // that found it.
        if (!detect(u32(pad.Pad_no), pad.Input_attr))
            return false;
    }
    ZePadReading reading;
    if (pad.Kind == KindDirectInput) {
        // freeSocket() returns kPadNum when every socket is taken, hence the range check before
        // the table is read.
        void* joystick = pad.Socket_no < kPadNum ? mpJoystick[pad.Socket_no] : nullptr;
        if (!joystick) {
            pad.Rno = 0;
            pad.Kind = KindNone;
            return false;
        }
        const ZeInputPoll poll = mpDriver->pollJoystick(joystick);
        // These two results count as a lost controller. The slot is emptied but stays in use, so
        // later frames search for a replacement.
        if (poll == ZeInputPoll::NoEffect || poll == ZeInputPoll::Unplugged) {
            releasePad(pad);
            return false;
        }
        // Any other failure is taken as passing: the joystick is kept, the pad holds its last
        // state and the next frame tries again.
        if (poll != ZeInputPoll::Ok || !mpDriver->readJoystick(joystick, pad.JoyPadMapping.mState))
            return false;
        const Map& map = pad.JoyPadMapping;
        reading = zePadFromJoystick(map.mState, map.mCode, map.TriggerType, pad.mFree);
    } else {
        ZeXInputGamepad state;
        if (!mpDriver->xinputState(pad.Socket_no, state)) {
            releasePad(pad);
            return false;
        }
        reading = zePadFromXInput(state, pad.mFree);
    }
    // Triggers, releases and repeats come out of this call, so it runs once per reading, with the
    // time of the whole frame.
    pad.mButtons.update(reading.mButtons, mElapsed);
    pad.Rx = reading.mRx;
    pad.Ry = reading.mRy;
    pad.Lx = reading.mLx;
    pad.Ly = reading.mLy;
    pad.RT = reading.mRT;
    pad.LT = reading.mLT;
    // The open tool menu takes its pad's buttons; the game sees none of them.
    sToolBase* tool = sToolBase::spInstance;
    if (tool && tool->isOpen() && pad.Kind != KindNone && pad.Pad_no == tool->getPadIndex()) {
        ZePadButtons& b = pad.mButtons;
        // The tool gets the buttons before they are wiped; in the other order it would receive
        // zeros.
        tool->setButtons(b.On, b.Rep);
        b.On = b.Old = b.Trg = b.Rel = b.Chg = b.Rep = 0;
        pad.Rx = pad.Ry = pad.Lx = pad.Ly = 0;
        pad.RT = pad.LT = 0;
    }
    return true;
}

// Gives the lowest socket that no pad of this kind holds: with 0 and 1 taken it returns 2, and
// kPadNum when all are taken. Pads are not sorted by socket, so they are all checked again for
// each candidate.
u32 sPad::freeSocket(u8 kind) const {
    u32 socket = 0;
    for (bool isTaken = true; isTaken && socket < kPadNum;) {
        isTaken = false;
        for (const Pad& other : mPad)
            isTaken |= other.Be_flag == 1 && other.Kind == kind && other.Socket_no == socket;
        if (isTaken)
            ++socket;
    }
    return socket;
}

bool sPad::detectXInput(Pad& pad) {
    if (!mXInput)
        return false;
    u8 subType = 0;
    u16 capsFlags = 0;
    if (!mpDriver->xinputCapabilities(pad.Socket_no, subType, capsFlags))
        return false;
    // Sub-type 1 gives 3 and the capability bit 0x4 adds 0x20, so a controller with both has 0x23.
    pad.Ability = (subType == 1 ? 3 : 0) | ((capsFlags & 0x4) ? 0x20 : 0);
    static constexpr struct {
        u8 mKind;
        u8 mSubType;
    } kKinds[] = {{KindGamepad, 1}, {KindArcadeStick, 3}, {KindUnknown, 0}, {KindWheel, 2}};
    // A sub-type that is not in the table, such as 4, fails here. detect() may then try
    // DirectInput, but takeJoystick() turns XInput devices away there.
    for (const auto& kind : kKinds) {
        if (kind.mSubType == subType) {
            pad.Kind = kind.mKind;
            return true;
        }
    }
    return false;
}

bool sPad::detectDirectInput(Pad& pad) {
    if (!mHasDirectInput || pad.Socket_no >= kPadNum)
        return false;
    // Carries the system and the slot through the driver's untyped user pointer. It lives on the
    // stack, so the driver must make its callbacks before enumJoysticks() returns.
    struct Context {
        sPad* mpPad;
        Pad* mpSlot;
    } context = {this, &pad};
    auto take = [](const ZeJoystickInfo& info, void* user) {
        const auto& ctx = *static_cast<Context*>(user);
        return ctx.mpPad->takeJoystick(*ctx.mpSlot, info);
    };
    mpDriver->enumJoysticks(true, take, &context);
    // The second pass is made just when the first assigned nothing. Kind tells, because
    // takeJoystick() returns false in every case.
    if (pad.Kind != KindDirectInput)
        mpDriver->enumJoysticks(false, take, &context);
    if (pad.Kind != KindDirectInput)
        return false;
    void*& joystick = mpJoystick[pad.Socket_no];
    if (!mpDriver->setupJoystick(joystick, sApp::spMainWindow)) {
        // A controller that cannot be set up is let go, so its slot stays free for the next try.
        mpDriver->releaseJoystick(joystick);
        joystick = nullptr;
        std::memset(mJoystickInstance[pad.Socket_no], 0, sizeof(mJoystickInstance[pad.Socket_no]));
        // Kind still says DirectInput at this point; detect() sets it back to KindNone when it
        // sees the failure.
        return false;
    }
    char name[260] = {};
    mpDriver->joystickName(joystick, name, sizeof(name));
    if (sApp::spInstance)
        sApp::spInstance->setSectionVariant(name, sApp::SectionJoypad);
    ZeText stored;
    gZeRegistry.readString("ProductName", stored, "JOYPAD", "");
    // The settings are applied again just for a controller whose name differs from the stored one;
    // the same controller on the next start changes nothing.
    if (std::strcmp(stored.c_str(), name) != 0) {
        gZeRegistry.writeString("ProductName", name, "JOYPAD");
        mReapplyJoypad = 1;
    }
    return true;
}

// Called for each joystick the driver lists, it takes the first one that fits. Pad.Socket_no must
// be below kPadNum, which detectDirectInput() checks before it starts the listing.
bool sPad::takeJoystick(Pad& pad, const ZeJoystickInfo& info) {
    // Such a controller is reached through XInput; taking it here too would put one device in two
    // slots.
    if (mXInput && mpDriver->isXInputDevice(info.mProduct))
        return false;
    for (u32 i = 0; i < kPadNum; ++i) {
        // The pointer is tested first, so the identifier of an empty entry is never compared.
        if (mpJoystick[i] && std::memcmp(mJoystickInstance[i], info.mInstance, sizeof(info.mInstance)) == 0)
            return false;
    }
    // Turns away the joysticks listed after the one that was taken.
    if (pad.Kind != KindNone || mpJoystick[pad.Socket_no])
        return false;
    void* joystick = mpDriver->createJoystick(info);
    if (!joystick)
        return false;
    // Pointer, identifier and Kind are set together, and releasePad() clears them together. Rno
    // stays 0 until detect() has seen the set-up succeed.
    mpJoystick[pad.Socket_no] = joystick;
    std::memcpy(mJoystickInstance[pad.Socket_no], info.mInstance, sizeof(info.mInstance));
    pad.Kind = KindDirectInput;
    pad.Rno = 0;
    return false;
}

// Needs Kind and Socket_no as they were in use, so it must run before either is changed. Be_flag,
// Input_attr and the button map are kept, which lets updatePad() search again with the same
// settings.
void sPad::releasePad(Pad& pad) {
    if (pad.Kind == KindGamepad)
        mpDriver->xinputVibrate(pad.Socket_no, 0, 0);
    if (pad.Kind == KindDirectInput && pad.Socket_no < kPadNum) {
        void*& joystick = mpJoystick[pad.Socket_no];
        if (joystick)
            mpDriver->releaseJoystick(joystick);
        joystick = nullptr;
        // With the identifier gone, the same joystick can be taken again when it returns.
        std::memset(mJoystickInstance[pad.Socket_no], 0, sizeof(mJoystickInstance[pad.Socket_no]));
    }
    pad.Rno = 0;
    pad.Kind = KindNone;
    pad.clearState();
    pad.clearVibration();
}

void sPad::sendVibration(Pad& pad) {
    // Both steps come before the tests, so a vibration also runs out on a pad that cannot play it,
    // instead of waiting there and starting late.
    const s32 left = pad.mVibHigh.step(mElapsed);
    const s32 right = pad.mVibLow.step(mElapsed);
    if (!mXInput || pad.Kind != KindGamepad || (pad.Input_attr & AttrNoVibration))
        return;
    // mVibSend decides from the new values whether the driver is called in this frame, and sent()
    // then tells it how the call went.
    if (!pad.mVibSend.frame(left, right))
        return;
    pad.mVibSend.sent(left, right, mpDriver->xinputVibrate(pad.Socket_no, u16(left), u16(right)));
}

void sPad::registerItems() {
    for (u32 i = 0; i < MAP_NUM; ++i) {
        const P property(kItemNames[i], P::TypeU32, 0, this, kMapCodeAccessors[i].mpGetter,
                         kMapCodeAccessors[i].mpSetter);
        // An item that could not be added is passed over; the remaining positions are still
        // registered.
        if (sApp::Item* item =
                sApp::spInstance->addItem(property, sApp::Item::KindChoice, sApp::SectionJoypad))
            item->setChoices(kMapChoices);
    }
}

// Blocking acts in this query alone. move() keeps reading the pads, so code that takes a pad's
// state directly still sees the input.
u32 sPad::getOn(u32 slot) {
    if (!spInstance || (sMain::spInstance && sMain::spInstance->isInputBlocked()))
        return 0;
    return spInstance->getPad(slot).mButtons.On;
}

u32 sPad::getTrg(u32 slot) {
    if (!spInstance || (sMain::spInstance && sMain::spInstance->isInputBlocked()))
        return 0;
    return spInstance->getPad(slot).mButtons.Trg;
}
