#pragma once
// The game's pad system: the pad in use merged with keyboard and mouse through the three PC
// key-assignment sets, published as the pad's words and as action words of the player's control type.
#include "sPad.h"

class sVelderPad : public sPad {
    ZE_CLASS(sVelderPad, sPad)
public:
    static constexpr u32 kKeySetNum = 3;
    static constexpr u32 kKeyEntryNum = 40;
    static constexpr u32 kKeyCodeNum = 256;
    static constexpr s32 kFullTilt = 32000;
    static constexpr s32 kWalkTilt = 16000;
    static constexpr f32 kAltTime = 10.0f;
    static constexpr f32 kClickTime = 15.0f;

    /// Entries of a key-assignment set.
    enum KeyEntry : u32 {
        KeyFront,
        KeyBack,
        KeyLeft,
        KeyRight,
        KeyWalk,
        KeyWeaponRight,
        KeyWeaponLeft,
        KeyView,
        KeyAnchor,
        KeyJump,
        KeyTurn,
        KeyAction,
        KeyReload,
        KeyChange,
        KeySquat,
        KeyCursorUp,
        KeyCursorDown,
        KeyCursorLeft,
        KeyCursorRight,
        KeyPersonal00,
        KeyPersonal01,
        KeyPersonal02,
        KeyPersonal03,
        KeyLight,
        KeySpecialAttack,
        KeySpecialFunction,
        KeyPda,
        KeyPause,
        KeySelectUp,
        KeySelectDown,
        KeySelectLeft,
        KeySelectRight,
        KeyDecide,
        KeyCancel,
        KeyAtkR,
        KeyAtkL,
        KeyGhSpecial,  // entry 36, no property
        KeyGhAtk1,
        KeyGhAtk2,
        KeyGhAtk3,
    };

    /// Bits of `mStopPcConv`, set by callers for one frame.
    enum StopPcConv : u8 {
        StopPcAll = 0x1,
        StopPcRightStick = 0x2,
        StopPcMenu = 0x4,
        StopPcMenuPause = 0x8,
        StopPcMenuPda = 0x10,
        StopPcMenuNumPad = 0x20,
        StopPcMenuPage = 0x40,
    };

    /// Bits of the mouse button words.
    enum MouseBit : u32 {
        MouseLeft = 0x1,
        MouseRight = 0x2,
        MouseMiddle = 0x4,
        MouseWheelUp = 0x8,
        MouseWheelDown = 0x10,
        MouseLeftClick = 0x100,
        MouseLeftDouble = 0x200,
        MouseRightClick = 0x400,
        MouseRightDouble = 0x800,
        MouseButton4 = 0x1000,
    };

    /// What the local player reads: the pad's words and sticks, then the action words.
    struct Output {
        u32 mOn = 0;
        u32 mOld = 0;
        u32 mTrg = 0;
        u32 mRel = 0;
        u32 mChg = 0;
        u32 mRep = 0;
        s32 mRx = 0;
        s32 mRy = 0;
        s32 mLx = 0;
        s32 mLy = 0;
        u32 mExtra = 0;
        u32 mActionOn = 0;
        u32 mActionOld = 0;
        u32 mActionTrg = 0;
        u32 mActionRel = 0;
        u32 mActionRep = 0;
        u32 mActionChg = 0;
    };

    sVelderPad();
    /// With other controller services (tests).
    explicit sVelderPad(ZePadDriver& driver);
    /// Stops the motors of the keyboard-and-mouse record's pad.
    ~sVelderPad() override;

    void registerProperties(ZePropertyList& list) override;
    /// Reads the pads, merges keyboard and mouse and fills both output records.
    void move() override;

    /// Stores a pad's words with their edges; repeat 0.
    void setPadState(u32 index, u32 on, u32 old, s32 rx, s32 ry, s32 lx, s32 ly);
    /// The code of `entry` of set 1-3; 0 outside.
    u16 getKeyAssign(u32 set, u32 entry) const;
    bool setKeyAssign(u32 set, u32 entry, u16 code);
    void resetKeyAssign(u32 set, u32 entry);
    /// -1 while a key or button is held, a mouse amount, or 0.
    s32 getAssignInput(u32 code) const;
    bool isActionOn(u32 action) const;
    bool isKeyDown(u32 code) const { return code < kKeyCodeNum && mKeyBoardInput[code]; }
    bool isKeyTriggered(u32 code) const { return code < kKeyCodeNum && mKeyBoardInputTri[code]; }
    /// The lowest held key that may be assigned; 0 when none or a code of 191 or more is held.
    u32 getFirstKeyDown() const;
    /// The mouse within a rectangle of the 1280 x 720 layout, edges included.
    bool isMouseInRect(f32 x, f32 y, f32 w, f32 h) const;
    bool isMouseInRectAtFrameStart(f32 x, f32 y, f32 w, f32 h) const;
    /// The mouse within a polygon of the layout (a fan of triangles from the first point).
    bool isMouseInPolygon(const f32 (*points)[2], u32 count) const;
    /// Makes pad 0 the pad in use when it pressed one of the select buttons.
    bool selectPadByButton();

