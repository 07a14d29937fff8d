#pragma once
// The props that stand without a body until an event or a hit wakes it and burst into flying pieces when
// destroyed: the hard-metal prop uOm860e with its five albedo variants and its explosion, and the wooden
// prop uOm8639 that splinters from the last hit; and the oil cans uOm864d and uOm864e that hits kick and
// that explode.
#include "cHitParam.h"
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;
class rTexture;
struct cShellA3Param;

class uOm860e : public uOm86XX {
    ZE_CLASS(uOm860e, uOm86XX)
public:
    static constexpr u32 kJointNum = 14;  // joint 0 the reference, 1-13 the flying pieces
    static constexpr u32 kVariantNum = 5;
    static constexpr f32 kBurstFrames = 30.0f;
    static const cShellA3Param kBlast;

    uOm860e();
    ~uOm860e() override;

    /// Variant n of user word 1 (1 to 5) as the albedo map; other values keep the model's own.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    void initRoutine() override;
    /// The body's pose, then the wake by mission word 10.
    void update() override;
    /// The wake by mission word 4 and the shadow bits by stage.
    void modeAction() override;
    /// The wake, the push, the shake and the dent of the first hit.
    void modeHandler3() override;
    /// The burst and the pieces' flight.
    void modeHandler4() override;
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    static bool requestResources();

    /// The body with the object as contact listener; only while there is none.
    void createBody();
    /// One frame of a flying joint: `displacement` added to its world position, its local pose rebuilt
    /// against `reference`, a world matrix (a singular one counts as the identity).
    static void stepPieceFlight(uModel& model, u32 joint, const ZeVector3& displacement,
                                const ZeMatrix& reference);

    ZeVector3 mPieceVel[kJointNum];                     // game units per frame, by joint number
    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    rTexture* mpAlbedoVariant[kVariantNum] = {};        // borrowed from the class set
    static cResMan sResMan;
};

class uOm8639 : public uOm86XX {
    ZE_CLASS(uOm8639, uOm86XX)
public:
    static constexpr u32 kJointNum = 43;  // 1-42 the splinters
    static constexpr u32 kPartNum = 64;
    static constexpr u32 kIntactPart = 43;
    static constexpr f32 kSplinterFrames = 30.0f;

    uOm8639();
    ~uOm8639() override;

    bool bindResources() override;
    /// With user word 1 = 1 the first counted hit empties the life.
    void initRoutine() override;
    /// The body's pose, then the wake by mission word 10.
    void update() override;
    /// The shadow bits by stage.
    void modeAction() override;
    void modeHandler3() override;
    /// The splinters' flight from the last hit and the fade.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    ZeVector3 mPieceVel[kJointNum];                     // game units per frame, by joint number
    static cResMan sResMan;
};

/// The oil can: its own model and push factors; uOm864e shares the rest.
class uOm864d : public uOm86XX {
    ZE_CLASS(uOm864d, uOm86XX)
public:
    static constexpr f32 kBurstFrames = 30.0f;
    static constexpr f32 kHiddenFrames = 750.0f;  // online, before the can returns
    static constexpr s16 kKickedLife = 30000;
    static constexpr u32 kAttackNode = 1;
    static const cShellA3Param kBlast;
    static const cHitParamRecord kAttack;

    uOm864d();
    ~uOm864d() override;

    void onPhysicsContact(const void* record, u32 step) override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// The kick: the body woken and pushed, the attack armed, the shake and the dent; the life refilled.
    void modeHandler3() override;
    /// The explosion, then the end offline or the hidden wait and the return online.
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpLinkLayout = nullptr;  // borrowed from the class set
    static cResMan sResMan;

    /// The model's digits and the push factors for strong, medium and other attacks.
    struct Can {
        const char* mpDigits;
        f32 mStrong;
        f32 mMiddle;
        f32 mWeak;
    };

protected:
    uOm864d(cResMan& set, u32 id, const Can& can);
    static bool requestCan(cResMan& set, const Can& can);

    const Can* mpCan = nullptr;
};

class uOm864e : public uOm864d {
    ZE_CLASS(uOm864e, uOm864d)
public:
    uOm864e();

    bool bindResources() override;
    static bool requestResources();

    static cResMan sResMan;
};
