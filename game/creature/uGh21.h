#pragma once
// The motionless creature structure: a model that stands where it is placed with a looping sound, a
// second sound below half life and a burst at its death.
#include "cCharParam.h"
#include "uGharl.h"

class uGh21 : public uGharl {
    ZE_CLASS(uGh21, uGharl)
public:
    static constexpr u8 kId = 0x21;
    static constexpr f32 kStandCycle = 10.0f;  // frames the stand routine stays busy
    static cResMan sResMan;
    static const cCharParamData sParam;

    uGh21();
    /// Sounds 0 and 1 stopped and the class's set released once.
    ~uGh21() override;

    /// Create without other slots, model, push-apart and hit, sound slots 0, 1 and 3, three effects; no
    /// name tag, motion or common set.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;

    /// Push-apart nodes hard, the attached glow and synchro bit 1.
    void initRoutine() override;
    /// The mode, then the looping sound once and its half-life switch once.
    void update() override;
    void modeAction() override;
    /// Actions 1-3 only clear the busy bit; the base's otherwise.
    void modeHandler3() override;
    /// Action 0 the burst; the base's otherwise.
    void modeHandler4() override;
    /// Sound and spark for a damage node that an attack reached.
    void onHit(cHitTree::Node* node) override;
    bool acceptsHitBack() const override { return false; }

    /// Busy for `kStandCycle` frames at a time.
    void actStand() { runStand(*this); }
    static void runStand(uCharacter& unit);
    /// `mLife` / `mLifeMax` x 100 truncated; -1 without a maximum.
    s32 getLifePercent() const;

    u8 mIsHalfLifeSe = 0;
    u8 mIsStartSe = 0;

private:
    void burst();
};
