#pragma once
// The mech claw: a melee weapon that strikes and grabs with its holder's claw motions.
#include "uWeapon.h"

class uFighter;

class uWp4f : public uWeapon {
    ZE_CLASS(uWp4f, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];
    /// Record 0 in the holder's strike window, record 1 otherwise.
    static const cHitParamRecord kAttack[2];

    uWp4f();
    ~uWp4f() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void onDrop() override {}
    void updateHeld() override;
    void onEquip() override;
    void startMelee() override;
    void updateMelee() override;
    void finishMelee() override;

    virtual void playGrabSe() { playClassSe(2); }
    virtual void playCloseSe() { playClassSe(0); }
    virtual void playOpenSe() { playClassSe(1); }
    virtual void stopOpenSe() { stopClassSe(1); }
    virtual void playHitSe() { playClassSe(5); }

    /// The holder when it is a claw mech (`mId` 0, 8, 0x50); null otherwise.
    uFighter* getClawMech() const;

    static cResMan sResMan;

    u8 mIsLoopSe = 0;    // the opening sound plays
    u8 mIsGrabReq = 0;   // set by the mech that carries the claw
    u8 mIsStrikeFx = 0;  // the strike effect of this attack was requested

protected:
    static constexpr u32 kAttackBit = 1u << 1;  // of the motion's sequence word
    void playClawMotion(u32 motion, f32 speed = 1.0f) {
        setMotion(motion, 5.0f, 0.0f, mBaseMotSpd * speed, 0);
    }
};
