#pragma once
// The game's effect system: effect ids turned into effect file paths, the game's effect units spawned
// for loaded effects onto the effect move lines, the online throttle and the primitive system's
// per-step distances.
#include "ZeVector.h"
#include "sEffect.h"

class cUnit;
class uCoord;
class uEffectEdit;
class uEffectGenerator;

class sVelderEffect : public sEffect {
    ZE_CLASS(sVelderEffect, sEffect)
public:
    static constexpr u32 kKindNum = 12;
    static constexpr u32 kCategoryNum = 4;
    static constexpr u32 kNodeMax = 50;
    /// Bomb blasts of kind 4 that the kind-3 front end takes, and of kind 3 that the kind-4 one takes.
    static constexpr u32 kHeavyBombNearBlast = 0x0400017D, kHeavyBombFarBlast = 0x0400017E;
    static constexpr u32 kPlasmaBombFarBlast = 0x04000182;
    static constexpr u32 kPlasmaBombNearBlast3 = 0x03000054, kPlasmaBombFarBlast3 = 0x03000055;

    /// Light parameters of an effect: colour and reach for objects and for the background, and a life
    /// envelope.
    class LightParam : public ZeObject {
        ZE_CLASS(LightParam, ZeObject)
    public:
        void registerProperties(ZePropertyList& list) override;

        ZeVector4 mObjColor = {0.748068f, 0.374062f, 0.22446f, 0.0f};
        f32 mObjStart = 15.0f;
        f32 mObjEnd = 650.0f;
        ZeVector4 mBgColor = {0.748068f, 0.374062f, 0.22446f, 0.0f};
        f32 mBgStart = 15.0f;
        f32 mBgEnd = 650.0f;
        f32 mAppearFrame = 0.0f;
        f32 mKeepFrame = 3.0f;
        f32 mVanishFrame = 0.0f;
        bool mHoldFlag = false;
    };

    /// One recorded effect of a throttle category.
    struct Node {
        ZeVector3 mPos;
        s32 mFrame = 0;
        u8 mIsUse = 0;
        Node* mpPrev = nullptr;
        Node* mpNext = nullptr;
    };
    struct Category {
        s32 mMax = 0;
        s32 mNum = 0;
        Node* mpTop = nullptr;
        Node* mpEnd = nullptr;
    };

    sVelderEffect();
    ~sVelderEffect() override;

    void registerProperties(ZePropertyList& list) override;
    /// The base's cleanup, then `reset`.
    void cleanup() override;
    /// The primitive system's depth-blend and reduction distances, then the throttle tick.
    void prepareStep();
    /// The system's own state back to its start values.
    void reset();

    u32 getEmitterDefault() const override { return 18; }
    u32 getSideUnitLine() const override { return 29; }
    u32 getCollisionFilterA() const override { return 2; }
    u32 getCollisionFilterB() const override { return 0x63000; }
    f32 getBaseFps() const override { return 30.0f; }

    /// The effect file path of `id` (kind in bits 24-31, index in bits 0-23), or null.
    static const char* getFilePath(u32 id);
    /// Entries of a kind's path table; 0 for a kind above 11.
    static u32 getPathNum(u32 kind);

