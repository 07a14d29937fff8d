#pragma once
// A stage's ambient effect: its elements switch off beyond a distance from the camera of viewport 0, and a
// sound may follow it.
#include "uVelderEffectEdit.h"

class uVelderEffectField : public uVelderEffectEdit {
    ZE_CLASS(uVelderEffectField, uVelderEffectEdit)
public:
    /// Bit 0 of the culling flag: the distance is measured horizontally only.
    enum CullingFlag : u32 { CullingHorizontal = 0x1 };

    uVelderEffectField() = default;
    uVelderEffectField(rEffectSetDataList* list, f32 cullingDist, u32 cullingFlag, const ZeVector3* pos,
                       const ZeVector3* dir, s32 groupNo, s32 materialNo, s32 startNo);
    /// The same, then the sound `soundName` number `soundId` & 0xFF played at the unit: ids 0x1NNNNNNN
    /// follow the unit, 0x2NNNNNNN and 0x3NNNNNNN follow it with parameter 14 at 10, others play once.
    uVelderEffectField(rEffectSetDataList* list, const char* soundName, u32 soundId, f32 cullingDist,
                       u32 cullingFlag, const ZeVector3* pos, const ZeVector3* dir, s32 groupNo,
                       s32 materialNo, s32 startNo);
    /// Stops the unit's flagged voices.
    ~uVelderEffectField() override;

    void registerProperties(ZePropertyList& list) override;
    /// The engine move, then the followed sound moved to the unit.
    void move() override;
    /// The game unit's, then every element culled by its distance from the camera; all culled: "Sleep".
    void fetchForce() override;
    /// The landing sounds of the stage sets that have them.
    void onParticleHit(u32 code, const ZeVector3& point, const ZeVector3& normal) override;

    f32 mCullingDist = 10000.0f;
    u32 mCullingFlag = 0;
    u32 mCullingNum = 0;
    const char* mpSoundName = "";
    s32 mSoundNo = -1;  // -1: no sound follows

private:
    void playSound(const char* soundName, u32 soundId);
};
