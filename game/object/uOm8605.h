#pragma once
// A single concrete block: pushed sideways along the last hit, it falls with the common jump handling and
// ends once it lands; a damage reaction also throws it up, and running out of life ends it at once.
#include "uOmBases.h"

class cResMan;

class uOm8605 : public uOm86XX {
    ZE_CLASS(uOm8605, uOm86XX)
public:
    static constexpr f32 kPushScale = 3.0f;
    static constexpr f32 kLift = 20.0f;
    static constexpr f32 kReactMuteki = 5.0f;
    static constexpr u32 kMaterialTable = 2;

    uOm8605();
    ~uOm8605() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    /// The push once, then the end on landing.
    void modeAction() override;
    /// The push and the lift once, then the end on landing.
    void modeHandler3() override;
    void modeHandler4() override;
    void onHit(cHitTree::Node* /*node*/) override {}

    static bool requestResources();
    static void releaseResources();
    /// The push direction of the last hit's vector, normalised unless shorter than the float epsilon;
    /// (0, 1, 0) without a hit record.
    ZeVector3 pushDirection() const;

    static cResMan sResMan;

private:
    /// Ends the block once its jump member stands on the ground.
    void endOnLanding();
};
