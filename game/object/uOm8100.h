#pragma once
// The snow and rock covers: breakable lumps that may bury a target (a weapon to dig out, say). The snow
// dents toward its hits and shrinks, the rock cracks into more broken parts; destroyed, they free their
// target. Online the damage is mirrored through the item manager.
#include "uOmBases.h"

class cResMan;

class uOm8100 : public uOm81XX {
    ZE_CLASS(uOm8100, uOm81XX)
public:
    static constexpr u32 kClassId = 0x06810000;
    static constexpr u32 kLifeWord = 3;
    static constexpr u32 kDataDamage = 2;  // the first word of the damage block
    static constexpr f32 kMeltFrames = 90.0f;

    uOm8100();
    ~uOm8100() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The received damage applied as remote, local damage sent once online, then the mode runner.
    void update() override;
    /// The dent toward the last hit and the shrink with the life.
    void modeHandler3() override;
    /// Frees the target and melts away for 90 frames, fading in the last 20.
    void modeHandler4() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    s32 mTargetGroup = GroupMech;  // the target's group at set-up

protected:
    explicit uOm8100(cResMan& set);
    /// The shared start of the covers' set-up: the record, the life word, the draw bit and the hit nodes.
    void initCover();
    /// The target's dig count cleared and both node sets off.
    void freeTarget();
    /// The scale of the snow by the target's group.
    f32 groupScale() const;

    bool mIsRemoteDamage = false;  // the pending damage came from another machine
};

class uOm8101 : public uOm8100 {
    ZE_CLASS(uOm8101, uOm8100)
public:
    static constexpr u32 kClassId = 0x06810100;
    static constexpr s32 kShatterSound = 12;

    uOm8101();
    ~uOm8101() override;

    bool bindResources() override;
    void initRoutine() override;
    /// Part 1 below 0.6 of the full life, part 2 below 0.25, one step a damage frame.
    void modeHandler3() override;
    /// The shatter sound, the target freed, the end next frame.
    void modeHandler4() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;
};