    /// Copies the keyboard; true when a key is held.
    bool updateKeyboard();
    /// Reads the mouse; bit 0 buttons or wheel, bit 1 movement.
    u32 updateMouse();
    bool isMouseActive() const { return mIsNowMouseInput || mIsMouseMoved; }
    /// The mouse moved this frame.
    bool isMouseMoved() const { return mIsMouseMoved != 0; }
    /// Keyboard and mouse into `record` by the menu or the assignment mapping.
    void convertPcInput(Pad* record);
    /// The keyboard-and-mouse record into `pad`.
    void copyPcRecord(Pad& pad) const;
    /// One pad word as action bits of `controlType`.
    static u32 convertAction(u32 word, u32 controlType);

    /// Alt+Tab, Alt+Esc or Alt+Enter within the last ten frames.
    bool isSystemKey() const {
        return mAltTabTimer > 0.0f || mAltEscTimer > 0.0f || mAltEnterTimer > 0.0f || mIsAltEnter;
    }
    const Output& getOutput(u32 index) const { return mOutput[index & 1]; }
    Pad& getPcRecord() { return mPcRecord; }
    s32 getPadIndex() const { return mPadIndex; }
    void setPadIndex(s32 index) { mPadIndex = index; }

    /// The game's pad system; set by the constructor, cleared by the destructor.
    static sVelderPad* spVelderInstance;

    s32 mNetPadId = 0;
    bool mIsNowPadInput = false;
    bool mKeyBoardInput[kKeyCodeNum] = {};
    bool mKeyBoardInputOld[kKeyCodeNum] = {};
    bool mKeyBoardInputTri[kKeyCodeNum] = {};
    bool mIsPcInput = true;
    bool mIsNowPcInput = false;
    bool mIsNowKeyBoardInput = false;
    bool mIsNowMouseInput = false;
    bool mIsMouse2StickNative = false;
    u8 mStopPcConv = 0;
    s32 mMousePos[2] = {};
    s32 mMousePosOld[2] = {};
    s32 mMouseMove[2] = {};
    u32 mMouseButton = 0;
    u32 mMouseButtonOld = 0;
    u32 mMouseButtonTri = 0;
    s32 mMouseWheel = 0;
    s32 mMouseWheelOld = 0;
    u8 mIsAltEnter = 0;
    bool mMenuDecide = false;
    bool mMenuCancel = false;
    bool mMenuLeftClick = false;
    bool mMenuRightClick = false;
    s32 mFrameStartMousePos[2] = {};

private:
    void initVelder();
    /// Clears every keyboard and mouse field and resets the keyboard-and-mouse record.
    void clearPcInput();
    void fillOutput(Output& output, const Pad& pad, u32 controlType) const;
    /// The output is windowed and the mouse is above the window.
    bool isMouseAboveWindow() const;
    /// The mouse (and a layout rectangle) in pixels.
    bool isPointInRect(const s32* pos, f32 x, f32 y, f32 w, f32 h) const;
    /// A stick axis from the assignment entries of `set`: entry `first` wins over `second`, and
    /// `isFirstPositive` says which of them points the positive way; `side` remembers which was taken
    /// (-1 the negative entry, 1 the positive one).
    s32 stickValue(u32 set, u32 first, u32 second, bool isFirstPositive, s32 tilt, s32* side) const;
    /// The key set of the local player's character kind: 1 on-foot soldier, 2 mech, 3 creature; 1 without a
    /// character.
    u32 keySet() const;
    /// The menu's buttons and sticks from the keyboard, by the menu's stop bits.
    u32 menuPcButtons(Pad& record, s32 threshold) const;
    /// The play's buttons and sticks from the key set of the local player's kind.
    u32 playPcButtons(Pad& record, s32 threshold) const;
    bool isPressed(u32 set, u32 entry) const { return getAssignInput(getKeyAssign(set, entry)) != 0; }

    Output mOutput[2];
    s32 mPadIndex = 0;
    u16 mKeyAssign[kKeySetNum][kKeyEntryNum] = {};
    Pad mPcRecord;
    f32 mAltTabTimer = 0.0f;
    f32 mAltEscTimer = 0.0f;
    f32 mAltEnterTimer = 0.0f;
    u8 mIsMouseMoved = 0;
    u8 mIsWaitLeft = 0;
    u8 mIsWaitRight = 0;
    f32 mLeftClickTimer = 0.0f;
    f32 mRightClickTimer = 0.0f;
    u32 mMenuButtonOld = 0;        // mouse buttons when the menu bytes were last set
    bool mIsPcRecordUsed = false;  // output record 0 came from keyboard and mouse this frame
};

inline sVelderPad* pad() { return sVelderPad::spVelderInstance; }
