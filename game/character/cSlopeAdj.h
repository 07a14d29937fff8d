#pragma once
// Tilts a standing unit so that its up axis follows the ground: four probes cast down onto the static
// collision give a ground normal, toward which the unit turns by at most a fixed angle per move.
#include "ZeObject.h"
#include "ZeVector.h"

struct ZeMatrix;
class uCoord;

class cSlopeAdj : public ZeObject {
    ZE_CLASS(cSlopeAdj, ZeObject)
public:
    static constexpr u32 kProbeNum = 4;

    cSlopeAdj() = default;
    ~cSlopeAdj() override = default;

    /// "mRadMax" through its getter and setter.
    void registerProperties(ZePropertyList& list) override;

    /// Binds the owner's four probe offsets (in the unit's heading frame; not owned), the largest tilt and
    /// the turn per move (radians), and wakes the adjuster.
    void setup(const ZeVector3* probes, f32 maxTilt, f32 turnSpeed);
    /// Turns the unit toward the ground normal (toward upright without `useGround`).
    void move(uCoord& unit, u32 mask, bool useGround);
    /// The same with the tilt about the unit's sideways axis kept by `sideways` and about its forward
    /// axis by `forward` (1 keeps all of it, 0 none).
    void moveLimited(uCoord& unit, f32 sideways, f32 forward, u32 mask, bool useGround);

    /// The largest tilt the probes reach: asin(adjust height / probe length) of probe 0; 0 without probes
    /// or with a probe 0 of no length.
    f32 getRadMax() const;
    /// Each probe's adjust height becomes its length × sin(`value`), its check height 1.5 times that;
    /// nothing without probes.
    void setRadMax(f32 value);

    ZeVector3 mNormal{0.0f, 1.0f, 0.0f};  // the target up direction of the last move
    const ZeVector3* mpProbe = nullptr;   // the owner's four probe offsets
    f32 mAdjustHeight[kProbeNum] = {};    // how far a ground point may lie above or below its probe
    f32 mCheckHeight[kProbeNum] = {};     // half length of each probe's ray
    f32 mRadSpd = 0.017453292f;           // radians per move
    bool mSleep = false;

private:
    void adjust(uCoord& unit, f32 sideways, f32 forward, u32 mask, bool useGround);
    /// The unit's heading, scale and world position without its pitch and roll.
    static void getHeadingFrame(ZeMatrix& out, const uCoord& unit);
    ZeVector3 getGroundPoint(const ZeMatrix& frame, u32 probe, u32 mask) const;
};

/// The slope adjuster of units that damp the tilt about their two axes; a class of its own under the root
/// class, so that a test for `cSlopeAdj` does not take it.
class cSlopeAdjSp : public cSlopeAdj {
    ZE_CLASS(cSlopeAdjSp, ZeObject)
public:
    cSlopeAdjSp() = default;
    ~cSlopeAdjSp() override = default;
};
