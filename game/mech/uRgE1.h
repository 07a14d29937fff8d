#pragma once
// The simple mech bodies: uRgE1 carries only its model; uRgE2 the eight-legged mech's model and motion
// with its own collision.
#include "RigantModel.h"

class uRgE1 : public uRigant {
    ZE_CLASS(uRgE1, uRigant)
public:
    static constexpr u32 kClassId = 0x02E10000;
    static cResMan sResMan;

    uRgE1();
    ~uRgE1() override;

    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    void setupModelParams() override;
    void init() override;
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
};

class uRgE2 : public uRigant {
    ZE_CLASS(uRgE2, uRigant)
public:
    static constexpr u32 kClassId = 0x02E20000;
    static cResMan sResMan;

    uRgE2();
    ~uRgE2() override;

    static RigantModelFiles files();
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    /// Its record; in the addictive game offline with both energy-drain intervals doubled.
    void setupModelParams() override;
    /// The common start, then motion 255 and push-apart nodes of type 1.
    void init() override;
    const f32* getRideCheckTable() const override;
    const CameraViewParam* getCameraViewTable(u32& count) const override;
    u16 getAlightMotion() const override { return 118; }
    u16 getKneelMotion() const override { return 115; }
};
