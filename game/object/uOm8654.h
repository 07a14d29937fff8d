#pragma once
// The sectioned rock structures: sections with lives of their own break away as pushed bodies that fly
// for 160 frames and fade; a key section drags the ones resting on it along, a strong hit brings down half
// of the structure or all of it, and the object ends when every section is gone. uOm8655 is the larger
// form, drawn at half scale.
#include "uOmBases.h"

class cPhysicsBody;
class cResMan;
class rHavokLinkCollisionLayout;

/// The values in which the two structures differ.
struct Om8654Rock {
    static constexpr u32 kListMax = 6;
    struct Section {
        u8 mPieces[kListMax];
        u8 mPieceNum;
        u8 mHitNodes[3];
        u8 mHitNodeNum;
        u8 mObjAdjNodes[2];
        u8 mObjAdjNodeNum;  // 0 for the re-anchored push-apart node 0 of the smaller form
        u8 mHalf;           // 0: half A, 1: half B
        u16 mMarks;         // sections marked along when its life runs out through damage
    };
    u32 mSectionNum;
    u32 mPieceNum;
    Section mSections[9];
    u8 mNodeSection[16];   // the section of each hit node
    u8 mPieceSection[18];  // the section `isPieceAlive` asks about
    u32 mNodeNum;
    s32 mSectionLife;
    const uOmInitParam* mpInitParam;
    u32 mOtherNum;
    const char* mpArchive;
    const char* mpModel;
    const char* mpCollision;
    u32 mEffect;
    const char* mpLayout;  // printf form by piece
    f32 mScale;            // of the object and its bodies
    u16 mMediumMarks[2];   // by half
    bool mIsReanchored;    // the smaller form's push-apart node 0
};

class uOm8654 : public uOm86XX {
    ZE_CLASS(uOm8654, uOm86XX)
public:
    static constexpr u32 kSectionMax = 9;
    static constexpr u32 kPieceMax = 18;
    static constexpr f32 kFlightFrames = 160.0f;
    /// `mSectionState`.
    enum SectionState : s32 { SectionStanding = 0, SectionFlying = 1, SectionFading = 2, SectionGone = 3 };

    uOm8654();
    ~uOm8654() override;

    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// The break marks cleared, then `uOm::update`.
    void update() override;
    /// Each section's flight and fade; mode 4 once all are gone.
    void modeAction() override;
    /// The shake, then the break of the last hit's section if its life is out, with the pending chain.
    void modeHandler3() override;
    void modeHandler4() override;
    /// The section's life takes the damage; the object's own life never changes.
    bool damagePartHook(u32 part, s32 damage, u32 flags, u32 flags2) override;
    bool isPieceAlive(u32 piece) const override;
    void updateWorldMatrix() override;
    /// The impact effect of a contact 5 or more physics steps after the previous one.
    void onPhysicsContact(const void* record, u32 step) override;

    virtual const Om8654Rock& rock() const;
    /// The section of hit node `part`; the section count for a node outside the map.
    u32 sectionOf(u32 part) const;
    void breakSection(u32 section);
    void showBreakingParts(u32 section);
    void followSectionBodies(u32 section);

    u8 mBreakReport = 0;
    u8 mBroken = 0;
    f32 mPushScale = 0.0f;
    ZeVector3 mShakeSize{1.0f, 0.0f, 1.0f};
    u8 mHitStrength = 0;
    u8 mLastPart = 0;
    s32 mSectionLife[kSectionMax] = {};
    s32 mSectionState[kSectionMax] = {};
    f32 mSectionTimer[kSectionMax] = {};
    s16 mSectionScore[kSectionMax] = {};
    u8 mSectionPending[kSectionMax] = {};
    u16 mHitDir = 0;
    cPhysicsBody* mpPieceBody[kPieceMax] = {};                 // owned
    rHavokLinkCollisionLayout* mpPieceLayout[kPieceMax] = {};  // borrowed from the class set

    static cResMan sResMan;

protected:
    uOm8654(cResMan& set, u32 id, const Om8654Rock& rock);
};

class uOm8655 : public uOm8654 {
    ZE_CLASS(uOm8655, uOm8654)
public:
    uOm8655();

    static bool requestResources();
    const Om8654Rock& rock() const override;

    static cResMan sResMan;
};
