#pragma once
// The hanging rock spire: a hit that uses up its life drops it, and on the ground or on what it strikes it
// shatters into eight tumbling pieces, leaves an energy pick-up and fades away.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8305 : public uOm83XX {
    ZE_CLASS(uOm8305, uOm83XX)
public:
    static constexpr u32 kJointNum = 10;
    static constexpr u32 kPieceNum = 8;  // on joints 2-9
    static constexpr u32 kFirstPiece = 2;
    static constexpr u32 kSizeWord = 1;
    static constexpr u32 kSmall = 1;
    static constexpr f32 kTipLength = 1125.0f;  // below joint 1, before scaling
    static constexpr u32 kRockTable = 5;
    static constexpr f32 kShatterFrames = 90.0f;
    static constexpr f32 kFadeFrames = 45.0f;

    uOm8305();
    ~uOm8305() override;

    /// `uOm`'s pages, then "uOm8305".
    void registerProperties(ZePropertyList& list) override;
    /// The joints that follow physics keep their world matrices.
    void updateWorldMatrix() override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// Action 0 falls, action 1 shatters and fades.
    void modeHandler4() override;

    bool isSmall() const { return getUserWork(kSizeWord) == kSmall; }
    /// Joint 1's tip, 1125 times the y scale along its negative y axis.
    ZeVector3 getTip() const;

    static bool requestResources();

    static cResMan sResMan;
    static f32 mPartsGravity;  // the change of the fall speed per frame step

    bool mIsJointCtrl[kJointNum] = {};
    ZeVector3 mCheckOldPos;
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned

private:
    void fall();
    void shatter();
    void followPieces();
};
