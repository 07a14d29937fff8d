#pragma once
// Pre-fractured concrete props held by one fixed body: when their life runs out they crumble in one frame
// into loose fragments pushed along the killing hit, two attack nodes strike once as the rubble falls, then
// the fragments fade and the prop ends. uOm8664 has fewer fragments and places its box nodes itself.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

/// The values in which the two props differ.
struct Om8663Prop {
    const char* mpArchive;
    const char* mpModel;
    const char* mpCollision;
    const char* mpPiecePattern;  // printf pattern of fragment layouts, with the layout number
    const char* mpBaseLayout;
    u32 mPieceNum;  // fragments; the base body is entry mPieceNum
    u32 mBreakEffect;
    u32 mCrushNodes[2];
    u32 mHitNodeNum;  // hit nodes 0 … mHitNodeNum − 1 are withdrawn at the break
    u32 mPartNum;     // display bits cleared at the end of the fade
    bool mIsSoundBound;
};

class uOm8663 : public uOm86XX {
    ZE_CLASS(uOm8663, uOm86XX)
public:
    static constexpr u32 kSlotNum = 37;  // the larger prop's fragments and base body
    static constexpr u32 kFirstPiecePart = 3;
    static constexpr f32 kFallFrames = 90.0f;
    static constexpr f32 kCrushDelay = 30.0f;
    static constexpr f32 kAfterUpdates = 10.0f;
    static constexpr f32 kFadeStep = 0.02f;  // per frame step
    static constexpr s32 kBreakSound = 12;
    static constexpr u32 kIgnoredLevel = 0x100;  // attacks of this destruction bit never damage the prop
    static constexpr f32 kPush[3] = {10.5f, 40.0f, 80.0f};  // by strength class

    uOm8663();
    /// Removes every body, then gives the class set back once.
    ~uOm8663() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// `uOm::update`, the base body on the first call, then the crush and its after-count once broken, else
    /// the pose of the base body.
    void update() override;
    /// The break, the fall, the fade and the end.
    void modeHandler4() override;
    /// The fragments keep the poses their bodies gave them.
    void updateWorldMatrix() override;
    s32 filterDamageByNode(s32 damage, u32 node, const cHitParam& record) override;
    /// The hit effect without the base's skip of attacks that ask for none.
    void onHit(cHitTree::Node* node) override;

    virtual const Om8663Prop& prop() const;
    /// The intact parts shown and the fragments hidden, or the other way round.
    void showPieces(bool isIntact);
    /// Each fragment joint takes its body's pose; false at the first fragment without a body.
    bool syncPiecesFromBodies();
    void stepCrush();
    /// The direction and strength class of the hit in the damage record, when it holds one.
    void takeBreakFromHit();

    static cResMan sResMan;

    u8 mBodyReady = 0;
    u8 mBroken = 0;
    u16 mBreakDir = 0;  // packed
    u8 mBreakPower = 0;
    f32 mAfterTimer = 0.0f;                                   // updates
    cPhysicsBody* mpPieceBody[kSlotNum] = {};                 // owned
    rHavokLinkCollisionLayout* mpPieceLayout[kSlotNum] = {};  // borrowed from the class set

protected:
    uOm8663(cResMan& set, u32 id);

private:
    cPhysicsBody* createBody(u32 entry, u32 jointNo, u32 flags);
    void setCrushEntry(bool on);
    void startBreak();
};

class uOm8664 : public uOm8663 {
    ZE_CLASS(uOm8664, uOm8663)
public:
    uOm8664();

    static bool requestResources();
    void initRoutine() override;
    const Om8663Prop& prop() const override;
    /// A box node's matrix from its first joint, turned about the joint's Y axis by `mRadius` degrees.
    static void placeBoxNode(cVelderTree::Node* node);

    static cResMan sResMan;
};
