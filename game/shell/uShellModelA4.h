#pragma once
// The creature's scatter burst shot: it rolls along its flight and bursts into an explosion sphere on
// contact, at the end of its flight or when shot; type 0 slows, bends over and falls before it bursts.
#include "uShellEffectA3.h"
#include "uShellModel.h"

class uShellModelA4 : public uShellModel {
    ZE_CLASS(uShellModelA4, uShellModel)
public:
    static constexpr u8 kModelId = 0xA4;
    static constexpr u8 kTypeNum = 2;
    static constexpr u32 kHitEffect = 0x0300001E;
    static constexpr u32 kLook = 0x05000115;
    static constexpr u32 kEndEffect = 0x00000102;
    static constexpr f32 kRollRate = 0.005f;  // radians a frame for each cm a frame
    enum Action : u8 { ActLaunch = 0, ActFly = 1, ActFall = 2, ActBurst = 3, ActShotDown = 4 };

    /// One type: the flight row (time, radius, speed and end speed bases) and the explosion row (duration,
    /// radius, fall time base, dive time).
    struct ParamRow {
        cShellA3Param mFlight;
        cShellA3Param mBlast;
    };
    static const ParamRow kParamTable[kTypeNum];

    /// A type-0 shot from (0, 1, 0) along (0, 3, 1) without units.
    uShellModelA4();
    /// A type past the table kills it.
    uShellModelA4(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group, u8 type);
    ~uShellModelA4() override;

    static bool requestResources();
    static void releaseResources();

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// Node 0 becomes the explosion sphere at `at`, with the shot as its own group.
    void burstAt(const ZeVector3& at);

    ZeVector3 mFlyDir;
    ZeVector3 mLaunchDir;
    f32 mLaunchSpeed = 0.0f;  // cm a frame
    f32 mFlyTime = 0.0f;      // frames
    f32 mEndSpeed = 0.0f;
    f32 mFallTime = 0.0f;
    f32 mDiveTime = 0.0f;   // frames before the end of the flight in which it bends down
    f32 mRollAngle = 0.0f;  // radians

private:
    bool setup(const ZeVector3& start, const ZeVector3& dir, cUnit* owner, cUnit* group, u8 type);
    void moveTo(const ZeVector3& to, const ZeVector3& dir, f32 roll);
    bool checkContact();
    void flyOn(f32 speed);
    void finish(bool isShotDown);

    bool mIsResRequested = false;  // `bindResources` requested the set
};
