#pragma once
// The adhesion marker: a model pinned to joints of the character it marks, throbbing with a sound while
// the adhesion lasts, then flattening and fading out.
#include "uShellModel.h"

class uShellModelAC : public uShellModel {
    ZE_CLASS(uShellModelAC, uShellModel)
public:
    static constexpr u32 kClassId = 0x05AC0000;
    static constexpr u8 kModelId = 0xAC;
    static constexpr u32 kLine = 17;
    static constexpr u32 kRowNum = 4;
    static constexpr u32 kPairNum = 3;
    static constexpr s32 kPulseSe = 2;
    static constexpr f32 kPulseTime = 50.0f;
    enum Action : u8 { ActWait = 0, ActPulse = 1, ActFade = 2 };

    /// The parts and joints a parent class carries the marker on.
    struct AttachRow {
        u32 mUnitCode;  // the parent's mGroup << 24 | mId << 16
        u32 mPart;
        u8 mPair[kPairNum][2];  // the marker's joint, the parent's joint
    };
    static const AttachRow kAttachTable[kRowNum];

    /// A marker without a parent: it runs no action and never ends by itself.
    uShellModelAC();
    explicit uShellModelAC(uCharacter* parent);
    ~uShellModelAC() override;

    /// A marker bound to `parent`, with no control status, at the end of its move line; false without a
    /// parent or when it cannot be made or added.
    static bool create(uCharacter* parent);
    static bool requestResources();
    static void releaseResources();

    void registerProperties(ZePropertyList& list) override;
    void start() override;
    /// Its own frame: the routine step, the move, the draw flags, the matrices and the hit set.
    void move() override;
    void updateCollision() override;
    void updateWorldMatrix() override;
    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void runMode() override;
    void modeAction() override;
    void updateTransparency() override {}

    /// Shows the row's part and pins the row's joints to the parent's.
    void attachToOyaChar();

    uCharacter* mpOyaChar = nullptr;  // not owned; dropped once it is no longer alive
    u32 mOyaUnitCode = 0;
    f32 mFadeTimer = 0.0f;

private:
    void dropDeadParent();
    void actPulse();
    void actFade();
    void setLayerBit(bool on);
    void playPulse();
    /// `value` shrunk by `rate` over the unit's frame time.
    f32 shrink(f32 value, f32 rate) const;

    bool mIsResRequested = false;  // `bindResources` requested the set
};
