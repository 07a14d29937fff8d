#pragma once
// The game's effect unit: an effect unit from the "Effect" heap, tinted by the scene light or the fog,
// pushed by the scene wind and tied more strictly to its parent character.
#include "cEffectUnits.h"
#include "uEffectEdit.h"

class sSceneBox;

class uVelderEffectEdit : public uEffectEdit {
    ZE_CLASS(uVelderEffectEdit, uEffectEdit)
public:
    static constexpr u8 kNoParts = cEffectUnits::kNoParts;
    /// The element light kinds the colour hook knows.
    enum LightKind : u32 { LightKeep = 1, LightTint = 2, LightScene = 3, LightFog = 4 };

    uVelderEffectEdit() = default;
    /// Set up from a set-data list; the tint starts black and the scene light is looked up with
    /// `lightFlag`. `isReady` tells whether the set-up succeeded.
    uVelderEffectEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir, uCoord* owner,
                      u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo, s32 startNo, u8 partsNo,
                      u8 lightFlag);
    /// Set up from a single set data; the tint starts grey.
    uVelderEffectEdit(rEffectSetData* setData, const ZeVector3* pos, const ZeVector3* dir, uCoord* owner,
                      u32 jointNo, u32 synchroFlag, u8 lightFlag);

    /// `size` bytes from the "Effect" heap, 16-byte aligned; null when the heap is exhausted. Creators
    /// construct their unit in place there; a null block means no unit.
    static void* allocUnit(size_t size);
    /// Returns a block of `allocUnit` to its heap; null is ignored.
    static void freeUnit(void* block);
    /// The main object's scene boxes; null without it.
    static const sSceneBox* sceneBoxes();
    /// The wind at `pos`: the scene box's direction x force, else the effect system's default force.
    static ZeVector3 windAt(const ZeVector3& pos);
    /// What a parent character asks of the units attached to it: nothing (no live character), sleep, or
    /// to be drawn or not.
    enum ParentView : u8 { ParentNone, ParentSleep, ParentShown, ParentHidden };
    static ParentView parentView(const uCoord* parent);

    /// The element work from the "Effect" heap, 16-byte aligned.
    void* allocWork(u64 size) override;
    void freeWork(void* block) override;
    /// The engine's placement, with the parent tie asked on every call.
    bool updatePosition() override;
    bool isSynchroEnd() override;
    void fetchForce() override;
    /// Light kinds 1 to 4 on a particle's colours; false for other kinds.
    bool colorHook(u32 kind, u32* colors, u32 count, f32 value, const ZeVector3& pos) override;
    /// Light kind 4: the tint from viewport 0's fog colour.
    void onElement(Element& element) override;

    /// The effect light of the scene box at the parent's position (or the unit's own); no box clears
    /// `mIsLight`.
    void lookUpSceneLight();

    bool isReady() const { return mIsReady; }
    void setDecreaseMode(bool on) {
        mEditFlag = on ? mEditFlag | EditDecrease : mEditFlag & ~u32(EditDecrease);
    }
    bool isDecreaseMode() const { return (mEditFlag & EditDecrease) != 0; }
    u16 getLifeFrame() const { return mLifeFrame; }

    u8 mIsLight = 0;
    u8 mLightColor[3] = {128, 128, 128};
    f32 mLightIntensity = 1.0f;
    f32 mLightRate = 1.0f;
    u8 mPartsNo = kNoParts;

protected:
    /// Black tint, intensity and rate 0, before a list-form lookup.
    void clearTint();
    /// "Sleep" and the draw flag as the parent view asks.
    void applyParentView(ParentView view);

    bool mIsReady = false;  // the set-up succeeded
};
