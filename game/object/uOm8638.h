#pragma once
// A rock that cracks in two stages and breaks into eleven fragment objects of its own class, each a free
// body launched from the killing hit, while it shrinks to its base and fades. A fragment object (user word
// 1 = its fragment number) shows only its part and fades out on its own body.
#include "uOmBases.h"

class cResMan;
class rHavokLinkCollisionLayout;

class uOm8638 : public uOm86XX {
    ZE_CLASS(uOm8638, uOm86XX)
public:
    static constexpr u32 kFragmentNum = 11;
    static constexpr u32 kBreakJointNum = 21;  // joints 0-20 are walked at the break
    static constexpr u32 kPartNum = 50;
    static constexpr u32 kBasePart = 30;
    static constexpr f32 kFadeFrames = 200.0f;
    static constexpr f32 kLaunchScale = 0.001f;  // from the joint's offset to the body's velocity
    /// The fragment of each break joint, 1 to 11; -1 for joints without one.
    static const s8 kJointFragment[kBreakJointNum];
    /// The model part each fragment shows, by fragment number - 1.
    static const u8 kFragmentPart[kFragmentNum];

    uOm8638();
    ~uOm8638() override;

    /// A fragment number above 11 fails the bind.
    bool bindResources() override;
    /// The rock, or a fragment with its body started straight into its fade.
    void initRoutine() override;
    void update() override;
    /// The hit effect at most every 30 physics steps and the crack stages.
    void modeHandler3() override;
    /// The break into fragments, the base, the fade and the end.
    void modeHandler4() override;
    static bool requestResources();

    /// Fragment `fragment` spawned from the class's set record at `position` with `angles` (degrees) and
    /// its speed; false when nothing was made.
    bool spawnFragment(const ZeVector3& position, const ZeVector3& angles, const ZeVector3& velocity,
                       u32 fragment) const;

    rHavokLinkCollisionLayout* mpPieceLayout[kFragmentNum] = {};  // borrowed from the class set
    static cResMan sResMan;
};
