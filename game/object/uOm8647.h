#pragma once
// The two-pane glass prop: each pane is one damage part whose two glass pieces leave the model as bodies,
// fly for 160 frames, then stay where they lie and fade through a material transparency; and its nine
// registered variants, which bind nothing and draw nothing.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8647 : public uOm86XX {
    ZE_CLASS(uOm8647, uOm86XX)
public:
    static constexpr u32 kPieceNum = 4;
    static constexpr f32 kFlightFrames = 160.0f;
    /// Bits of `mBreakSide`: the pane of damage part 1, the pane of damage part 0.
    static constexpr u8 kSidePart1 = 0x01;
    static constexpr u8 kSidePart0 = 0x02;

    uOm8647();
    ~uOm8647() override;

    bool bindResources() override;
    static bool requestResources();
    /// The plain unit kill: carried weapons are left alone.
    void kill() override;
    /// The flying pieces keep the poses their bodies gave them.
    void updateWorldMatrix() override;
    /// The broken-frame parts hidden, the record, the hit capsules of both panes placed.
    void initRoutine() override;
    /// `uOm::update`, then each broken pane's flight or fade.
    void update() override;
    /// Breaks the pane of damage part 0 or 1 once; the object's life never changes.
    bool damagePartHook(u32 part, s32 damage, u32 flags, u32 flags2) override;
    /// The pieces of `pane` (the index of its `mBreakSide` bit) as bodies from their joints' poses.
    void createPieceBodies(u32 pane);
    /// The joints of `pane`'s pieces on their bodies.
    void followPieceBodies(u32 pane);

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned
    u8 mBreakSide = 0;
    f32 mPieceTimer[2] = {};  // by `mBreakSide` bit index

    static cResMan sResMan;
};

/// A registered variant: its own id and brain; its binding answers true without loading anything.
#define OM8647_VARIANT(Digits)                                                                               \
    class uOm##Digits : public uOm8647 {                                                                     \
        ZE_CLASS(uOm##Digits, uOm8647)                                                                       \
    public:                                                                                                  \
        bool bindResources() override { return true; }                                                       \
    };

OM8647_VARIANT(866d)
OM8647_VARIANT(866e)
OM8647_VARIANT(866f)
OM8647_VARIANT(8670)
OM8647_VARIANT(8671)
OM8647_VARIANT(8672)
OM8647_VARIANT(8673)
OM8647_VARIANT(8674)
OM8647_VARIANT(8675)
