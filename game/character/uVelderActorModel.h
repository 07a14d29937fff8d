#pragma once
// The game's actor model: an actor model that can be coated with ice or carbon, faded in over a time.
#include "uActorModel.h"

class rTexture;

class uVelderActorModel : public uActorModel {
    ZE_CLASS(uVelderActorModel, uActorModel)
public:
    /// Steps of `mFreezeRno`.
    enum FreezeStep : u32 { FreezeStart = 0, FreezeFading = 1, FreezeDone = 2 };
    static constexpr u32 kFlagByteNum = 10;

    /// The six coating textures, the ice set in use.
    uVelderActorModel();
    /// The textures let go.
    ~uVelderActorModel() override;

    /// The actor model's pages, then "Freeze".
    void registerProperties(ZePropertyList& list) override;
    /// The actor model's move, then the coating step.
    void move() override;
    /// The standard draw outside the model pass; in it the model, then its freeze primitives once more
    /// with the coating while there is one.
    void draw(cTrans* ctx) override;

    /// The coating's step of one frame.
    void updateFreeze();
    /// Whether the coating pass runs: a sphere radius or a band of 0 or more.
    bool hasCoating() const { return mSphereRadius != 0.0f || mSphereBandWidth >= 0.0f; }

    ZeVector3 mSphereCenter;
    f32 mSphereRadius = 0.0f;
    f32 mSphereBandWidth = -1.0f;  // negative: no coating
    f32 mFresnelBias = -0.9f;
    f32 mFresnelFactor = 0.05f;
    f32 mSpecularPow = 16.0f;
    f32 mEnvmapPower = 1.0f;
    f32 mNormalBias = 0.0f;
    f32 mNormalFactor = 15.0f;
    bool mFogEnable = false;
    f32 mIceTransparency = 1.0f;  // the coating's opacity, 0 to 1
    ZeVector3 mTransmit{0.3f, 0.3f, 0.3f};
    rTexture* mpFreezeTexBase = nullptr;  // the set in use; no reference of its own
    rTexture* mpFreezeTexNormal = nullptr;
    rTexture* mpFreezeTexMask = nullptr;
    rTexture* mpIceBase = nullptr;  // one reference each; null when the file is missing
    rTexture* mpIceNormal = nullptr;
    rTexture* mpIceMask = nullptr;
    rTexture* mpCarbonBase = nullptr;
    rTexture* mpCarbonNormal = nullptr;
    rTexture* mpCarbonMask = nullptr;
    bool mFreezeSet = false;
    bool mIsCarbon = false;
    u32 mFreezeRno = FreezeStart;
    f32 mFreezeRadius = 1000.0f;
    f32 mFreezeTimeMax = 5.0f;  // frames
    f32 mFreezeTimeNow = 5.0f;
    u8 mFlagByte[kFlagByteNum] = {};  // the last two: flags the game's freeze effect reads and clears
    u8 mIsBlurAppearReq = 0;          // read and cleared by the blade blur on this model
    u8 mIsBlurOffReq = 0;
    // Blade requests, read and cleared by the blade shells: entry 0 for blade type 0, entry 1 the others.
    u8 mIsBladeAppearReq[2] = {};
    u8 mIsBladeOffReq[2] = {};
    u8 mIsBladeBlurAppearReq[2] = {};
    u8 mIsBladeBlurOffReq[2] = {};
    u8 mBladeType = 0;
    f32 mBladeLength = 500.0f;  // centimetres

    /// The pass's two render-state words of the coating.
    static constexpr u32 kCoatingDepth = 0x27D042A5;
    static constexpr u32 kCoatingBlend = 0x02A20625;

private:
    struct CoatingPass;

    void useSet(rTexture* base, rTexture* normal, rTexture* mask);
};
