#pragma once
// The billboard two mechs keep linked: on the mech's request it grows, reveals its nine parts one after
// another and plays two of the mech's sounds, following the mech and always facing the local character.
#include "uOmBases.h"

class cResMan;

class uOm0002 : public uOmEtc {
    ZE_CLASS(uOm0002, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06000200;
    static constexpr u32 kPartNum = 9;
    static constexpr u32 kJointRg41 = 80;

    uOm0002();
    ~uOm0002() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets a mech that is no longer alive.
    void start() override;
    /// Forgets a mech that is no longer alive.
    void updateCollision() override;
    bool bindResources() override;
    void initRoutine() override;
    /// The display sequence on the mech's request, the position from the mech and the turn toward the
    /// local character; ends once the mech is gone.
    void update() override;
    void onDie() override;
    /// The world matrix faces the local character, up (0, 1, 0).
    void afterTransform() override;

    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    bool mIsDisp = false;
    f32 mCalcCnt = 0.0f;    // frames of the grow step
    f32 mCalcAlpha = 0.0f;  // 1 once a sequence started
    f32 mCalcScale = 0.0f;
    uCharacter* mpMech = nullptr;  // the mech that made the billboard; not owned

private:
    void forgetDeadMech();
    /// The local player's live character, or null.
    static const uCharacter* localChar();
};
