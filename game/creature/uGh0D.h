#pragma once
// The nests: the generator of model 0D that releases winged creatures and the one of model 0E that
// releases wall walkers, each within its limits, dying in a fading glow.
#include "cObjSetRecord.h"
#include "uGharl.h"

class uGh0D : public uGharl {
    ZE_CLASS(uGh0D, uGharl)
public:
    static constexpr u32 kEffectNum = 2;
    static constexpr f32 kCarrierHeight = 1500.0f;
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cObjSetRecord sTemplate;

    /// The record, one motion layer, the jump standing.
    uGh0D();
    /// The own set and the winged creature's (with the common set) given back once.
    ~uGh0D() override;

    /// The own set, then the winged creature's chain; false at the first failing step.
    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;

    /// Motion 0; the limits from user words 1 and 2; the dead parts hidden; types 1 to 3 unseen, type 3
    /// also intangible; the life glow.
    void initRoutine() override;
    void update() override;
    /// The character's collision; then a type-3 nest rides 1500 above its carrier.
    void updateCollision() override;

    /// Children may still come and fewer than the limit are alive.
    bool canGenerate() const { return mRestNum > 0 && s64(mGenerationNum) < s64(mInitNum); }
    /// One winged creature 10 above the nest along its up axis; false when the limits or the spawner
    /// refuse.
    bool spawnChild();

    void modeAction() override;
    void act0() override;
    /// The first batch (0), the burst (1), the batch that waits for the carrier (2).
    void modeHandler2() override;
    void modeHandler3() override {}
    void modeHandler4() override;
    void onHit(cHitTree::Node* node) override;
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    /// A nest takes no hit stop.
    bool acceptsHitBack() const override { return false; }
    /// Sixteen pick-ups of amount / 16 flying up and away from `direction`.
    void dropPickups(const ZeVector3& direction, f32 amount) override;

    u8 mGeneratorType = 0;
    s32 mGenerationNum = 0;  // released creatures still alive
    u32 mInitNum = 0;        // creatures alive at once, and the first batch
    u32 mRestNum = 255;      // creatures still to come; not published
    f32 mDieIntensityTimer = 0.0f;
    ZeVector3 mDiePos;  // where the dead nest stays; not published

private:
    void firstBatch();
    void burst();
    void batchForCarrier();
};

class uGh0E : public uGharl {
    ZE_CLASS(uGh0E, uGharl)
public:
    static constexpr u32 kEffectNum = 2;
    static constexpr u32 kTemplateNum = 3;
    static constexpr u32 kPointMax = 32;
    static constexpr u32 kPointMask = 0x18B400;
    /// How a child comes out: a batch child placed ahead, or an animated one from the nest itself.
    enum SpawnMode : u8 { SpawnBatch = 0, SpawnAnimated = 1 };
    static cResMan sResMan;
    static const cCharParamData sParam;
    static const cObjSetRecord sTemplate[kTemplateNum];

    uGh0E();
    /// Only the own set given back, once.
    ~uGh0E() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;

    /// Motion 0; the selector and limits from user words 3, 1 and 2; the point list; the dead parts
    /// hidden; type 1 unseen; the life glow.
    void initRoutine() override;
    void update() override;

    bool canGenerate() const { return mTotalNum > 0 && s64(mGenerationNum) < s64(mInitNum); }
    /// One wall walker of the selector's template; false when the limits, the selector or the spawner
    /// refuse.
    bool spawnChild(SpawnMode mode);
    /// The directions around the nest with room ahead and ground below, from the static collision.
    void buildPointList();

    void modeAction() override;
    void act0() override;
    /// The first batch (0) and one animated child (1).
    void modeHandler2() override;
    void modeHandler3() override {}
    void modeHandler4() override;
    void onHit(cHitTree::Node* node) override;
    u32 getFootJointL() const override { return 8; }
    u32 getFootJointR() const override { return 4; }
    f32 getFootEffectScale() const override { return 100.0f; }
    f32 getDownEffectRange() const override { return 200.0f; }
    /// A nest takes no hit stop.
    bool acceptsHitBack() const override { return false; }
    void dropPickups(const ZeVector3& direction, f32 amount) override;

    u8 mGeneratorType = 0;
    s32 mGenerationNum = 0;  // released creatures still alive
    u32 mSelector = 0;       // the template of the children; not published
    u32 mInitNum = 0;
    u32 mTotalNum = 255;
    u8 mGeneratePointNum = 0;
    s8 mGeneratePointNo[kPointMax];  // directions 0-31 around the facing, -1 empty
    f32 mDieIntensityTimer = 0.0f;
    ZeVector3 mDiePos;  // not published

private:
    void firstBatch();
    void animatedChild();
};
