#pragma once
// The small model shots: two spheres along the velocity, a character record of 30 life, a flight that
// ends at the first static collision or when the shot is shot down. The registry shots A1 and A2 fly
// with whatever velocity and acceleration their maker writes.
#include "cCharParam.h"
#include "uShellModel.h"

struct ZePlane;

/// The body the small model shots share; not registered.
class uShellModelShot : public uShellModel {
public:
    /// The hit set (an attack sphere grouped with `group` and a receiving sphere of `radius`), the
    /// character record, the state bytes and action 0; false after killing the unit.
    bool setupShot(cUnit* group, f32 radius);
    /// Routine 1.
    void initRoutine() override;
    /// The action, then both spheres from the position along one frame's velocity.
    void update() override;
    void runMode() override { runShellMode(); }
    /// Ignored while `mMutekiTimer` runs; `onShotDown` once the life is used up.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;

    /// Action 1 next frame.
    virtual void onShotDown();
    /// `mFlyDir` from the velocity, left as it is below the float epsilon.
    void updateFlyDir();
    /// The static collision on one frame's velocity ahead: its hit flags, 0 for none.
    u32 lookAhead(ZeVector3& point, ZePlane& plane) const;
    /// The rotation that turns +Z onto the unit direction `to`; a half turn about X when they are opposite.
    static ZeQuaternion arcFromZ(const ZeVector3& to);

    cCharParam mCharParam;
    ZeVector3 mFlyDir;

    /// The record every small shot applies.
    static const cCharParamData kCharParamData;
    static constexpr f32 kHitRadius = 75.0f;
    static constexpr u32 kLookAheadMask = 0x63000;
};

/// The registry shot of model number 0xA1.
class uShellModelA1 : public uShellModelShot {
    ZE_CLASS(uShellModelA1, uShellModel)
public:
    static constexpr u32 kDieEffect = 0x3000012;

    uShellModelA1();

    void registerProperties(ZePropertyList& list) override;
    /// Action 0 flies, action 1 dies.
    void modeAction() override;

    u32 mMoveTimer = 0;  // published, never read
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;

protected:
    uShellModelA1(u8 id, f32 speed);
    /// The model, then the shot's set-up; false after killing the unit.
    bool setupA1(f32 speed);
    /// The published group's caption.
    virtual const char* getGroupName() const { return "ShellModelA1 Parameter"; }

private:
    void fly();
    void die();
};

/// The same shot under model number 0xA2, published speed 20.
class uShellModelA2 : public uShellModelA1 {
    ZE_CLASS(uShellModelA2, uShellModel)
public:
    uShellModelA2();

protected:
    const char* getGroupName() const override { return "ShellModelA2 Parameter"; }
};
