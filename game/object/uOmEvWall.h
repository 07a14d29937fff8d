#pragma once
// A wall segment of the ring tower: it circles the point where it was placed, facing it, stands still a
// while after each stagger, and breaks on its controller's request.
#include "uOmBases.h"

class cResMan;

class uOmEvWall : public uOmEtc {
    ZE_CLASS(uOmEvWall, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06830F00;
    static constexpr f32 kRadius = 5000.0f;
    static constexpr f32 kStopFrames = 60.0f;
    static constexpr u32 kBreakEffect = 330;
    static constexpr u32 kHitOption = 27;
    static constexpr u32 kStartAngleNum = 12;

    uOmEvWall();
    ~uOmEvWall() override;

    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    /// The start angle by user word 0; a word past the table starts at 0.
    void initRoutine() override;
    /// The circling, the stop after a stagger (taken from `mUCharFlag0` bit 4) and the break request.
    void update() override;
    void onDie() override;
    /// The attack's hit effect with option 27.
    void onHit(cHitTree::Node* node) override;
    /// A think's damage reaction gives it no hit-stop or hit-back.
    bool acceptsHitBack() const override { return false; }

    static bool requestResources();
    static void releaseResources();
    /// The start angle in degrees of user word `word`.
    static f32 startAngle(u32 word);

    static cResMan sResMan;

    bool mIsMove = true;
    bool mIsBreakReq = false;
    f32 mRotY = 0.0f;  // degrees on the circle
    f32 mStopTimer = 0.0f;
};
