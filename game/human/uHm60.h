#pragma once
// The online player characters 60 to 6A and 70 to 73: colour variants by `mKind`, four one-shot motions,
// appear, periodic and shock effects by team colour, the mech-part drop of 62 and 63 and the low life of
// 69. Their shared behaviour lives in `uHmOnline`, which has no class record of its own.
#include "cHmResources.h"
#include "uHuman.h"

/// What an online character class fixes beyond its files.
struct cHmOnlineClass {
    static constexpr u32 kTextureMax = 12;
    static constexpr u32 kMaterialParts = 16;

    cHmFiles mFiles;
    const u8* mpJoints;
    u16 mOneShot[4];       // mode 2 actions 17 to 20
    u16 mOneShotFlags[4];  // 0 for the usual 4
    u32 mAppear[5];        // colours 0 to 3 and the default; 0 none
    u32 mPeriodic;         // 0 none
    u32 mShock;
    s8 mPartSet[kMaterialParts];  // the texture set a material part takes; -1 none
    s8 mPart255Set;
    bool mIsNormalMap;       // variant A takes other slot 5 as its normal map, the others slot 4
    s16 mMarkedMotion;       // the motion of bank 0 whose attribute bits 28 to 31 are set; -1 none
    u8 mTextureCount;        // published in "mpBaseTex"
    const char* mpPartBank;  // the dropped mech part's sound request, or null
};

class uHmOnline : public uHuman {
public:
    static constexpr u32 kNoSlot = 0xFFFFFFFF;

    explicit uHmOnline(const cHmOnlineClass& data);
    void registerProperties(ZePropertyList& list) override;
    void initRoutine() override;
    void modeHandler2() override;
    void onShock() override;
    void onAppearHook() override;
    void onPeriodicHook() override;
    void onDieHitAngleHook() override;
    s32 getMeleeNodeA() const override { return 10; }
    s32 getMeleeNodeB() const override { return 11; }
    s32 getBodyNode() const override { return 12; }
    /// 62 and 63 have their own water-contact effect.
    u32 getWadeEffectId() const override;
    /// The character's material set-up, then the colour variant's textures of the parts the class names.
    void applyMaterial(cTrans* ctx, cMaterial* material) override;

    /// The other slot whose texture material part `part` draws with for the colour variant of `mKind`;
    /// `kNoSlot` for the model's own (a variant above 3, a part the class does not name).
    u32 getAlbedoSlot(u32 part) const;
    /// The other slot of the normal map of that part; `kNoSlot` for none.
    u32 getNormalSlot(u32 part) const;
    /// The appear effect of the team colour in `mUserWork[0]` (the default under rules 1 and 10 and for
    /// other colours); 0 for none.
    u32 getAppearEffect() const;
    const cHmOnlineClass& getClassData() const { return mData; }

    cResource* mpBaseTex[cHmOnlineClass::kTextureMax] = {};  // the colour textures by other slot

protected:
    bool bindOnline(cResMan& set);
    static bool requestOnline(cResMan& set, const cHmOnlineClass& data);
    void releaseOnline(cResMan& set);

private:
    const cHmOnlineClass& mData;
    bool mIsPartsHeld = false;  // this object's binding holds its break-parts set
};

#define HM_ONLINE_CLASS(Name)                                                                                \
    class Name : public uHmOnline {                                                                          \
        ZE_CLASS(Name, uHuman)                                                                               \
    public:                                                                                                  \
        Name();                                                                                              \
        ~Name() override;                                                                                    \
        bool bindResources() override;                                                                       \
        static bool requestResources();                                                                      \
        static const cHmOnlineClass kData;                                                                   \
        static cResMan sResMan;                                                                              \
    };

HM_ONLINE_CLASS(uHm60)
HM_ONLINE_CLASS(uHm61)
HM_ONLINE_CLASS(uHm62)
HM_ONLINE_CLASS(uHm63)
HM_ONLINE_CLASS(uHm64)
HM_ONLINE_CLASS(uHm65)
HM_ONLINE_CLASS(uHm66)
HM_ONLINE_CLASS(uHm67)
HM_ONLINE_CLASS(uHm68)
HM_ONLINE_CLASS(uHm6A)
HM_ONLINE_CLASS(uHm70)
HM_ONLINE_CLASS(uHm71)
HM_ONLINE_CLASS(uHm72)
HM_ONLINE_CLASS(uHm73)

#undef HM_ONLINE_CLASS

/// The special character of mode 3, which drops its part 0 once when its life runs low.
class uHm69 : public uHmOnline {
    ZE_CLASS(uHm69, uHuman)
public:
    static constexpr f32 kLowLife = 0.2f;

    uHm69();
    ~uHm69() override;
    bool bindResources() override;
    static bool requestResources();
    void update() override;

    u8 mIsLowLife = 0;

    static const cHmOnlineClass kData;
    static cResMan sResMan;
};
