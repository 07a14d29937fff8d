#pragma once
// The solid props that only stand in the stage, and the hidden switch of the stage-4 rooms that relays a
// mission event to the stage's edit data.
#include "uOmBases.h"

class cResMan;

/// A prop with a model, push-apart and hit collision: it does nothing per frame and ignores hits. The
/// other props are built on it under their own records.
class uOm8200 : public uOm82XX {
    ZE_CLASS(uOm8200, uOm82XX)
public:
    static constexpr u32 kClassId = 0x06820000;

    uOm8200();
    ~uOm8200() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override {}
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}

    static cResMan sResMan;

    s32 mAreaHitEntry = -1;  // the area-hit entry released with the prop; -1 for none

protected:
    explicit uOm8200(cResMan& set);
};

class uOm8211 : public uOm8200 {
    ZE_CLASS(uOm8211, uOm8200)
public:
    uOm8211() : uOm8200(sResMan) {}
    static cResMan sResMan;
};

class uOm8215 : public uOm8200 {
    ZE_CLASS(uOm8215, uOm8200)
public:
    uOm8215() : uOm8200(sResMan) {}
    static cResMan sResMan;
};

class uOm8216 : public uOm8200 {
    ZE_CLASS(uOm8216, uOm8200)
public:
    uOm8216() : uOm8200(sResMan) {}
    static cResMan sResMan;
};

class uOm8221 : public uOm8200 {
    ZE_CLASS(uOm8221, uOm8200)
public:
    uOm8221() : uOm8200(sResMan) {}
    static cResMan sResMan;
};

/// Never drawn, at a fixed place: on stages 0x411 and 0x412 it mirrors bit 31 of mission word 5 into the
/// flag words of one edit-data region.
class uOm8212 : public uOm86XX {
    ZE_CLASS(uOm8212, uOm86XX)
public:
    static constexpr u32 kMaterialTable = 3;
    static constexpr u32 kEventWord = 5;
    static constexpr u32 kEventBit = 0x80000000;
    static constexpr u32 kCollisionBit = 0x200000;  // of the region's first flag word
    static constexpr u32 kTransBit = 0x4000;        // of its second
    static inline const ZeVector3 kPlace{-11640.21f, -17477.949f, -36589.078f};

    uOm8212();
    ~uOm8212() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The region's bits by the event bit; while it is set the object's hit and push-apart node 0 go
    /// inactive for good.
    void update() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;
};
