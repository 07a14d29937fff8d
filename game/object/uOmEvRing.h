#pragma once
// The event ring of the ring tower: a turning ring of two cores and eleven segments that fires a fan of
// shots and breaks apart piece by piece, or the weapon ring, which turns with up to four mounted guns and
// hands them over.
#include "cCharParam.h"
#include "uOmBases.h"

class cResMan;

class uOmEvRing : public uOmEtc {
    ZE_CLASS(uOmEvRing, uOmEtc)
public:
    static constexpr u32 kClassId = 0x06831300;
    static constexpr u8 kWeaponRing = 2;  // `mKind` of a ring that carries weapons
    static constexpr u32 kCoreNum = 2;
    static constexpr u32 kFirstSegment = 2;  // parts 2-12 are the segments
    static constexpr u32 kPartNum = 13;
    static constexpr u32 kWeaponNum = 4;
    static constexpr f32 kShotReach = 15000.0f;
    static constexpr f32 kShootInterval = 30.0f;
    static constexpr f32 kWeaponStopFrames = 90.0f;
    static constexpr u8 kShellType = 19;
    static constexpr u32 kCoreEffect[kCoreNum] = {0x050001A4, 0x050001A5};
    static constexpr u32 kCoreSynchro[kCoreNum] = {0x800, 0x1000};
    static constexpr u32 kSegmentEffect = 0x05000187;
    static constexpr u32 kCoreBreakEffect = 220;
    static constexpr u32 kSegmentBreakEffect = 219;
    static constexpr u32 kCoreScore = 1000;
    static constexpr u32 kSegmentScore = 500;

    uOmEvRing();
    ~uOmEvRing() override;

    void registerProperties(ZePropertyList& list) override;
    /// Sound slots 0 and 1 and the model, push-apart and hit of the ring's kind; false for other kinds.
    bool bindResources() override;
    /// The core and segment effects and the turning sound of a core ring, then the part display.
    void initRoutine() override;
    /// Timers, the shot request, the turn and the core and segment synchro bits.
    void update() override;
    void onDie() override;
    /// A core or segment that breaks throws its pieces, shows its break and pays the local player.
    bool damagePartHook(u32 node, s32 damage, u32 flags, u32 flags2) override;
    /// The hit effect by the struck node: the cores sound and take option 221.
    void onHit(cHitTree::Node* node) override;
    /// A think's damage reaction gives it no hit-stop or hit-back.
    bool acceptsHitBack() const override { return false; }

    /// Hides the model parts the ring's kind does not show.
    void setupPartsDisplay();
    /// Hands the first fixed beam (`second` set) or spread beam of weapon slots 0-3 to `character`, which
    /// equips it in weapon slot 5 or 4; false without a character, for another kind or without such a gun.
    bool giveWeapon(bool second, uCharacter* character);
    /// A core ring whose interval has run out.
    bool canShoot() const;
    /// One shot from each intact segment at joints 3-12 whose line is not turned away from the local
    /// player's aim by 90 degrees or less.
    void fireShells();
    /// The weapon in slot `slot` fires at a point 15000 outward from its joint.
    void fireWeapon(u32 slot);

    /// The ring's files and those of the pieces and shots it makes; the ring tower calls them.
    static bool requestResources();
    static void releaseResources();

    static cResMan sResMan;

    bool mIsMove = true;
    bool mIsWepShotReq = false;
    bool mIsCore[kCoreNum] = {true, true};
    bool mIsRotSe = false;
    f32 mRotY = 0.0f;  // degrees
    f32 mShootInterval = 0.0f;
    f32 mWepRingStopTimer = 0.0f;
    cCharParam mRingParam;

private:
    void startSegmentEffects();
    void turn(f32 step);
    /// Hit node `node` off, `count` pieces of `partType` from its joint, the break effects and sounds.
    void breakPart(u32 node, u8 partType, u32 count);
};