    /// A game effect unit of the list on move line `line`, or null. Drops one reference of `list` in
    /// every case.
    cUnit* spawnEffectUnit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                           uCoord* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame, s32 groupNo,
                           s32 materialNo, bool asGenerator, u32 line, u8 partsNo, u8 lightFlag);
    /// Game effect units from the "Effect" heap, on no move line; null when the heap refuses. `startNo` is
    /// the random seed index (-1 none).
    uEffectEdit* createEditFromList(rEffectSetDataList* list, uCoord* owner, u32 jointNo,
                                    const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag, s32 groupNo,
                                    s32 materialNo, u32 lifeFrame, u8 lightFlag, s32 startNo = -1);
    uEffectEdit* createEditFromSet(rEffectSetData* setData, uCoord* owner, u32 jointNo, const ZeVector3* pos,
                                   const ZeVector3* dir, u32 synchroFlag, u8 lightFlag);
    /// A game effect generator with its life in the generator's counters.
    uEffectGenerator* createGeneratorFromList(rEffectSetDataList* list, uCoord* owner, u32 jointNo,
                                              const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag,
                                              s32 groupNo, s32 materialNo, u32 lifeFrame, u8 lightFlag);

    /// The online throttle: whether an effect of `category` at `pos` may play now.
    bool admitEffect(u32 category, const ZeVector3* pos);

    /// The loaded set-data list of a path (one reference taken), or null; never loads.
    static rEffectSetDataList* findList(const char* path);

    // Request front ends; non-zero when a unit was spawned.
    u32 requestEffect(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                      u32 synchroFlag, u32 lifeFrame, u32 line);
    u32 requestEffectKind1(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                           u32 synchroFlag, u8 partsNo, u32 unused, u32 line);
    u32 requestEffectKind2(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                           u32 synchroFlag, u8 online, u32 lifeFrame, u32 line, s32 groupNo);
    u32 requestEffectKind3(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                           u32 synchroFlag, u32 unused, u32 line);
    /// A ground code of -1 spawns nothing.
    u32 requestEffectKind4(u32 id, s32 groundCode, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner,
                           u32 jointNo, u32 synchroFlag, u32 lifeFrame, u32 line);
    u32 requestEffectKind5(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                           u32 synchroFlag, u32 lifeFrame, u32 line, s32 groupNo);
    u32 requestEffectKind6(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                           u32 synchroFlag, u32 unused, u32 line, s32 groupNo);
    u32 requestEffectKind7(u32 id, cUnit* owner, u32 synchroFlag, u32 line);
    u32 requestEffectKind8(u32 id, cUnit* owner, const ZeVector3* dir, u32 line);
    u32 requestEffectKind9(u32 id, cUnit* owner, u32 synchroFlag, u32 line);
    u32 requestEffectKind10(u32 id, cUnit* owner, const ZeVector3* dir, u32 line);
    u32 requestEffectKind11(u32 id, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                            u32 synchroFlag, u32 unused, u32 line);
    u32 requestEffectBySize(u32 type, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                            u8 sizeByte, f32 sizeValue, u32 synchroFlag, u32 lifeFrame, u32 line);
    u32 requestEffectForMaterial(u32 id, u32 groundCode, const ZeVector3* pos, const ZeVector3* dir,
                                 cUnit* owner, u32 jointNo, u32 synchroFlag, u32 lifeFrame, u32 line);
    /// The graded hit effect: grade = strength + hit value (up to 100: 0, below 200: 1, below 300: 2, else 3)
    /// selects general effect 30, 34 or 38 + grade for type 0, 1 or 2; any other type general effect 0.
    u32 requestHitEffect(u32 type, const ZeVector3* pos, const ZeVector3* dir, cUnit* owner, u32 jointNo,
                         u8 strength, s32 hitValue, u32 line);

    /// A mark of a human's or a mech's joint on the surface of `groundCode`, on move line 18.
    u32 requestMark(cUnit* owner, u32 jointNo, bool secondGroup, const ZeVector3* pos, u32 groundCode);
    /// The stage's field unit of a stage effect set, or its field generator for a generator set (only the
    /// listed sets, with their sound, on the stages that list them).
    struct StageEffect {
        const char* mpPath = nullptr;
        f32 mVisibleDist = 0.0f;
        s32 mLoopFrame = 0;
        u32 mFlags = 0;  // bit 0 horizontal distance, bit 1 move line 18 instead of 21
    };
    enum StageFlag : u32 { StageHorizontal = 0x1, StageNearLine = 0x2 };
    u32 requestStageEffect(const StageEffect& record);
    /// The eleven weather units of a set on move line 18 (`nearLine`) or 21; the number made.
    u32 requestWeatherSet(const char* path, bool nearLine);

    /// Effect material numbers of a ground-attribute code (0-255).
    static s32 groundMaterialFull(u32 code, bool alternative);
    static s32 groundMaterialShort(u32 code);

    const Category& getCategory(u32 i) const { return mCategory[i]; }

    /// The game's effect system while the effect system is one.
    static sVelderEffect* getInstance() { return zeCast<sVelderEffect>(sEffect::spInstance); }

    /// The stage's effect word from its script list; 0xFFFFFFFF without one.
    void setStageEffectWord(u32 word) { mStageEffectWord = word; }
    u32 getStageEffectWord() const { return mStageEffectWord; }
    /// Effect elements marked conditional are drawn only while this is set.
    void setConditionalDraw(bool on) { mIsConditionalDraw = on ? 1 : 0; }
    bool isConditionalDraw() const { return mIsConditionalDraw != 0; }

    u32 mWeatherTimer = 0;
    u32 mStageEffectWord = 0xFFFFFFFF;
    u8 mIsConditionalDraw = 1;

private:
    /// The per-step tick: every node one frame older, those at zero released.
    void tickThrottle();

    Category mCategory[kCategoryNum];
    Node mNode[kCategoryNum][kNodeMax];
};

inline sVelderEffect* effects() { return sVelderEffect::getInstance(); }
