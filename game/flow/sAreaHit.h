#pragma once
// The stage's area hits, the restart point they keep and the play box characters must stay inside.
#include "ZeVector.h"
#include "cSystem.h"

class rAreaHitLayout;

class sAreaHit : public cSystem {
    ZE_CLASS(sAreaHit, cSystem)
public:
    static constexpr f32 kBoxDefault = 200000.0f;      // half size of the box until a stage sets one
    static constexpr u32 kSystemAreaHitFlag = 0x8000;  // `mSystemFlag` bit the reset clears

    sAreaHit();
    /// Releases the layout.
    ~sAreaHit() override;

    /// Takes over the caller's reference, under the lock; the held layout is released.
    void setLayout(rAreaHitLayout* layout);
    rAreaHitLayout* getLayout() const { return mpLayout; }
    /// The layout released and the main object's `kSystemAreaHitFlag` cleared.
    void reset();

    void setBox(const ZeVector3& min, const ZeVector3& max);
    /// Whether `position` lies in the play box, its faces included.
    bool isInsideBox(const ZeVector3& position) const;
    /// Mode 0: whether bit `bit` of flag kind `kind` is clear; mode 1: whether it is set; else false.
    static bool flagCheck(u32 mode, u32 kind, u32 bit);
    /// Operation 0 clears, 1 sets, 2 toggles bit `bit` of flag kind `kind`; others do nothing.
    static void flagControl(u32 operation, u32 kind, u32 bit);
    /// The restart position and rotation (radians) the last checkpoint left.
    void getContinuePoint(ZeVector3& position, ZeVector3& rotation) const {
        position = mRestartPos;
        rotation = mRestartRot;
    }

    /// The area hits; set by the constructor, cleared by the destructor.
    static sAreaHit* spInstance;

    ZeVector3 mRestartPos;
    ZeVector3 mRestartRot;
    ZeVector3 mBoxMin{-kBoxDefault, -kBoxDefault, -kBoxDefault};
    ZeVector3 mBoxMax{kBoxDefault, kBoxDefault, kBoxDefault};

private:
    rAreaHitLayout* mpLayout = nullptr;  // one reference
};
