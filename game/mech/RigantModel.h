#pragma once
// The pattern every mech model class follows: its files, its resource chain, its binding, its property
// pages and its parameter record, over the class's own resource set.
#include "cCharParam.h"
#include "cGameAreas.h"
#include "sVelderSound.h"
#include "uRigant.h"

#include <array>
#include <cstddef>
#include <initializer_list>

class rSoundRrd;
class rSoundWed;
class uShellModel;

/// A model's files: the further-resource slots, the archive name, the model, motion list (slot 0),
/// push-apart and hit data, the sound banks of slots 0-2 (null: none), the constraint layout of further
/// slot 0, the engine sound's envelope, curve and bank in further slots 1-3, the packed effect-id list
/// and the sets of the model's pieces and weapons.
struct RigantModelFiles {
    u32 mOtherNum = 0;
    const char* mpArchive = nullptr;
    const char* mpModel = nullptr;
    const char* mpMotion = nullptr;
    const char* mpObjAdj = nullptr;
    const char* mpHit = nullptr;
    const char* mpSound[3] = {};
    const char* mpCommonSound = nullptr;  // the bank of slot 3; null: the common mech bank
    const char* mpConstraint = nullptr;
    const char* mpEngineWed = nullptr;
    const char* mpEngineRrd = nullptr;
    const char* mpEngineSe = nullptr;
    const u8* mpEffects = nullptr;
    u32 mEffectSize = 0;
    /// The packed effect-id list `effects` and its size.
    template <std::size_t N>
    void setEffects(const std::array<u8, N>& effects) {
        mpEffects = effects.data();
        mEffectSize = u32(N);
    }
    template <std::size_t N>
    void setEffects(const u8 (&effects)[N]) {
        mpEffects = effects;
        mEffectSize = u32(N);
    }
    /// The further sets, requested after the class set; false at the first failure.
    bool (*mpRequestExtra)() = nullptr;
    /// The model's own further slots, filled before the effect list; false at the first failure.
    bool (*mpRequestOthers)(cResMan& set) = nullptr;
};

/// The values of a ground mech's parameter record that are its own; `groundRecord` fills in the rest.
struct RigantRecordRow {
    s32 mLifeMax = 0;
    s16 mWeight = 0;
    s16 mShrinkPointMax = 0;
    s16 mBlownPointMax = 0;
    s32 mPartsLife[cCharParamData::kPartsNum] = {};
    s16 mSpirit = 0;
    s16 mEnergyNmlDecTimerMax = 0;   // frames
    s16 mEnergyColdDecTimerMax = 0;  // frames
    s32 mAttackRange[3] = {};        // near, middle, far
    s32 mViewRange = 0;
    s32 mDetectionRange = 0;
    u16 mDefeatScore = 0;
    u16 mSecondScore = 0;
};

/// The engine sound of a mech: its envelope, curve and bank from the class set, the engine level that
/// drives it, and the handle it plays through (whose flag block comes from the Resource heap).
struct RigantEngineSe {
    RigantEngineSe() { mHandle.create(); }
    ~RigantEngineSe() { mHandle.destroy(); }
    RigantEngineSe(const RigantEngineSe&) = delete;
    RigantEngineSe& operator=(const RigantEngineSe&) = delete;

    /// The envelope, curve and bank of further slots 1, 2 and 3 of `set`; a slot of another kind is
    /// left empty.
    void bind(const cResMan& set) { bindSlots(set, 1, 2, 3); }
    /// The envelope, curve and bank of the given further slots.
    void bindSlots(const cResMan& set, u32 wed, u32 rrd, u32 request);
    /// The envelope, curve and bank requested into further slots `first` to `first + 2` of `set`; false at
    /// the first failure.
    static bool requestSlots(cResMan& set, u32 first, const char* envelope, const char* curve,
                             const char* bank);
    /// The sound stopped for `mech` and the handle reset.
    void stop(const uRigant& mech);
    /// One frame of the sound at the current level on `joint`.
    void feed(uRigant& mech, s32 joint, f32 volume);
    /// One frame of the level: false for an empty mech (the level 0, the sound stopped). Ridden, it rises
    /// by 5 a frame to 1000 in action categories 2, 3 and 9, else falls by 24 to 400, the steps times the
    /// game speed when `scaled`; only the locally controlled mech feeds its sound on `joint`.
    bool update(uRigant& mech, s32 joint, bool scaled);

    rSoundWed* mpWed = nullptr;
    rSoundRrd* mpRrd = nullptr;
    rSoundRequest* mpRequest = nullptr;
    s32 mLevel = 0;
    sVelderSound::SeHandle mHandle;
};

