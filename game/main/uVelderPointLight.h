#pragma once
// The game's point light: follows a character's joint or an effect unit, and fades in, stays and fades
// out on its own life envelope.
#include "uPointLight.h"

class uEffectEdit;

class uVelderPointLight : public uPointLight {
    ZE_CLASS(uVelderPointLight, uPointLight)
public:
    enum LifeRno : u32 { LifeOff, LifeAppear, LifeHold, LifeKeep, LifeVanish };

    uVelderPointLight() = default;

    void registerProperties(ZePropertyList& list) override;
    /// Following, the envelope and the colour of the step, then the point light's own update.
    void move() override;

    /// Only a created or alive unit is kept.
    void setChar(uCoord* character);
    void setEffect(uEffectEdit* effect);
    uCoord* getChar() const { return mpChar; }
    uEffectEdit* getEffect() const { return mpEffect; }
    /// True starts the envelope, false stops it; both clear the timer and set the hold flag.
    void setLifeFlag(bool on);
    bool getLifeFlag() const { return mLifeFlag; }
    /// Clears the hold flag.
    void finish() { mHoldFlag = 0; }

    /// The colour of `base` at fraction `a` (0 < a < 1): a channel above 1 rises more slowly.
    static ZeVector4 fadeColor(const ZeVector4& base, f32 a);

    u32 mJointNo = 0;
    ZeVector3 mJointOfs;
    u32 mSynchroFlag = 0;
    u32 mLifeRno = LifeOff;
    f32 mLifeTimer = 0.0f;
    f32 mAppearFrame = 0.0f;
    f32 mKeepFrame = 0.0f;
    f32 mVanishFrame = 0.0f;
    u8 mHoldFlag = 1;
    ZeVector4 mBaseColor = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    /// Keep, vanish or end after the appear or hold state; false when the light ends.
    bool leaveHold();
    /// The envelope's fraction of this step (1: full colour); false when the light ends.
    bool stepEnvelope(f32 step, f32& fraction);

    uCoord* mpChar = nullptr;
    uEffectEdit* mpEffect = nullptr;
    bool mLifeFlag = false;
};
