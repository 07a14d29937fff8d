#pragma once
// The thermal-energy pick-up: a blob that flies, lands, wobbles, drapes its lobes, merges with its
// neighbours, is collected by a player or fades after its lifetime; its size follows its amount.
#include "cResMan.h"
#include "uOmBases.h"

class uOm7000 : public uOm70XX {
    ZE_CLASS(uOm7000, uOm70XX)
public:
    static constexpr u32 kAmountWork = 0;      // user word of the amount held
    static constexpr u32 kAmountCopyWork = 1;  // the amount at `init`
    static constexpr u32 kLargeAmount = 30;    // above it the large form
    static constexpr u8 kSpecialKind = 99;
    static constexpr u32 kCollisionMask = 0x63000;
    static constexpr u32 kLobeFirst = 3;
    static constexpr u32 kLobeLast = 11;
    static constexpr u32 kLobeBase = 2;
    /// Actions of mode 0.
    enum Action : u8 { ActFly = 0, ActRest = 1, ActStick = 2 };
    enum Form : u8 { FormSmall = 0, FormLarge = 1 };

    uOm7000();
    ~uOm7000() override;

    /// The `uOm` pages, then "Om7000 Param".
    void registerProperties(ZePropertyList& list) override;
    /// Requests the class set and applies its model.
    bool bindResources() override;
    void initRoutine() override;
    /// The modes, the synchro bits, the size glow one frame after a scale change starts or ends; a special
    /// blob ends while the main object keeps no special pick-ups.
    void update() override;
    /// Flight, rest and the stick flight.
    void modeAction() override;
    /// The vanish.
    void modeHandler4() override;
    /// Blobs cannot be hit.
    void receiveHit(cHitTree::Node* /*damage*/, cHitTree::Node* /*attack*/, cUnit* /*attacker*/) override {}
    u32 getCollisionMask() const override { return kCollisionMask; }
    bool isSpecial() const { return mKind == kSpecialKind; }

    /// The flight speed; the scale follows the amount at once.
    void setMoveSpeed(const ZeVector3& velocity);
    /// The flight speed, the lifetime and, when `special`, the special kind with its area-over flag.
    void launchPickup(const ZeVector3& velocity, u16 lifetime, bool special) override;
    /// Collected by `character`: its energy gains the amount (nothing for 0), then the vanish.
    void collect(uCharacter* character);
    /// A merge over `frames` toward `mergePoint`, holding `amount` afterwards; `die` ends the blob when it
    /// arrives.
    void startStick(u32 frames, const ZeVector3& mergePoint, const ZeVector3& partnerPos,
                    const ZeQuaternion& partnerQuat, u32 amount, bool die);

    /// Scale changes over `frames` (0 or less: at once) to the flight or the rest size of the amount.
    void setFlightScale(f32 frames);
    void setRestScale(f32 frames);
    /// A scale change to (x, y), x at most 1.2 and y at most 0.25.
    void setScaleTarget(f32 frames, f32 x, f32 y);
    /// One frame of the scale change; true when it is complete.
    bool updateScale();
    /// Display bit 0 for the small form, 1 for the large.
    void applySizeForm();

    u32 getAmount() const { return mUserWork[kAmountWork]; }
    u8 getSizeForm() const { return mSizeForm; }
    bool isGrown() const { return mIsGrown; }

    static bool requestResources();
    static cResMan sResMan;

    ZeQuaternion mQuatBefore = ZeQuaternion::identity();
    ZeQuaternion mQuatAfter = ZeQuaternion::identity();
    ZeVector3 mMoveSpd;  // per frame
    ZeVector3 mVibSpd;   // of the top joint, world units per frame
    ZeVector3 mStickPos;
    ZeVector3 mStickOld;
    f32 mCheckRadius = 0.0f;
    f32 mScaleTimerMax = 0.0f;  // frames
    f32 mScaleTimer = 0.0f;
    f32 mScaleBeforeX = 0.0f;
    f32 mScaleBeforeY = 0.0f;
    f32 mScaleAfterX = 0.0f;
    f32 mScaleAfterY = 0.0f;
    f32 mQuatTimerMax = 0.0f;
    f32 mQuatTimer = 0.0f;
    f32 mStickTimerMax = 0.0f;
    f32 mStickTimer = 0.0f;
    bool mIsGetEnable = false;
    bool mIsStickEnable = false;
    bool mIsStickCheckEnable = false;
    bool mIsStickDie = false;
    f32 mFTimer00 = 0.0f;  // lifetime counter; above 0 the blob can fade
    f32 mFTimer01 = 0.0f;  // frames before the fade starts

private:
    void actFly();
    void land();
    void actRest();
    void actStick();
    bool updateStick();
    void drapeLobes();
    void updateVibration();
    f32 amountForSize() const;

    bool mIsFading = false;
    bool mIsGrown = false;  // the large form with movable lobes
    u8 mSizeForm = FormSmall;
    u8 mStickJoint = 0;  // the lobe reaching out
    u8 mStickPhase = 0;
    u32 mCollectorCode = 0;  // group, id, type, kind of the collector
    ZeVector3 mPartnerPos;
    ZeVector3 mLobeSaved;  // the lobe's local offset before the merge
    ZeVector3 mLobeStart;
    ZeVector3 mLobeEnd;
    uCharacter* mpCollector = nullptr;
};
