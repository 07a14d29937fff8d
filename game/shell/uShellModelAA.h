#pragma once
// The anchor wire: a strip of simulated points from a point on its owner to a flying tip that anchors in
// the stage; it hurts what touches it, can be shot apart or cut by its owner, and then sags and fades.
#include "cClothSim.h"
#include "uShellEffect.h"
#include "uShellModel.h"

class uShellModelAA : public uShellModel {
    ZE_CLASS(uShellModelAA, uShellModel)
public:
    static constexpr u8 kModelId = 0xAA;
    static constexpr s32 kVertexNum = 16;
    static constexpr s32 kTip = kVertexNum - 1;
    static constexpr s32 kLife = 300;
    static constexpr s32 kCommandSegment = 8;  // where the owner's command cuts
    static constexpr u32 kCutCommand = 1u << 1;
    static constexpr u32 kHitEffect = 0x03000030;
    enum Action : u8 { ActExtend = 0, ActAnchored = 1, ActFade = 2 };
    static const cShellParam kParam;

    /// A wire at the origin without a target or an owner.
    uShellModelAA();
    /// From `start` (in the space of the owner's `joint`, or the world without an owner) toward `target`;
    /// `flag` is kept for the creators and never read.
    uShellModelAA(const ZeVector3& start, const ZeVector3& target, cUnit* owner, u8 joint, s32 flag);
    ~uShellModelAA() override;

    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    /// Its own frame: the routine step, the move, the transparency, the draw flags, the matrices and the hit
    /// set.
    void move() override;
    void updateLocalMatrix() override;
    void updateWorldMatrix() override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override { runShellMode(); }
    void modeAction() override;
    void onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) override;
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    /// The spark effect and sound of a blow on the receiving node.
    void onHit(cHitTree::Node* node) override;

    /// The segment (0-14) nearest to `point`.
    s32 findNearestSegment(const ZeVector3& point) const;
    /// Parts the wire between vertices `segment` and `segment` + 1 and lets both halves go slack.
    void cutWire(s32 segment);
    /// The current position of vertex `index`.
    const ZeVector3& vertexPos(s32 index) const { return mCloth.mpVertex[index].mPos[mCloth.mDb]; }

    cClothSim mCloth;
    f32 mTimer = 0.0f;  // frames since construction
    f32 mSpeed = 0.0f;  // of the flying tip
    u8 mParentJoint = 0;
    ZeVector3 mJointOfs;  // the root in the space of the owner's joint
    ZeVector3 mTipPos;
    ZeVector3 mDir;
    f32 mDieTimer = 0.0f;
    s32 mLifeSHMDLAA = kLife;
    bool mIsCut = false;

private:
    void setup(const ZeVector3& start, const ZeVector3& target, cUnit* owner, u8 joint, s32 flag);
    bool initWire();
    void attachToParentJoint();
    void extendWire();
    void fadeOut();
    void updateWire();
    bool hasVertices() const { return mCloth.mVertexNum == kVertexNum && mCloth.mpVertex; }

    s32 mFlag = 0;
    bool mIsResRequested = false;  // `bindResources` requested the set
};
