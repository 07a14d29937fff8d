#pragma once
// The stage's area hits, the restart point they keep and the play box characters must stay inside.
#include "ZeVector.h"
#include "cSystem.h"

class sAreaHit : public cSystem {
    ZE_CLASS(sAreaHit, cSystem)
public:
    static constexpr f32 kBoxDefault = 200000.0f;  // half size of the box until a stage sets one

    sAreaHit();
    ~sAreaHit() override;

    void setBox(const ZeVector3& min, const ZeVector3& max);
    /// Whether `position` lies in the play box, its faces included.
    bool isInsideBox(const ZeVector3& position) const;

    /// The area hits; set by the constructor, cleared by the destructor.
    static sAreaHit* spInstance;

    ZeVector3 mRestartPos;
    ZeVector3 mRestartRot;
    ZeVector3 mBoxMin{-kBoxDefault, -kBoxDefault, -kBoxDefault};
    ZeVector3 mBoxMax{kBoxDefault, kBoxDefault, kBoxDefault};
};
