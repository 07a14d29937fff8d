#pragma once
// The rock that plays its motion once when hit and keeps its final pose, and the stage section built on it
// that collapses on a mission event and swaps the stage's static and physics collision for the rubble's.
#include "uOmBases.h"

class cResMan;

class uOm8301 : public uOm83XX {
    ZE_CLASS(uOm8301, uOm83XX)
public:
    static constexpr u32 kRockTable = 5;  // the shared sound-table index of the rock material
    static constexpr f32 kReactFrames = 80.0f;
    static constexpr f32 kReactMuteki = 120.0f;

    uOm8301();
    ~uOm8301() override;

    bool bindResources() override;
    void initRoutine() override;
    /// The pending request and the mode's handler: no shake, no mission report, never marked broken.
    void update() override { updateModesOnly(); }
    void updateModesOnly();
    /// The one-shot reaction: invincible, motion 0 played once, then the final pose in mode 4.
    void modeHandler3() override;
    /// The brain stops; the object stays in its final pose.
    void modeHandler4() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

protected:
    /// The rock's record, its jump routine off.
    void initRock();
};

class uOm8312 : public uOm8301 {
    ZE_CLASS(uOm8312, uOm8301)
public:
    enum Collapse : u32 { CollapseStanding = 0, CollapseRequested = 1, CollapseSwapped = 2 };
    static constexpr u32 kStage = 0x205;
    static constexpr u32 kEventWord = 4;
    static constexpr u32 kEventBit = 1;
    static constexpr f32 kSectionLife = 2000000.0f;

    uOm8312();
    ~uOm8312() override;

    bool bindResources() override;
    /// Standing, or collapsed at once without effects when the mission event was raised before.
    void initRoutine() override;
    /// The draw bits by stage and the collapse sequence.
    void update() override;
    /// Once the collapse was requested: the stage's collision lists and physics world of the rubble. The
    /// character's own collision step is not run.
    void updateCollision() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    u32 mCollapse = CollapseStanding;

private:
    void collapseStep();
};
