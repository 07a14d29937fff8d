#pragma once
// Damage-staged tanks built on the soft-metal tank: each layer runs the start of the one below, then its
// own part table, set and stages; their wreck throws joints 3-9 only. uOm8645 stands until a mission event
// names it, then falls as one body.
#include "uOm8607.h"

/// The values in which the two tanks differ.
struct Om8636Tank {
    const char* mpArchive;
    const char* mpModel;
    const char* mpCollision;
    const char* mpBank;
    const char* mpWholeLayout;   // other slot 0; null: none
    const char* mpPiecePattern;  // printf pattern of other slots 3-21, with the slot number
    const char* mpMaterialBank;
    u32 mMaterialTable;
    u32 mStageEffect;
    u32 mEntryShift;  // layout entry of other slot k: k − mEntryShift
    const uOmInitParam* mpParam;
    const cShellA3Param* mpBlast;
    bool mIsContactSound;  // contacts play the impact sound, else request the impact effect
};

class uOm8636 : public uOm8607 {
    ZE_CLASS(uOm8636, uOm8607)
public:
    static constexpr u32 kJointMax = 22;
    static constexpr u32 kTablePartNum = 50;
    static constexpr u32 kFirstFlyingJoint = 3;
    static constexpr u32 kFlyingJointEnd = 10;
    static const cShellA3Param kBlast;

    uOm8636();
    /// Removes this layer's bodies; the class set is given back once by the layer below.
    ~uOm8636() override;

    bool bindResources() override;
    static bool requestResources();
    /// The start of the tank below, then this layer's parts, record and pre-damage.
    void initRoutine() override;
    void modeHandler3() override;
    void onPhysicsContact(const void* record, u32 step) override;
    void updateWorldMatrix() override;

    virtual const Om8636Tank& tank() const;
    /// The table entry of part `i`; 0 past the table.
    static u16 partFlags(u32 i);
    void showState(u16 state);
    u32 pieceJointNum() const override;

    static cResMan sResMan;

    rHavokLinkCollisionLayout* mpPieceLayout[kJointMax] = {};  // borrowed from the class set
    cPhysicsBody* mpPieceBody[kJointMax] = {};                 // owned, by joint number
    u32 mDamageStage = 0;

protected:
    uOm8636(cResMan& set, u32 id);
    /// The wreck of the layer: joints 3-9 thrown into its own bodies.
    void startWreck() override;
    cPhysicsBody* getPieceBody(u32 joint) const override { return mpPieceBody[joint]; }
};

class uOm8645 : public uOm8636 {
    ZE_CLASS(uOm8645, uOm8636)
public:
    static constexpr u32 kEventWord = 8;
    static constexpr u32 kMissionWord = 10;
    static const cShellA3Param kBlast;

    uOm8645();

    static bool requestResources();
    /// The main body's pose, `uOm::update`, then outside mode 4 the main body once the placement's mission
    /// event is raised.
    void update() override;
    void modeHandler4() override;
    const Om8636Tank& tank() const override;

    static cResMan sResMan;
};
