#pragma once
// The stage script: what one sub-stage loads (area hits, scene boxes, sound segments, script timelines,
// the script list with its models, collision, effects and sounds, the routes) and its water queries.
#include "ZeObject.h"
#include "ZeVector.h"

class cUnit;
class rCollision;
class rTexture;
class uFlatWater;
class uModel;
class uScheduler;
class rScrList;

class cScr : public ZeObject {
    ZE_CLASS(cScr, ZeObject)
public:
    static constexpr u32 kSchedulerNum = 12;
    static constexpr u32 kSoundSlotNum = 64;
    static constexpr u32 kModelLine = 13;
    static constexpr u32 kEffectLine = 21;
    static constexpr u32 kEffectLineEnd = 24;
    static constexpr u32 kWaterLine = 30;
    static constexpr f32 kBoundsDefault = 300000.0f;
    static constexpr u32 kStatusScriptStart = 0x10000;  // `mStatusFlag` from `init` to the first `move`

    /// Every field cleared; `mStatusFlag` 0x20000 cleared.
    cScr();
    /// Kills and releases what the script made.
    ~cScr() override;

    void registerProperties(ZePropertyList& list) override;

    virtual bool init();
    virtual bool move();
    virtual bool hasWater() const { return mHasWater != 0; }
    /// Where the segment `from`-`to` crosses the water surface; false without water or when both ends
    /// are on one side of it.
    virtual bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to);
    virtual bool isUnderWater(const ZeVector3& position);
    /// Online the water unit's wave height, offline `getScriptWaterHeight`; false without water.
    virtual bool getWaterHeight(f32& height);
    virtual uFlatWater* getWaterUnit() const { return mpWaterUnit; }
    /// The last water unit of move line 30, which sets the has-water flag.
    virtual void findWaterUnit();
    virtual f32 getScriptWaterHeight() { return 0.0f; }
    void setHasWater(bool on) { mHasWater = on ? 1 : 0; }

    bool loadScheduler(u32 slot, const char* path);
    /// Walks the script list `path` and applies the start point and bounds; the list with one reference,
    /// or null when it does not exist.
    rScrList* loadScrList(const char* path);
    /// A stage model unit of `path` at the origin on move line 13 in model slot `slot`; null without the
    /// model.
    uModel* createScrModel(u32 slot, const char* path);
    uModel* createSkyModel(u32 slot, const char* path);
    /// The static collision `path` registered with `type` and active in collision slot `slot`; null
    /// without the file or a free list.
    rCollision* addCollision(u32 slot, const char* path, u32 type);
    /// Slots 0-63 only.
    void setSoundParam(u32 index, uintptr_t value);
    uintptr_t* getSoundSlot(u32 index) { return index < kSoundSlotNum ? &mSoundSlot[index] : nullptr; }
    void setResume() { mIsResume = 1; }

    uScheduler* getScheduler(u32 slot) const { return slot < kSchedulerNum ? mpScheduler[slot] : nullptr; }
    rTexture* getStageTexture() const { return mpStageTexture; }
    const ZeVector3& getStartPos() const { return mStartPos; }
    const ZeVector3& getStartRot() const { return mStartRot; }

    cUnit* mpInfiniteLight = nullptr;
    uScheduler* mpScheduler[kSchedulerNum] = {};  // object, script, then "scr00"-"scr09"

private:
    /// Applies one script-list entry.
    void applyEntry(u32 type, const char* name, s32 para1, s32 para2, s32 para3, s32 para4);
    void applySound(const char* name, s32 para1, s32 para2);
    /// A new stage model of `record` placed and stored; null without the model.
    uModel* createModel(const ZeClassInfo& record, u32 slot, const char* path);
    void loadRoutes(u32 stage);

    rTexture* mpStageTexture = nullptr;        // one reference
    uintptr_t mSoundSlot[kSoundSlotNum] = {};  // sound resources (one reference each) or parameters
    u8 mIsResume = 0;
    uFlatWater* mpWaterUnit = nullptr;  // not owned
    u8 mHasWater = 0;

    // The script list's walk.
    ZeVector3 mStartPos;
    ZeVector3 mStartRot;  // radians
    ZeVector3 mBoundsMin;
    ZeVector3 mBoundsMax;
    u32 mStageEffectWord = 0xFFFFFFFF;
    u32 mSoundCounter = 0;
    s32 mAmbient[3] = {-1, -1, -1};
    bool mIsSlotResource[kSoundSlotNum] = {};  // the slot holds a resource to release
};

/// The lowest floor height of stage `stage`; -300000 for a stage without one.
f32 getStageFloorHeight(u32 stage);
