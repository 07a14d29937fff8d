#pragma once
// The pre-fractured props whose pieces break into rigid bodies of their own, pushed away from the hit,
// their joints following the bodies: uOm860c with 19 pieces and uOm8648 with 32.
#include "uOm86xx.h"

class cPhysicsBody;
class rHavokLinkCollisionLayout;

class uOm860c : public uOm86xx {
    ZE_CLASS(uOm860c, uOm86xx)
public:
    static constexpr u32 kPieceNum = 20;  // entries; pieces 1 to 19

    uOm860c();
    ~uOm860c() override;

    bool bindResources() override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned

    static cResMan sResMan;
};

class uOm8648 : public uOm86xx {
    ZE_CLASS(uOm8648, uOm86xx)
public:
    static constexpr u32 kPieceNum = 33;  // entries; pieces 1 to 32

    uOm8648();
    ~uOm8648() override;

    bool bindResources() override;
    void modeHandler4() override;
    static bool requestResources();

    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned

    static cResMan sResMan;
};
