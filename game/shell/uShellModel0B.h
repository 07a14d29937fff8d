#pragma once
// The crawling mine: lobbed, it bounces or settles, unfolds a sensor and crawls until it explodes.
#include "uShellModel01.h"

class rTexture;

class uShellModel0B : public uShellModel01 {
    ZE_CLASS(uShellModel0B, uShellModel01)
public:
    /// The mine's own actions of `mRno2` beside the family's explosions.
    enum MineAction : u8 { ActFly = 6, ActDeploy = 7, ActCrawl = 8 };
    static constexpr u8 kModelId = 0x0B;
    static constexpr u8 kMineType = 15;
    static constexpr u32 kVariantNum = 4;
    static constexpr f32 kFlightFuse = 150.0f;
    static constexpr f32 kCrawlFuse = 1000.0f;
    static constexpr f32 kFlightSpeed = 80.0f;

    /// Set up as a throw at the origin.
    uShellModel0B();
    uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, bool isCopy);
    ~uShellModel0B() override;

    static bool requestResources();
    static void releaseResources();
    /// A human or a creature, or a mech with `StatusAboard`: the units that set the mine off.
    static bool isTriggerUnit(const cUnit* unit);

    /// The throw of the mine; hides the family's set-up.
    void setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group, bool isCopy);
    /// Deploying or crawling.
    bool isArmed() const { return mRno1 == ModeAction && (mRno2 == ActDeploy || mRno2 == ActCrawl); }
    /// The crawl speed a frame along the mine's heading.
    f32 calcCrawlSpeed() const;

    void registerProperties(ZePropertyList& list) override;
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void modeAction() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    f32 filterDamage(cVelderTree::Node* own, cVelderTree::Node* otherNode, cUnit* other, f32 value) override;
    void afterTransform() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    void applyBombUpdate(const ZeVector3& position, const ZeQuaternion& rotation, cUnit* unit,
                         u8 joint) override;
    bool isExploding() const override;
    void spawnExplosionEffects(u8 kind) override;

    f32 mMoveTimer = 0.0f;  // the fuse: 150 in flight, 1000 from the crawl
    f32 mBounceSeTimer = 0.0f;
    f32 mChangeCtrlTimer = 0.0f;
    ZeVector3 mDir;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    u32 mContactAttr = 0;  // stage attribute of the last flight contact; the crawl's adjuster flags
    s32 mTurnStep = 0;     // 0 draw a turn, 1 turning
    u8 mIsTurnToPlayer = 0;
    u8 mSensorSide = 0;
    f32 mCrawlSpeed = 0.0f;
    ZeVector3 mAirAccel{0.0f, -0.01f, 0.0f};
    ZeVector3 mGroundPush;
    u8 mTexNo = 0;
    const rTexture* mpVariantTex[kVariantNum] = {};  // from the set, not owned

private:
    void actFly();
    void actDeploy();
    void actCrawl();
    void actExplode(u8 kind);
    void wander();
    void calcGroundPush();
    /// The node's block when it touched the stage this frame.
    static const cAtckParam* stageContact(const cHitTree::Node* node);
};
