#pragma once
// The glass windows of four (uOm864a) and eight (uOm864b) panes, whose panes break one by one where a
// qualifying attack strikes and which shatter into falling shards when struck elsewhere; and the single
// sheet of glass (uOm864c) that shatters on any counted hit.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

/// The values in which the two windows differ.
struct Om864Window {
    u32 mPaneNum;
    u32 mFirstPaneNode;  // panes are hit nodes from this one on
    u32 mFirstPanePart;  // and intact-pane mesh parts from this one on
    u32 mWholeNode;      // the only active node before the first hit
    u32 mShardNum;       // shards are parts and joints 1 to this one
    const char* mpModel;
    const char* mpCollision;
    const char* mpLayout;  // printf form of the shard layouts, by shard number
    u32 mOtherNum;
    u32 mMaterialSlot;
    ZeVector3 mPaneCentre[8];  // in the window's local frame
    /// The pane node at local (y, z) of a qualifying attack; node 0 in the dead bands.
    u32 (*mPickNode)(f32 y, f32 z);
};

class uOm864a : public uOm86XX {
    ZE_CLASS(uOm864a, uOm86XX)
public:
    static constexpr u32 kShardMax = 10;  // entries; shards 1 to 9 at most
    static constexpr u32 kQualifyingAttacks = 0x16F77;
    static constexpr f32 kShatterFrames = 50.0f;

    uOm864a();
    ~uOm864a() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// The pane choice of the first hit, a pane's break or the window's shattering; then the base.
    void receiveHit(cHitTree::Node* damage, cHitTree::Node* attack, cUnit* attacker) override;
    void modeHandler3() override;
    /// The shards fall for 50 frames pushed toward the hit, fading in the last 20.
    void modeHandler4() override;
    /// Pane `pane`'s burst on both faces and its sound; marked in `mBrokenPanes`.
    void breakPane(u32 pane);
    /// Pane `pane`'s nodes and the whole-window node off, its intact part hidden.
    void disablePane(u32 pane);
    /// True once the window is destroyed (`mUCharFlag0` bit 2).
    bool isShattered() const;
    /// A hit once the window's life ran out pays its score.
    u8 getHitScoreRule() const override { return HitScoreAtLifeOut; }

    virtual const Om864Window& window() const;

    rHavokLinkCollisionLayout* mpPieceLayout[kShardMax] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kShardMax] = {};                 // owned
    u8 mFirstHit = 0;
    u8 mBrokenPanes = 0;  // bit i: pane i broke on this machine

    static cResMan sResMan;

protected:
    /// The window's own record and set.
    uOm864a(cResMan& set, u32 id);
};

class uOm864b : public uOm864a {
    ZE_CLASS(uOm864b, uOm864a)
public:
    uOm864b();

    static bool requestResources();
    const Om864Window& window() const override;

    static cResMan sResMan;
};

class uOm864c : public uOm86XX {
    ZE_CLASS(uOm864c, uOm86XX)
public:
    static constexpr f32 kShatterFrames = 50.0f;

    uOm864c();
    ~uOm864c() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void modeHandler3() override;
    /// Two bursts, the sound and the parts hidden; ended after 50 frames.
    void modeHandler4() override;

    static cResMan sResMan;
};
