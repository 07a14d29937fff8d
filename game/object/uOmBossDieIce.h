#pragma once
// The remains that large creatures leave: a body of many pieces, already in its finished death look, whose
// parts become physics bodies that fly apart from the point of the killing hit, lie, fade and end.
#include "cResMan.h"
#include "uOmBases.h"

class HavokInfo;
class cPhysicsBody;
class rHavokLinkCollisionLayout;

class uOmBossDieIce : public uOm40XX {
    ZE_CLASS(uOmBossDieIce, uOm40XX)
public:
    static constexpr f32 kSpinLimit = 0.08726646f;  // radians a frame step
    static constexpr f32 kSpinFactor = 100.0f;
    static constexpr f32 kFadeFrames = 30.0f;

    uOmBossDieIce();
    ~uOmBossDieIce() override = default;

    /// `uOm`'s pages, then "uOmBossDieIce".
    void registerProperties(ZePropertyList& list) override;
    /// Dead at once in the finished death look.
    void initRoutine() override;
    /// The action request and the mode, then the object stays out of the searches.
    void update() override;
    /// The break, the rest, the fade and the end.
    void modeAction() override;
    /// While the pieces move: their joints' local transforms from their world matrices.
    void updateWorldMatrix() override;

    /// The killing hit's point and direction; the pieces fly apart from it.
    void setDamage(const ZeVector3& point, const ZeVector3& direction);
    /// Every piece's body out of the world.
    void removeBodies();

    virtual f32 getBreakSpeed() const { return 7.0f; }
    /// Piece `index`'s layout and body; null past the member's piece count.
    virtual const rHavokLinkCollisionLayout* getPartLayout(u32 /*index*/) const { return nullptr; }
    virtual cPhysicsBody* getPartBody(u32 /*index*/) const { return nullptr; }
    virtual void setPartLayout(u32 /*index*/, const rHavokLinkCollisionLayout* /*layout*/) {}
    virtual void setPartBody(u32 /*index*/, cPhysicsBody* /*body*/) {}
    virtual f32 getRestTime() const { return 450.0f; }

    /// Whether piece `index` has a joint and is shown.
    bool isLivePiece(u32 index) const;

    ZeVector3 mDamagePos;
    ZeVector3 mDamageVec = ZeVector3(0.0f, 1.0f, 0.0f);
    u32 mHavokPartsNum = 0;
    bool mHavokMove = false;
    bool mIsDamageSet = false;

protected:
    /// The member's set: its model and one link-collision layout per piece, named by `pattern` with the
    /// piece number; false at the first failure.
    static bool requestPieceSet(cResMan& set, const char* model, const char* pattern, u32 count);
    /// The member's request, the model applied and the layouts fetched into the pieces.
    bool bindPieceSet(cResMan& set, bool (*request)());
    /// The bodies removed and the member's set given back.
    void releasePieceSet(cResMan& set);

private:
    /// The body of piece `index` at its joint, pushed and spun from the damage point when one was given.
    void breakPiece(u32 index, const HavokInfo& info);
    /// Each live piece's joint onto its body.
    void followBodies();
};

/// A member's two piece arrays of its count.
template <u32 N>
class uOmBossDieIcePieces : public uOmBossDieIce {
public:
    static constexpr u32 kPieceNum = N;

    uOmBossDieIcePieces() {
        mHavokPartsNum = N;
        for (u32 i = 0; i < N; ++i) {
            setPartBody(i, nullptr);
            setPartLayout(i, nullptr);
        }
    }
    const rHavokLinkCollisionLayout* getPartLayout(u32 index) const override {
        return index < N ? mpPartLayout[index] : nullptr;
    }
    cPhysicsBody* getPartBody(u32 index) const override { return index < N ? mpPartBody[index] : nullptr; }
    void setPartLayout(u32 index, const rHavokLinkCollisionLayout* layout) override {
        if (index < N)
            mpPartLayout[index] = layout;
    }
    void setPartBody(u32 index, cPhysicsBody* body) override {
        if (index < N)
            mpPartBody[index] = body;
    }

    const rHavokLinkCollisionLayout* mpPartLayout[N] = {};
    cPhysicsBody* mpPartBody[N] = {};
};

/// The broken body of the generator creature of model 1A.
class uOm4009 : public uOmBossDieIcePieces<77> {
    ZE_CLASS(uOm4009, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06400900;

    uOm4009();
    ~uOm4009() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    f32 getDieFadeValueCarbon() const override { return 3.0f; }
    f32 getBreakSpeed() const override { return 12.0f; }
    f32 getRestTime() const override { return 210.0f; }

    static cResMan sResMan;
};

/// The ice corpse of the giant creature of model 10.
class uOm4020 : public uOmBossDieIcePieces<157> {
    ZE_CLASS(uOm4020, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402000;

    uOm4020();
    ~uOm4020() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    f32 getDieFadeValueIce() const override { return 5.6f; }

    static cResMan sResMan;
};

/// The death ice of the sickle-armed creature of model 0A.
class uOm4022 : public uOmBossDieIcePieces<65> {
    ZE_CLASS(uOm4022, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402200;

    uOm4022();
    ~uOm4022() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    /// The base set-up, then the parts of the creature's lost parts hidden.
    void initRoutine() override;
    f32 getDieFadeValueIce() const override { return 3.8f; }

    static cResMan sResMan;

    u32 mIntactMask = 0;  // bit n set: creature part n (0-9) was still intact
};

/// The ice body of the lava boss of model 15.
class uOm4023 : public uOmBossDieIcePieces<34> {
    ZE_CLASS(uOm4023, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402300;

    uOm4023();
    ~uOm4023() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void initRoutine() override;
    f32 getDieFadeValueIce() const override { return 2.8f; }
    f32 getDieFadeValueCarbon() const override { return 1.9f; }
    f32 getBreakSpeed() const override { return 12.0f; }

    static cResMan sResMan;

    u32 mIntactMask = 0;  // bits 0-4
};

/// The broken body of the flying creature of model 08.
class uOm4024 : public uOmBossDieIcePieces<144> {
    ZE_CLASS(uOm4024, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402400;
    static constexpr u32 kPieceMask = 0x1FFFFF;  // 21 pieces a mask

    uOm4024();
    ~uOm4024() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void initRoutine() override;
    f32 getDieFadeValueIce() const override { return 3.0f; }
    f32 getBreakSpeed() const override { return mBreakSpeed; }

    /// The model part of mask A's bit `k` (0-20); mask B's is the next one.
    static constexpr u32 maskPart(u32 k) { return 138 - 6 * (k % 7) + 2 * (k / 7); }

    static cResMan sResMan;

    u32 mIntactMaskA = 0;  // bit set: the piece was still on the creature
    u32 mIntactMaskB = 0;
    f32 mBreakSpeed = 7.0f;  // raised by the spawner when no hit broke the creature
};

/// The carcass of the large walker of model 13.
class uOm4025 : public uOmBossDieIcePieces<55> {
    ZE_CLASS(uOm4025, uOmBossDieIce)
public:
    static constexpr u32 kClassId = 0x06402500;

    uOm4025();
    ~uOm4025() override;

    static bool requestResources();
    static void releaseResources();
    bool bindResources() override;
    void initRoutine() override;
    f32 getDieFadeValueCarbon() const override { return 3.6f; }
    f32 getRestTime() const override { return 210.0f; }

    static cResMan sResMan;

    u32 mIntactMask = 0;  // bits 0-7, always written by the spawner
};
