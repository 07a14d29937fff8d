#pragma once
// The abstract family parents of the stage objects; each adds its class record, the 40xx parent also the
// moment bit its think waits for and the read-back of its pieces' joints.
#include "ZeMatrix.h"
#include "uOm.h"

/// Event, attached and mech-part objects.
class uOmEtc : public uOm {
    ZE_CLASS(uOmEtc, uOm)
public:
    ~uOmEtc() override = default;
};

/// Objects that creatures leave behind.
class uOm40XX : public uOm {
    ZE_CLASS(uOm40XX, uOm)
public:
    /// The moment bit the object raises once nothing moves any more; its think then requests the death.
    static constexpr u32 kMomentFinished = 1u << 24;

    ~uOm40XX() override = default;

protected:
    /// Joints 0 to `count - 1` that `pick` accepts placed back under the object: each one's world matrix,
    /// as the physics left it, taken as its local rotation and offset.
    template <class Pick>
    void localiseJoints(u32 count, Pick&& pick) {
        ZeMatrix root = quatToMatrix(getQuat());
        root.setRow(3, getPos(), 1.0f);
        const ZeMatrix toObject = inverse(root);
        for (u32 i = 0; i < count; ++i) {
            if (!pick(i))
                continue;
            Joint* joint = getJoint(i);
            const ZeMatrix local = joint->mWorldMat * toObject;
            joint->mQuat = normalize(matrixToQuat(local));
            joint->mTrans = local.translation();
        }
    }
};

/// Pick-ups, recovery items, energy posts and the delivery post.
class uOm70XX : public uOm {
    ZE_CLASS(uOm70XX, uOm)
public:
    ~uOm70XX() override = default;
};

/// Capture posts.
class uOm71XX : public uOm {
    ZE_CLASS(uOm71XX, uOm)
public:
    ~uOm71XX() override = default;
};

class uOm81XX : public uOm {
    ZE_CLASS(uOm81XX, uOm)
public:
    ~uOm81XX() override = default;
};

class uOm82XX : public uOm {
    ZE_CLASS(uOm82XX, uOm)
public:
    ~uOm82XX() override = default;
};

class uOm83XX : public uOm {
    ZE_CLASS(uOm83XX, uOm)
public:
    ~uOm83XX() override = default;
};

/// The breakable props.
class uOm86XX : public uOm {
    ZE_CLASS(uOm86XX, uOm)
public:
    ~uOm86XX() override = default;
};
