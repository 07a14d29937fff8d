#pragma once
// Scene object base: life state, move-line links and draw flags in one attribute word.
#include "ZeObject.h"

class cTrans;
class sUnit;
struct ZeSphere;

class cUnit : public ZeObject {
    ZE_CLASS(cUnit, ZeObject)
public:
    enum State : u32 { StateNone, StateCreated, StateAlive, StateKillRequested, StateDying };
    enum : u32 {
        AttrStateMask = 0x7,
        AttrLineShift = 3,
        AttrLineMask = 0x7F << AttrLineShift,
        AttrMove = 0x400,
        AttrTrans = 0x800,
        AttrFix = 0x2000,
        AttrDrawEnable = 0x4000,
        AttrTransModeShift = 16,
        AttrTransViewShift = 24,
    };
    static constexpr u32 kNoLine = 63;

    cUnit() = default;
    /// A unit deleted while still on a move line is taken off it first.
    ~cUnit() override;

    /// True while created or alive.
    bool isEnable() const override;
    void registerProperties(ZePropertyList& list) override;

    /// Called once, when the unit manager makes the unit alive.
    virtual void init() {}
    virtual void move() {}
    virtual void move2() {}
    virtual void move3() {}
    virtual void draw(cTrans* context);
    /// Writes the bounding sphere and returns true when the unit has one.
    virtual bool getBoundingSphere(ZeSphere& sphere) const;
    /// The class name by default.
    virtual const char* getUnitName() const;
    /// Requests the end of a created or alive unit, unless Fix is set.
    virtual void kill();

    u32 getState() const { return mAttr & AttrStateMask; }
    void setState(u32 state) { mAttr = (mAttr & ~u32(AttrStateMask)) | (state & AttrStateMask); }
    u32 getMoveLine() const { return (mAttr & AttrLineMask) >> AttrLineShift; }
    void setMoveLine(u32 line) {
        mAttr = (mAttr & ~u32(AttrLineMask)) | ((line << AttrLineShift) & AttrLineMask);
    }
    /// Alive with Move set.
    bool isMove() const { return getState() == StateAlive && (mAttr & AttrMove) != 0; }
    void setMove(bool on) { setFlag(AttrMove, on); }
    /// Alive with Trans and draw enable set.
    bool isTrans() const;
    void setTrans(bool on) { setFlag(AttrTrans, on); }
    bool isFix() const { return (mAttr & AttrFix) != 0; }
    void setFix(bool on) { setFlag(AttrFix, on); }
    bool isDrawEnable() const { return (mAttr & AttrDrawEnable) != 0; }
    void setDrawEnable(bool on) { setFlag(AttrDrawEnable, on); }
    /// Draw-pass mask: the unit is drawn in scenes whose kind shares a bit with it.
    u8 getTransMode() const { return u8(mAttr >> AttrTransModeShift); }
    void setTransMode(u8 mode) { setByte(AttrTransModeShift, mode); }
    /// View mask: bit n = drawn in viewport n.
    u8 getTransView() const { return u8(mAttr >> AttrTransViewShift); }
    void setTransView(u8 view) { setByte(AttrTransViewShift, view); }
    /// The draw pass's test: alive, Trans and draw enable set, bit `viewportNo` of the view mask set and a
    /// draw-pass bit shared with `passMask`.
    bool isDrawable(u32 viewportNo, u8 passMask) const;

    u32 getAttr() const { return mAttr; }
    cUnit* getNext() const { return mpNext; }
    cUnit* getPrev() const { return mpPrev; }
    f32 getDeltaTime() const { return mDeltaTime; }
    u32 getRno() const { return mRno; }
    void setRno(u32 rno) { mRno = rno; }

private:
    friend class sUnit;

    // The mask bytes as the u32 values that their property entries read and write.
    u32 getTransViewWord() const { return getTransView(); }
    void setTransViewWord(u32 view) { setTransView(u8(view)); }
    u32 getTransModeWord() const { return getTransMode(); }
    void setTransModeWord(u32 mode) { setTransMode(u8(mode)); }
    void setFlag(u32 bit, bool on) { mAttr = on ? mAttr | bit : mAttr & ~bit; }
    void setByte(u32 shift, u8 value) { mAttr = (mAttr & ~(0xFFu << shift)) | (u32(value) << shift); }

    // Created, on no line, Move, Trans and draw enable; draw-pass byte 0; view mask 15.
    u32 mAttr = StateCreated | (kNoLine << AttrLineShift) | AttrMove | AttrTrans | AttrDrawEnable |
                (0x0Fu << AttrTransViewShift);
    cUnit* mpNext = nullptr;  // next unit on the move line
    cUnit* mpPrev = nullptr;
    f32 mDeltaTime = 1.0f;  // target frames; written by the unit manager before each move
    u32 mRno = 0;
};
