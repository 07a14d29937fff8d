#pragma once
// The broken-off arm of a sickle-armed creature, one class per creature form and side: four joints taken
// from the creature's arm become a thrown chain of bodies that glows, lies, dies and leaves shards. The
// creature requests and releases their sets with its own.
#include "ObjectFiles.h"
#include "cResMan.h"
#include "uOmBases.h"

class cPhysicsBody;
class rHavokConstraintLayout;

class uOmKamaBreakParts : public uOm40XX {
    ZE_CLASS(uOmKamaBreakParts, uOm40XX)
public:
    static constexpr u32 kBodyNum = 3;
    static constexpr u32 kArmJointNum = 4;
    static constexpr f32 kLieFrames = 180.0f;
    static constexpr u32 kSoundSlot = 3;
    static constexpr u32 kGroundSoundSlot = 0;
    static constexpr s32 kGroundSound = 47;

    uOmKamaBreakParts();
    /// Removes the bodies.
    ~uOmKamaBreakParts() override;

    /// `uOm`'s pages, then the glow and the two flags.
    void registerProperties(ZePropertyList& list) override;
    /// The creature's arm pose, the thrown bodies and the break effect.
    void initRoutine() override;
    /// The action request and the mode, then the glow fades.
    void update() override;
    /// 180 frames lying, then the death.
    void modeAction() override;
    void modeHandler4() override;
    /// The joints follow the bodies while they move.
    void afterJointUpdate() override;
    /// The glow for part 0, the model's light-map scale for the others.
    ZeVector3 getMaterialLightMapScale(u32 part) const override {
        return part ? getLightMapScale() : mPartsLightMapScale;
    }
    f32 getDieFadeValueIce() const override { return 3.0f; }
    f32 getDieFadeValueCarbon() const override { return 2.0f; }
    /// The die effect and sound.
    void onDieStart() override;
    /// The end effect and sound, then the shards.
    void onDieBody(const ZeVector3* direction) override;

    /// The creature joint of arm joint 0; the others follow it.
    virtual u32 getArmJointBase() const = 0;
    virtual u32 getBreakEffectId() const = 0;
    virtual u32 getDieEffectId() const = 0;
    virtual u32 getEndEffectId() const = 0;
    virtual u32 getEndEffectAtId() const = 0;
    virtual u32 getShardJointA() const { return 0; }
    virtual u32 getShardJointB() const = 0;
    virtual u32 getShardJointC() const = 0;
    virtual u32 getShardCount() const = 0;

    cPhysicsBody* mpBody[kBodyNum] = {};
    const rHavokConstraintLayout* mpLayout = nullptr;
    ZeVector3 mPartsLightMapScale{6.0f, 0.0f, 0.0f};  // the creature's tint at life ratio 0
    bool mIsMoveHavok = false;
    bool mIsCallGroundSe = false;

protected:
    /// The member's model, the common sounds, the shared layout and its four effects; `groundBank` into
    /// sound slot 0 when given.
    static bool requestArmSet(cResMan& set, const char* model, const u32 (&effects)[4],
                              const char* groundBank);
    /// The member's request, the model and sounds applied and the layout fetched.
    bool bindArmSet(cResMan& set, bool (*request)(), bool hasGroundSound);
    /// Once: the ground knock of the variant's arm on the stage.
    void knockOnGround();
    /// Sound `no` of sound slot `slot` at `position`.
    void playSound(u32 slot, s32 no, const ZeVector3& position);

private:
    /// The shards at the arm's joints.
    void spawnShards();
};

class uOm4007 : public uOmKamaBreakParts {
    ZE_CLASS(uOm4007, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06400700;
    static constexpr const char* kModel = cObjectFiles::kArmModels[0];

    uOm4007();
    ~uOm4007() override;
    static bool requestResources();
    static void releaseResources() { sResMan.release(); }
    bool bindResources() override;
    u32 getArmJointBase() const override { return 34; }
    u32 getBreakEffectId() const override { return 0x33; }
    u32 getDieEffectId() const override { return 0x07000004; }
    u32 getEndEffectId() const override { return 0x08000008; }
    u32 getEndEffectAtId() const override { return 0x08000009; }
    u32 getShardJointB() const override { return 1; }
    u32 getShardJointC() const override { return 2; }
    u32 getShardCount() const override { return 2; }

    static cResMan sResMan;
};

class uOm4008 : public uOmKamaBreakParts {
    ZE_CLASS(uOm4008, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06400800;
    static constexpr const char* kModel = cObjectFiles::kArmModels[1];

    uOm4008();
    ~uOm4008() override;
    static bool requestResources();
    static void releaseResources() { sResMan.release(); }
    bool bindResources() override;
    u32 getArmJointBase() const override { return 38; }
    u32 getBreakEffectId() const override { return 0x33; }
    u32 getDieEffectId() const override { return 0x07000005; }
    u32 getEndEffectId() const override { return 0x0800000A; }
    u32 getEndEffectAtId() const override { return 0x0800000B; }
    u32 getShardJointB() const override { return 2; }
    u32 getShardJointC() const override { return 2; }
    u32 getShardCount() const override { return 3; }

    static cResMan sResMan;
};

class uOm401E : public uOmKamaBreakParts {
    ZE_CLASS(uOm401E, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06401E00;
    static constexpr const char* kModel = "model\\gh\\gh16\\om401e";

    uOm401E();
    ~uOm401E() override;
    static bool requestResources();
    static void releaseResources() { sResMan.release(); }
    bool bindResources() override;
    void afterTransform() override { knockOnGround(); }
    u32 getArmJointBase() const override { return 34; }
    u32 getBreakEffectId() const override { return 0x77; }
    u32 getDieEffectId() const override { return 0x0700001C; }
    u32 getEndEffectId() const override { return 0x08000032; }
    u32 getEndEffectAtId() const override { return 0x08000033; }
    u32 getShardJointB() const override { return 1; }
    u32 getShardJointC() const override { return 2; }
    u32 getShardCount() const override { return 2; }

    static cResMan sResMan;
};

class uOm401F : public uOmKamaBreakParts {
    ZE_CLASS(uOm401F, uOmKamaBreakParts)
public:
    static constexpr u32 kClassId = 0x06401F00;
    static constexpr const char* kModel = "model\\gh\\gh16\\om401f";

    uOm401F();
    ~uOm401F() override;
    static bool requestResources();
    static void releaseResources() { sResMan.release(); }
    bool bindResources() override;
    void afterTransform() override { knockOnGround(); }
    u32 getArmJointBase() const override { return 38; }
    u32 getBreakEffectId() const override { return 0x77; }
    u32 getDieEffectId() const override { return 0x0700001D; }
    u32 getEndEffectId() const override { return 0x08000034; }
    u32 getEndEffectAtId() const override { return 0x08000035; }
    u32 getShardJointB() const override { return 2; }
    u32 getShardJointC() const override { return 2; }
    u32 getShardCount() const override { return 3; }

    static cResMan sResMan;
};