namespace rigant_model {

inline cGameAreas* areas() { return cGameAreas::getInstance(); }
/// `id` is one of `models`.
inline bool isAnyOf(u8 id, std::initializer_list<u8> models) {
    for (u8 model : models) {
        if (model == id)
            return true;
    }
    return false;
}
/// The unit is a shell, with or without a model.
bool isProjectile(const cUnit* unit);
/// `shell` onto the shell line with control status `control`, marked as owned while controlled.
void launch(uShellModel* shell, u8 control);

/// The one answer of every per-model row that only answers true, whatever it is asked.
template <class... Args>
constexpr bool returnTrue(const Args&...) {
    return true;
}
/// The unit direction from `from` to `to` (unnormalised when shorter than the float epsilon) lies within
/// `minimumCos` of `mech`'s horizontal facing.
bool isInCone(const uRigant& mech, const ZeVector3& from, const ZeVector3& to, f32 minimumCos);

/// The chain into `set`: create, the data files, the banks with the common bank in slot 3, the further
/// slots, the effect list, the further sets, then the common set; the first failure ends it, releasing
/// nothing.
bool requestResources(cResMan& set, const RigantModelFiles& files);
/// The chain, then the set's model, motion, push-apart, hit and sound slots bound to `mech`. The sets
/// whose part of the chain completed are held by `mech` (the further sets as `kHeldExtraSets`); a
/// stopped part takes its loads off again, also from sets other holders keep.
bool bindResources(uRigant& mech, cResMan& set, const RigantModelFiles& files);
/// `bindResources`, then the constraint layout of further slot `layoutSlot`.
bool bindWithLayout(uRigant& mech, cResMan& set, const RigantModelFiles& files, u32 layoutSlot = 0);
/// `bindWithLayout`, then `engine` from slots 1-3 where `files` name an engine sound.
bool bindWithEngine(uRigant& mech, cResMan& set, const RigantModelFiles& files, RigantEngineSe& engine);
/// `bindResources`, then `engine` from further slots `first` to `first + 2`.
bool bindWithEngineSlots(uRigant& mech, cResMan& set, const RigantModelFiles& files, RigantEngineSe& engine,
                         u32 first);
/// `bindResources`, then `weaponSe` from further slot 0.
bool bindWithWeaponSe(uRigant& mech, cResMan& set, const RigantModelFiles& files, rSoundRequest*& weaponSe);
/// The walk (or the run) held locked for `time` frames from its first step.
void moveTimed(uRigant& mech, f32 time, bool run);
/// The page named after the model (flags 6) and its parameter page (flags 2); the caller adds the
/// published fields and then `endPages`.
void beginPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage);
/// The parameter page closed, the class's set as "mResMan", the model page closed.
void endPages(uRigant& mech, ZePropertyList& list, cResMan& set);
/// `beginPages` and `endPages` with no published fields between them.
void plainPages(uRigant& mech, ZePropertyList& list, const char* page, const char* paramPage, cResMan& set);
/// The record of `row`, with what every ground mech shares: energy 9999, anchor reaction 2, the common
/// destruction level, gauges recovering by 5, energy draining by 1, a 1024 view cone, 300 frames to lose
/// a target, dying at 500 energy, fear limit 400, territory 50000, hearing 5000, patrol area 3000 and
/// core ratios of 50.
cCharParamData groundRecord(const RigantRecordRow& row);
/// The ground record of `row` as the bosses have it: a 2048 view cone, 600 frames to lose a target, no
/// dying energy, hearing 8000 and patrol area 5000.
cCharParamData bossRecord(const RigantRecordRow& row);
/// The record applied; in the addictive game offline, a copy with both energy-drain intervals doubled.
void applyParams(uRigant& mech, const cCharParamData& record);
/// A light that goes out with its part: the part and the light's link bit.
struct RigantPartLight {
    u32 mPart;
    u32 mLink;
};
/// `base` in the synchro flag, with the link bit of each light whose part is unbroken.
void linkIntactParts(uRigant& mech, u32 base, std::initializer_list<RigantPartLight> lights);
/// The link bit of each broken part among the first `count` rows in the synchro flag.
template <class Row>
void linkBrokenParts(uRigant& mech, u32 count, const Row* rows, u32 Row::*link) {
    for (u32 part = 0; part < count; ++part) {
        if (mech.mIsPartsBreakEnd[part])
            mech.mSynchroFlag |= rows[part].*link;
    }
}
/// The smoke of the broken parts among the first `count` rows: on a stage with water each part's smoke
/// effect on its row's joint, else its row's link bit in the synchro flag.
template <class Row>
void smokeBrokenParts(uRigant& mech, u32 count, const Row* rows, u8 Row::*joint, u32 Row::*link) {
    const cGameAreas* area = cGameAreas::getInstance();
    if (!area || !area->hasWater()) {
        linkBrokenParts(mech, count, rows, link);
        return;
    }
    for (u32 part = 0; part < count; ++part) {
        if (mech.mIsPartsBreakEnd[part])
            mech.updatePartSmokeEffect(rows[part].*joint, part, rows[part].*link);
    }
}
/// The boarding of a mech with an engine sound: at its start the handle reset and the level at idle.
void boardWithEngine(uRigant& mech, RigantEngineSe& engine);
/// The hover pair: layer 0 plays 15 for a move vector of negative x, else 14, at blend |x|; layer 1 12
/// for a negative z, else 13, at blend |z|. The start plays both from frame 0; the update switches a
/// layer that differs over 10 frames from its current frame, after storing the after-glow once, and
/// answers whether one changed.
void startHoverPair(uRigant& mech);
bool updateHoverPair(uRigant& mech);
/// A move pair's blends from the move vector: layer 0 at |x|, layer 1 (where the mech blends two) at |z|.
void setMoveBlends(uRigant& mech);
/// The pilot's poses when the mech's action changed: `idle` on layer 0 (layer 1 stopped) while the mech
/// is idle, unless the pilot plays it already or `keepsPose` holds for it; in the damage mode each pilot
/// layer plays the pose `poseOf` gives the mech layer's motion (0: none, which stops the layer) at its
/// blend, and `idle` again when neither layer has one.
void syncPilotPoses(uRigant& mech, uCharacter& pilot, u16 idle, u16 (*poseOf)(u16 motion),
                    bool (*keepsPose)(const uCharacter& pilot));

}  // namespace rigant_model
