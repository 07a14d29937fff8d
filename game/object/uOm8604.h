#pragma once
// A large pre-fractured concrete structure: it stands as one piece with a companion at its place; when its
// life runs out its 157 fragments collapse by one of four patterns the placement chooses, falling as bodies
// pushed from the collapse origin, and it fades and ends. uOm862c is the rock variant.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

class uOm8604 : public uOm86XX {
    ZE_CLASS(uOm8604, uOm86XX)
public:
    static constexpr u32 kPieceNum = 159;  // joints; 2-158 are the fragments
    static constexpr u32 kFirstPiece = 2;
    static constexpr u32 kVariantWord = 1;
    static constexpr u32 kPatternNum = 30;
    static constexpr u32 kBreakSound = 12;
    static constexpr u32 kRightEffect = 202;
    static constexpr u32 kLeftEffect = 203;
    static constexpr u32 kDustEffect = 204;
    /// `mRno3` during the collapse.
    enum Pattern : u8 {
        PatternSphere = 0,
        PatternWide = 1,
        PatternBurst = 2,
        PatternEnd = 3,
        PatternWideOdd = 4
    };

    uOm8604();
    /// Removes the piece bodies and ends the companion, then gives the class set back once.
    ~uOm8604() override;

    bool bindResources() override;
    static bool requestResources();
    /// No fall, the fragments hidden, life 100 and the companion at the object's place.
    void initRoutine() override;
    /// The companion forgotten once it is gone; variants 28 and 29 end on the system flag.
    void update() override;
    /// Variant 19 ends when the local player's character enters its box.
    void modeAction() override;
    void modeHandler3() override;
    /// The collapse's start: its pattern, the companion ended, the shakes, sound, effect and parts.
    void modeHandler4() override;
    /// The base pass, then in mode 4 one frame of the collapse pattern.
    void updateCollision() override;
    void onPhysicsContact(const void* record, u32 step) override;
    /// The pieces with a body keep the poses their bodies gave them.
    void updateWorldMatrix() override;

    /// The collapse pattern of a placement's variant; variants past the table collapse with pattern 0.
    static u8 patternOf(u32 variant);
    static bool isAlwaysHidden(u32 piece) { return piece % 4 == 0 || piece >= 123; }

    static cResMan sResMan;

    cPhysicsBody* mpPieceBody[kPieceNum] = {};                 // owned
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};  // borrowed from the class set
    uCharacter* mpSubUnit = nullptr;                           // the companion
    ZeVector3 mBreakOrigin;
    f32 mBreakRadius = 0.0f;

protected:
    uOm8604(cResMan& set, u32 id);
    /// `uOm862c` binds no sound bank.
    bool bindWith(bool isSoundBound, u32 materialTable);

private:
    void spawnCompanion();
    void takeBreakOrigin();
    cPhysicsBody* createPiece(u32 p);
    void pushPiece(u32 p, f32 scale, bool isUnit);
    void followPiece(u32 p);
    void countDown();
    void collapse(bool isWide);
    void burst();
};

class uOm862c : public uOm8604 {
    ZE_CLASS(uOm862c, uOm8604)
public:
    uOm862c();

    bool bindResources() override;
    static bool requestResources();
    /// `uOm8604`'s start, then this class's record: its life stays 1.
    void initRoutine() override;

    static cResMan sResMan;
};
