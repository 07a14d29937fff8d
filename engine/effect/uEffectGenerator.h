#pragma once
// The effect generator: plays a set data list by starting, step after step, child effect units that each
// play the whole list, placed by the list's root emitter and carried by its mover.
#include "uEffectEdit.h"

class uEffectGenerator : public uEffectEdit {
    ZE_CLASS(uEffectGenerator, uEffectEdit)
public:
    uEffectGenerator();

    void registerProperties(ZePropertyList& list) override;
    /// Build, placement, life, then the mover once and the emitter once per step.
    void move() override;
    /// The timer only: the element passes belong to the children.
    void move3() override;
    /// A generator draws nothing; its children do.
    void draw(cTrans*) override {}
    void resetFrames() override;
    /// A child unit playing the list at `pos`; null when the "Unit" heap refuses.
    virtual uEffectEdit* createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model, u32 serial);
    /// The generator's view mask, modes, loop and life frames and time coefficient onto a child.
    virtual void initChild(uEffectEdit& child);

    using uEffectEdit::init;
    bool init(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag);
    /// `init` and the list; false (and the unit ended) when a failure bit is set.
    bool setup(uCoord* model, u32 jointNo, const ZeVector3* pos, const ZeVector3* dir, u32 synchroFlag,
               rEffectSetDataList* list, s32 groupNo, s32 materialNo);
    void setSetDataList(rEffectSetDataList* list);
    /// The emitter record and the mover record with its particle; false when either fails.
    bool buildElements();
    bool buildMover(Element& element);
    /// One step of the emitter: its children of this step.
    void emitStep();
    /// One frame of the mover.
    void moveMover();

    u32 getGeneratorLoopFrame() const { return mGeneratorLoopFrame; }
    /// 0 becomes 1.
    void setGeneratorLoopFrame(u32 frame);
    u32 getGeneratorLifeFrame() const { return mGeneratorLifeFrame; }
    void setGeneratorLifeFrame(u32 frame) { mGeneratorLifeFrame = mGeneratorLifeCount = u16(frame); }
    u16 getGeneratorLoopCount() const { return mGeneratorLoopCount; }
    u16 getGeneratorLifeCount() const { return mGeneratorLifeCount; }
    /// The mover's particle after the two records; null before the build.
    Particle* getMover() const;

private:
    u16 mGeneratorLoopFrame = 1;
    u16 mGeneratorLoopCount = 1;
    u16 mGeneratorLifeFrame = 0;
    u16 mGeneratorLifeCount = 0;
};
