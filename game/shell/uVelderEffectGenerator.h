#pragma once
// The game's effect generators: children made by the game's effect system, and the stage generator whose
// children are field units.
#include "uEffectGenerator.h"

class uVelderEffectGenerator : public uEffectGenerator {
    ZE_CLASS(uVelderEffectGenerator, uEffectGenerator)
public:
    uVelderEffectGenerator() = default;
    /// Set up from a set-data list; `isReady` tells whether the set-up succeeded.
    uVelderEffectGenerator(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                           uCoord* owner, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                           u8 lightFlag);

    /// A list-form child through the game's effect system, with the generator's light flag.
    uEffectEdit* createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model, u32 serial) override;
    /// The scene wind at the generator; the timer does not advance here.
    void move3() override;
    /// Ends when a parent character's synchro mask shares no bit with the generator's.
    bool isSynchroEnd() override;
    /// The parent character's visibility only.
    void fetchForce() override;
    void* allocWork(u64 size) override;
    void freeWork(void* block) override;

    bool isReady() const { return mIsReady; }

    u8 mIsLight = 0;

private:
    bool mIsReady = false;
};

/// A stage generator whose children are field units, made only within the visible distance of the local
/// player's camera, with the sound request they play.
class uVelderEffectFieldGenerator : public uVelderEffectGenerator {
    ZE_CLASS(uVelderEffectFieldGenerator, uVelderEffectGenerator)
public:
    uVelderEffectFieldGenerator() = default;
    uVelderEffectFieldGenerator(rEffectSetDataList* list, f32 visibleDist, u32 flags, const ZeVector3* pos,
                                const ZeVector3* dir, s32 groupNo, s32 materialNo, const char* soundName,
                                u32 soundWord);

    uEffectEdit* createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model, u32 serial) override;

    f32 mVisibleDist = 10000.0f;
    u32 mFieldFlag = 0;  // bit 0: the distance is measured horizontally
    const char* mpSoundName = nullptr;
    u32 mSoundWord = 0;
};
