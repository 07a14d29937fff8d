#pragma once
// What the controllers, the network code, a boarding pilot, a mounted weapon, the barrier object, the blade
// shells, the scripted blade requests and the tread objects ask of a mech. The mech (uRigant) implements it;
// a character hands it out through `uCharacter::getPilotedMech`.
#include "cCharacterState.h"

class uCharacter;

class cPilotedMech {
public:
    /// The end handshakes of the mech's actions: an action or a think raises the request, the controller
    /// answers with the end flag and reports it to the other players.
    enum EventLatch : u32 {
        LatchHoveringEnd,  // the hover flight
        LatchHoverEnd,     // the hover dash
        LatchChainAtkEnd,  // the chain-saw dash
        LatchDrillEnd,     // the drill charges
        LatchRiseEnd,
        LatchDropEnd,
    };
    static constexpr u32 kEventLatchNum = LatchDropEnd + 1;
    /// The blade and blur request flags of a bladed mech, which its blade trails and blurs read and clear and
    /// the scripted blade requests raise.
    struct BladeRequests {
        /// The blade mech (two arm blades, every field) or the largest mech (five blades; no off requests,
        /// attack type or blurs of its own); none for the other mechs.
        enum Kind : u8 { KindNone, KindArm, KindLarge };
        Kind mKind = KindNone;
        u32 mBladeNum = 0;
        bool* mpAppearReq = nullptr;  // one a blade
        bool* mpOffReq = nullptr;
        bool* mpBlurAppearReq = nullptr;
        bool* mpBlurOffReq = nullptr;
        f32* mpLength = nullptr;
        u32* mpParamType = nullptr;          // 0-2, of the running attack
        bool* mpOwnBlurAppearReq = nullptr;  // the mech's own blurs
        bool* mpOwnBlurOffReq = nullptr;
    };
    /// The drill mech's treads, which its tread objects follow.
    struct Treads {
        u8 mIsStop = 0;      // the treads stand still
        u8 mIsSlow = 0;      // 1: the treads play at 70 %
        u8 mRotDir[2] = {};  // by side
        f32 mRotSpd[2] = {};
    };

    // Boarding and the seated pilot.
    /// The bit of `sides` set when the pilot comes from the left (a negative angle from the mech).
    static constexpr u32 kBoardFromLeft = 0x8000;
    /// The pilot's boarding motion and its offset from the mech; `kBoardFromLeft` of `sides` is the side it
    /// comes from.
    virtual void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const = 0;
    virtual u16 getPilotEnterMotion() const = 0;
    virtual u16 getPilotExitMotion() const = 0;
    /// The first motion of a pilot starting inside the mech; 0xFFFF for none.
    virtual u32 getPilotMotion() const = 0;
    virtual void syncPilotMotion(uCharacter* pilot) = 0;
    /// Seats `pilot` at the cockpit joint, drawn unless the model hides it.
    virtual void attachPilot(uCharacter* pilot) = 0;
    /// True while the family keeps its pilot aboard with the energy out.
    virtual bool isKeepPilot() const = 0;
    /// The wheeled models' flag that a boarding pilot reads and clears.
    virtual bool isBoardingFlag() const = 0;
    virtual void clearBoardingFlag() = 0;
    /// The mech was destroyed with its pilot aboard; cleared once the controller has handled it.
    virtual bool isDestroyedWithPilot() const = 0;
    virtual void clearDestroyedWithPilot() = 0;
    /// The area under the mech and the player's stage numbers, for a player starting inside it.
    virtual void refreshStageNumbers() = 0;
    /// The two steps that bring a mech out of mode 10 before a pilot boards it again.
    virtual void restoreMode10() = 0;
    virtual void restoreMode10Parts() = 0;

    // The player's light switched on or off (off answers false), and the player's mech dying online.
    virtual void requestLightOn() = 0;
    virtual bool requestLightOff() = 0;
    virtual void onDeath() = 0;

    /// The family bytes the others' unit messages carry.
    virtual u8 getNetModeByte() const = 0;
    virtual u8 getNetExtraBits() const = 0;
    virtual void setNetModeByte(u8 value) = 0;
    virtual void setNetExtraBits(u8 value) = 0;
    /// The request and the end flag of handshake `latch`; false for a model without it.
    virtual bool isEventRequested(u32 latch) const = 0;
    virtual bool isEventAnswered(u32 latch) const = 0;
    /// Sets the end flag of handshake `latch`; nothing for a model without it.
    virtual void answerEvent(u32 latch) = 0;

    /// A weapon mounted on the mech started or stopped turning toward its target.
    virtual void setMountAimTurning(bool turning) = 0;
    /// Takes the barrier request the mech's blocks raised for its barrier object; false when none.
    virtual bool takeBarrierRequest() = 0;
    /// The mech's blade requests; kind none without blades.
    virtual BladeRequests getBladeRequests() = 0;
    /// The blade requests of `unit` when it is a mech; kind none otherwise.
    static BladeRequests bladeRequestsOf(ZeObject* unit) {
        cCharacterState* state = cCharacterState::of(unit);
        cPilotedMech* mech = state ? state->getPilotedMech() : nullptr;
        return mech ? mech->getBladeRequests() : BladeRequests();
    }
    /// The state of the mech's treads into `out`; false for a mech without treads.
    virtual bool getTreads(Treads& out) const = 0;
    /// A blade attack is running: the blade shells play their hit effects.
    virtual bool isBladeAttack() const = 0;

protected:
    ~cPilotedMech() = default;
};
