#pragma once
// Key commands: recognisers of input patterns on the local player's pad copy (presses, long presses,
// repeated presses, charges and right-stick swings), one per command type of the owner's list.
#include "ZeObject.h"
#include "ZeVector.h"

class cPlayer;

class cKeyCommand : public ZeObject {
    ZE_CLASS(cKeyCommand, ZeObject)
public:
    static constexpr u32 kCmdWorkMax = 32;

    /// One recogniser.
    class CmdWork : public ZeObject {
        ZE_CLASS(CmdWork, ZeObject)
    public:
        CmdWork() = default;
        explicit CmdWork(s32 type) : mType(type) {}
        ~CmdWork() override = default;

        virtual bool getResult() const { return mResult; }
        virtual void getDirection(ZeVector3& out) const { out = mDirection; }
        virtual u32 getMagnitude() const { return mMagnitude; }
        /// Runs the recogniser of the type and the control-type option.
        virtual void update();

        u8 mRno0 = 0;
        u8 mRno1 = 0;
        bool mResult = false;
        f32 mTimer0 = 0.0f;
        f32 mTimer1 = 0.0f;
        s32 mType = -1;
        ZeVector3 mDirection;
        u32 mMagnitude = 0;

    protected:
        virtual bool pressType0(const cPlayer& player);
        virtual bool longPressType1(const cPlayer& player);
        /// Control type 2: a quick swing against `reference`.
        virtual bool swing(const cPlayer& player, const ZeVector3& reference);
        /// Control type 1: a full-tilt shake against `reference`, cone `cone`, reversal `reversal`, final
        /// magnitude `finalMagnitude`.
        virtual bool shake(const cPlayer& player, const ZeVector3& reference, f32 cone, f32 reversal,
                           s32 finalMagnitude);
        virtual bool swingType5(const cPlayer& player);
        virtual bool repeatType6(const cPlayer& player);
        virtual bool chargeType7(const cPlayer& player);

    private:
        void reset();
        void storeStart(const ZeVector3& direction, u32 magnitude);
        /// Phase `phase` of the command, timed from now, from this direction and magnitude.
        void enterPhase(u8 phase, const ZeVector3& direction, s32 magnitude);
        /// The end of a swing: true (and reset) once it turns back far enough; a wide turn far enough
        /// resets it.
        bool swingReversed(const ZeVector3& direction, s32 magnitude);
        /// The swing vector from the start to now: its angle to the start direction and its length; false
        /// when the dot product is exactly 0.
        bool swingVector(const ZeVector3& direction, u32 magnitude, f32& angle, f32& size) const;
    };

    /// No list and no recognisers (the class factory's object).
    cKeyCommand() = default;
    /// One recogniser per type of the null-terminated list, at most 32.
    explicit cKeyCommand(const u32* const* types);
    ~cKeyCommand() override;

    void update();
    bool getResult(u32 index) const;
    void getDirection(ZeVector3& out, u32 index) const;
    u32 getMagnitude(u32 index) const;
    u8 getCount() const { return mCount; }

private:
    const u32* const* mpTypes = nullptr;
    u8 mCount = 0;
    CmdWork* mpCmdWork[kCmdWorkMax] = {};
};
