#pragma once
// The shards a sickle-armed creature or its broken arm leaves: the ordinary set and the set of a frozen
// death. Up to six pieces start at matrices the spawner hands over, drop as bodies, lie, fade and end; the
// object is dead from its first frame. The creature requests and releases their sets with its own.
#include "ObjectFiles.h"
#include "ZeMatrix.h"
#include "cResMan.h"
#include "uOmBases.h"

class cPhysicsBody;
class rHavokLinkCollisionLayout;

class uOmKamaIceBreak : public uOm40XX {
    ZE_CLASS(uOmKamaIceBreak, uOm40XX)
public:
    static constexpr u32 kPieceNum = cObjectFiles::kShardPieceNum;
    static constexpr u32 kShardClassId = 0x06401600;
    static constexpr f32 kLieFrames = 120.0f;
    static constexpr f32 kFadeFrames = 30.0f;

    uOmKamaIceBreak();
    /// Removes the pieces' bodies.
    ~uOmKamaIceBreak() override;

    /// `uOm`'s pages, then "uOmKamaIceBreak".
    void registerProperties(ZePropertyList& list) override;
    /// Set type 1 drives six pieces, 2 and 3 three (parts 0-2 or 3-5); `matrices` holds one start matrix
    /// per driven piece. Other types drive none.
    void setup(u32 type, const ZeVector3& scale, const ZeVector3& direction, const ZeMatrix* matrices);
    /// The driven joints at their start matrices; dead from now on.
    void initRoutine() override;
    /// The action request and the mode, then the object stays out of the searches.
    void update() override;
    /// The bodies, the lying time, the fade and the end; the joints follow the bodies.
    void modeAction() override;
    /// The driven joints' local transforms from their world matrices, then their rows scaled.
    void updateWorldMatrix() override;

    ZeMatrix mPieceMat[kPieceNum] = {ZeMatrix::identity(), ZeMatrix::identity(), ZeMatrix::identity(),
                                     ZeMatrix::identity(), ZeMatrix::identity(), ZeMatrix::identity()};
    ZeVector3 mPieceScale{1.0f, 1.0f, 1.0f};
    ZeVector3 mDmgVec;
    bool mIsJointCtrl[kPieceNum] = {};
    u32 mSetType = 0;
    u32 mCtrlNum = 0;
    bool mIsMoveHavok = false;
    const rHavokLinkCollisionLayout* mpPieceLayout[kPieceNum] = {};
    cPhysicsBody* mpPieceBody[kPieceNum] = {};

protected:
    /// The member's model and the six shared piece layouts.
    static bool requestShardSet(cResMan& set, const char* model);
    /// The member's request, the model applied and the six layouts fetched.
    bool bindShardSet(cResMan& set, bool (*request)());

private:
    bool isDriven(u32 part) const { return mIsJointCtrl[part] && getJoint(part); }
};

class uOm4016 : public uOmKamaIceBreak {
    ZE_CLASS(uOm4016, uOmKamaIceBreak)
public:
    static constexpr u32 kClassId = 0x06401600;
    static constexpr const char* kModel = cObjectFiles::kShardModels[0];

    uOm4016() { mpResMan = &sResMan; }
    ~uOm4016() override { releaseHeldSet(sResMan); }

    static bool requestResources() { return requestShardSet(sResMan, kModel); }
    static void releaseResources() { sResMan.release(); }
    bool bindResources() override { return bindShardSet(sResMan, requestResources); }

    static cResMan sResMan;
};

class uOm4021 : public uOmKamaIceBreak {
    ZE_CLASS(uOm4021, uOmKamaIceBreak)
public:
    static constexpr u32 kClassId = 0x06402100;
    static constexpr const char* kModel = cObjectFiles::kShardModels[1];

    uOm4021() { mpResMan = &sResMan; }
    ~uOm4021() override { releaseHeldSet(sResMan); }

    static bool requestResources() { return requestShardSet(sResMan, kModel); }
    static void releaseResources() { sResMan.release(); }
    bool bindResources() override { return bindShardSet(sResMan, requestResources); }

    static cResMan sResMan;
};
