#pragma once
// The fixed mech objects: a model with collision and no motion, whose frame is cut down to the bare
// character steps and whose update only re-arms the body hit node; uRgE4, uRgE7 and uRgE8 are its
// model variants.
#include "RigantModel.h"

class uRgE3 : public uRigant {
    ZE_CLASS(uRgE3, uRigant)
public:
    static constexpr u32 kClassId = 0x02E30000;
    static cResMan sResMan;

    uRgE3();
    ~uRgE3() override;

    /// The files of `model` with the collision `collision`, the one spark preloaded.
    static RigantModelFiles files(const char* model, const char* collision);
    static bool requestResources();
    bool bindResources() override;
    void registerProperties(ZePropertyList& list) override;
    /// The character's start (not the mech's): routine 1, waiting for a rider, its ride ranges.
    void init() override;
    /// Culling, the stop test, the state step, the hit stop, push-apart, drawing, transform and hits.
    void move() override;
    void update() override { updateBodyHit(); }
    /// The spark of the preloaded effect on a node of the hit member, and always the armour sound.
    void onHit(cHitTree::Node* node) override;
    const f32* getRideCheckTable() const override;

protected:
    /// The variant's set, files and page names.
    virtual cResMan& classSet() const { return sResMan; }
    virtual RigantModelFiles classFiles() const;
    virtual const char* pageName() const { return "RgE3"; }
    virtual const char* paramPageName() const { return "RgE3 Param"; }
};

/// A model variant of the fixed mech object.
#define RG_E3_VARIANT(Name)                                                                                  \
    class Name : public uRgE3 {                                                                              \
        ZE_CLASS(Name, uRgE3)                                                                                \
    public:                                                                                                  \
        static cResMan sResMan;                                                                              \
        Name();                                                                                              \
        ~Name() override;                                                                                    \
        static bool requestResources();                                                                      \
                                                                                                             \
    protected:                                                                                               \
        cResMan& classSet() const override { return sResMan; }                                               \
        RigantModelFiles classFiles() const override;                                                        \
        const char* pageName() const override;                                                               \
        const char* paramPageName() const override;                                                          \
    };

RG_E3_VARIANT(uRgE4)
RG_E3_VARIANT(uRgE7)
RG_E3_VARIANT(uRgE8)

#undef RG_E3_VARIANT
