#pragma once
// The piercing explosive shell: flies straight and speeds up, passes through lightly built characters
// while its life lasts, and ends in a blast at any other character, at the stage or at the end of its range.
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModelB2 : public uShellModel {
    ZE_CLASS(uShellModelB2, uShellModel)
public:
    static constexpr u32 kTypeNum = 7;
    static constexpr u32 kPierceAttr = 0x4000000;  // the character attribute bit of pierceable characters

    /// One row: the flying shell's attack, then its blast.
    struct ParamRow {
        cShellParam mShot;
        cShellA3Param mBlast;
    };
    static const ParamRow kParamTable[kTypeNum];
    static const s32 kLifeTable[kTypeNum];

    uShellModelB2();
    /// A type past the table becomes 0.
    uShellModelB2(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    ~uShellModelB2() override;

    /// The type's set; false for a type past the table.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    void onNoContact() override;

    ZeVector3 mDir;
    ZeVector3 mBombPos;   // where the blast goes
    ZeVector3 mPassPos;   // the contact point on the character just pierced
    ZeVector3 mNextPos;   // end of the current attack segment
    ZeVector3 mPrevPos;   // start of the current attack segment
    f32 mMoveLen = 0.0f;  // centimetres flown
    f32 mRange = 20000.0f;
    f32 mSpeed = 0.0f;  // centimetres a frame step
    f32 mAccelTotal = 0.0f;
    u8 mIsPassReq = 0;
    u8 mIsExplosionReq = 0;

private:
    bool mIsResRequested = false;

    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, u8 type);
    void moveTo(const ZeVector3& pos);
    /// True when the shell is used up.
    bool pierce(uCharacter& character);
    void stopFlightSe();
    void playHitSe(const ZeVector3& pos);
    void playImpact(const ZeVector3& pos, const ZeVector3& dir);
    void playStageImpact(const ZeVector3& pos, const ZeVector3& dir, u8 material, bool flat);
    /// The water effects above the shell after an under-water impact; `flat` adds the low splash sound.
    void splashAtSurface(bool flat);
    void splashCheck(const ZeVector3& from, const ZeVector3& to);
};
