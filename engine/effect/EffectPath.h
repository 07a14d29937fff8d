#pragma once
// Spawn paths on effect strips, the placements of the path kinds (strip, rope) and the path moves with
// their release into free flight.
#include "EffectMotion.h"
#include "cEffectModel.h"

class uCoord;

/// A followed joint as the strips see it: no joints of its own, its matrix as the unit's.
class EffectJointModel : public cEffectModel {
public:
    explicit EffectJointModel(const ZeMatrix& matrix) : mMatrix(matrix) {}
    u32 getJointNum() const override { return 0; }
    const u8* getJointMap() const override;
    const ZeMatrix& getJointMatrix(u32) const override { return mMatrix; }
    const ZeMatrix& getUnitMatrix() const override { return mMatrix; }
    const cModelData* getModelData() const override { return nullptr; }

private:
    ZeMatrix mMatrix;
};

/// A model unit as the strips see it: its joints through the installed model source.
class EffectUnitModel : public cEffectModel {
public:
    EffectUnitModel(const cEffectModelSource* source, const uCoord* unit) : mpSource(source), mpUnit(unit) {}
    u32 getJointNum() const override { return mpSource->getJointNum(*mpUnit); }
    const u8* getJointMap() const override { return mpSource->getJointMap(*mpUnit); }
    const ZeMatrix& getJointMatrix(u32 index) const override {
        return mpSource->getJointMatrix(*mpUnit, index);
    }
    const ZeMatrix& getUnitMatrix() const override;
    const cModelData* getModelData() const override { return mpSource->getModelData(*mpUnit); }

private:
    const cEffectModelSource* mpSource;
    const uCoord* mpUnit;
};

/// What strips placed through the unit's model follow: the model unit with its joints (skinned points)
/// when the model source knows its joints, else the unit's joint "mJntNo" alone; nothing without a model.
class EffectFollowedModel {
public:
    EffectFollowedModel(const uEffectEdit& unit, bool model);
    const cEffectModel* get() const;

private:
    EffectJointModel mJoint;
    EffectUnitModel mUnit;
    u8 mWay;  // 0 none, 1 the model unit, 2 the joint
};

/// The strip-path fields of a shape block.
namespace EffectPathShape {
constexpr u32 kPart = 112;
constexpr u32 kMode = 113;
constexpr u32 kFlags = 114;
constexpr u32 kSubdivisions = 116;  // u32
}  // namespace EffectPathShape

// Spawn path flags (element block byte 114).
namespace EffectSpawnFlag {
constexpr u8 kSerial = 0x01;
constexpr u8 kReverse = 0x02;
constexpr u8 kNoDirection = 0x04;
constexpr u8 kClosed = 0x08;
constexpr u8 kCentred = 0x10;
constexpr u8 kAnyPart = 0x20;
constexpr u8 kModel = 0x40;
}  // namespace EffectSpawnFlag

// The five spawn modes: true when the point came through the unit's model.
bool effectSpawnPathPoint(uEffectEdit& unit, const uEffectEdit::Element& element, bool first, u32 serial,
                          EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir);
bool effectSpawnPathLinear(uEffectEdit& unit, const uEffectEdit::Element& element, bool first, u32 serial,
                           EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir);
bool effectSpawnPathHermite(uEffectEdit& unit, const uEffectEdit::Element& element, bool first, u32 serial,
                            EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir);
bool effectSpawnPathCubic(uEffectEdit& unit, const uEffectEdit::Element& element, bool first, u32 serial,
                          EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir);
bool effectSpawnPathTriangle(uEffectEdit& unit, const uEffectEdit::Element& element, bool first, u32 serial,
                             EffectMotion::SpawnPoint& record, ZeVector3& point, ZeVector3& dir);
/// The segment choice of modes 1-3 (made at the first call, read back later); false when there is none.
bool effectSpawnPathSegment(const uEffectEdit::Element& element, uEffectEdit& unit,
                            EffectMotion::SpawnPoint& record, bool first, u32 serial, u32& part, u32& segment,
                            u32& pointNum, f32& fraction);

/// The parameter (sample index plus fraction, 0 to m) of distance `d` in a cumulative length table,
/// searched from `hint`.
f32 effectLengthToParam(const f32* lengths, u32 m, f32 d, f32 hint);
/// Places a strip-path particle's slot by its distance; 0x400 at the end of an open part.
u32 effectPlacePathStrip(u32 slot, const uEffectEdit& unit, const uEffectEdit::Element& element,
                         EffectMotion::StripPath& path, ZeVector3& out);
/// Places a rope-path particle's slot on rope copy `parity`; 0x400 at the end of the rope.
u32 effectPlacePathRope(u32 parity, const uEffectEdit::Element& element, const EffectMotion::RopePath& path,
                        ZeVector3& out, u32 slot);

// Path moves of shape kinds 5 and 8, 6 and 9, 7 and 10: the step flags. `place` computes the current slot
// only.
u32 effectMovePathStrip(uEffectEdit& unit, const uEffectEdit::Element& element,
                        uEffectEdit::Particle& particle, bool place);
u32 effectMovePathCurve(uEffectEdit& unit, const uEffectEdit::Element& element,
                        uEffectEdit::Particle& particle, bool place);
u32 effectMovePathRope(uEffectEdit& unit, const uEffectEdit::Element& element,
                       uEffectEdit::Particle& particle, bool place);
