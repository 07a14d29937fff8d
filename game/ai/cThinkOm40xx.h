#pragma once
// The brains of the objects creatures leave behind: those that request the death once their object reports
// it is finished, the limb's timed death, and those that add nothing to the base think.
#include "cThinkOm.h"
#include "uOmBases.h"

/// Requests mode 4 action 0 once the object sets bit 24 of `mMomentFlag`.
class cThinkOm4006 : public cThinkOm {
    ZE_CLASS(cThinkOm4006, cThinkOm)
public:
    static constexpr u32 kMomentFinished = uOm40XX::kMomentFinished;

    bool think(uCharacter* character) override;
    /// The request of `think` after the base think stood aside.
    static void requestDeathWhenFinished(uCharacter& character);
    /// The think of the objects that die once finished: `think`'s base think, then the request unless it
    /// held the object.
    static bool thinkDeathWhenFinished(cThinkOm& think, uCharacter* character);
};

class cThinkOm401C : public cThinkOm4006 {
    ZE_CLASS(cThinkOm401C, cThinkOm4006)
};

class cThinkOm4007 : public cThinkOm {
    ZE_CLASS(cThinkOm4007, cThinkOm)
};

/// Requests the limb's death once, 240 frames after the brain was made.
class cThinkOm4012 : public cThinkOm {
    ZE_CLASS(cThinkOm4012, cThinkOm)
public:
    static constexpr f32 kLifeFrames = 240.0f;

    bool think(uCharacter* character) override;

    f32 mTimer = kLifeFrames;
    bool mIsDone = false;
};

class cThinkOmKamaIceBreak : public cThinkOm {
    ZE_CLASS(cThinkOmKamaIceBreak, cThinkOm)
};

class cThinkOm4016 : public cThinkOmKamaIceBreak {
    ZE_CLASS(cThinkOm4016, cThinkOmKamaIceBreak)
};

class cThinkOm4021 : public cThinkOmKamaIceBreak {
    ZE_CLASS(cThinkOm4021, cThinkOmKamaIceBreak)
};

/// The leg armour's brain: the death once the object is finished.
class cThinkOm4019 : public cThinkOm {
    ZE_CLASS(cThinkOm4019, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

/// The dropped shell's brain: the death once the object is finished.
class cThinkOm401A : public cThinkOm {
    ZE_CLASS(cThinkOm401A, cThinkOm)
public:
    bool think(uCharacter* character) override;
};

class cThinkOmBossDieIce : public cThinkOm {
    ZE_CLASS(cThinkOmBossDieIce, cThinkOm)
};

class cThinkOm4009 : public cThinkOmBossDieIce {
    ZE_CLASS(cThinkOm4009, cThinkOmBossDieIce)
};

class cThinkOm4020 : public cThinkOmBossDieIce {
    ZE_CLASS(cThinkOm4020, cThinkOmBossDieIce)
};

class cThinkOm4022 : public cThinkOmBossDieIce {
    ZE_CLASS(cThinkOm4022, cThinkOmBossDieIce)
};

class cThinkOm4023 : public cThinkOmBossDieIce {
    ZE_CLASS(cThinkOm4023, cThinkOmBossDieIce)
};

class cThinkOm4024 : public cThinkOmBossDieIce {
    ZE_CLASS(cThinkOm4024, cThinkOmBossDieIce)
};

class cThinkOm4025 : public cThinkOmBossDieIce {
    ZE_CLASS(cThinkOm4025, cThinkOmBossDieIce)
};
