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

/// A stage generator whose children are field units: within the culling distance of viewport 0's camera
/// unless its list asks for every child, and with the sound the field units play.
class uVelderEffectFieldGenerator : public uVelderEffectGenerator {
    ZE_CLASS(uVelderEffectFieldGenerator, uVelderEffectGenerator)
public:
    /// The generator header's value that makes every child, culling none itself.
    static constexpr u32 kSpawnAllOffset = 36;

    uVelderEffectFieldGenerator() = default;
    uVelderEffectFieldGenerator(rEffectSetDataList* list, f32 cullingDist, u32 cullingFlag,
                                const ZeVector3* pos, const ZeVector3* dir, s32 groupNo, s32 materialNo,
                                const char* soundName, u32 soundId);

    void registerProperties(ZePropertyList& list) override;
    uEffectEdit* createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model, u32 serial) override;
    /// The 16-bit value at `kSpawnAllOffset` of the list's generator header; 0 when the header is shorter.
    static u16 getSpawnAllValue(const rEffectSetDataList& list);

    const char* mpSoundName = nullptr;
    u32 mSoundId = 0;
    f32 mCullingDist = 10000.0f;
    u32 mCullingFlag = 0;
};
