#pragma once
// Shared facts of the current fight for the AI: the shots in flight, the obstacles near the local player
// for sight tests, the count of two creature types and the caution flag of one stage.
#include "ZeVector.h"
#include "cSystem.h"

class cUnit;
class uCharacter;

class sBattle : public cSystem {
    ZE_CLASS(sBattle, cSystem)
public:
    static constexpr u32 kShotNum = 256;
    static constexpr u32 kObstacleNum = 128;
    static constexpr u32 kGh14Max = 12;
    static constexpr u32 kCharacterLine = 12;

    /// One shot; the caller fills everything after the links.
    struct Shot {
        Shot* mpPrev = nullptr;
        Shot* mpNext = nullptr;
        cUnit* mpOwner = nullptr;
        s32 mKind = 0;     // 1 to 4 by projectile family
        f32 mLife = 0.0f;  // frames left
        ZeVector3 mPosition;
        ZeVector3 mDirection;
    };

    /// One entry of an obstacle list; an empty entry is (null, the largest finite float).
    struct Obstacle {
        uCharacter* mpUnit = nullptr;
        f32 mDistance = 3.40282347e+38f;
    };

    sBattle();
    ~sBattle() override;

    void registerProperties(ZePropertyList& list) override;
    /// Every shot back to the free list, both obstacle sides empty, the count 0.
    void cleanup() override;
    /// Ages the shots and recounts the creatures.
    void move() override;

    /// Stores a copy at the end of the active list; without a free record the oldest is taken only when
    /// `recycle` is true. False when nothing was stored.
    bool addShot(const Shot& record, bool recycle);
    /// The active shot nearest to `position` that passes the kind and owner filters, or null.
    const Shot* findNearestShot(s32 kind, const ZeVector3& position, bool includeOwn, const cUnit* owner,
                                bool sameKind) const;
    static bool isObstacleCandidate(const uCharacter* unit);
    void registerObstacle(uCharacter* unit);
    /// Whether the segment passes through an obstacle of the previous frame's list.
    bool isSegmentBlocked(const ZeVector3& from, const ZeVector3& to) const;
    void updateCautionMode();
    bool canSpawnGh14() const { return mGh14Cnt < kGh14Max; }
    /// Before the systems move: the filled side becomes the readable one; the count restarts.
    void preStep();

    const Shot* getFirstShot() const {
        return mActiveHead.mpNext != &mActiveTail ? mActiveHead.mpNext : nullptr;
    }
    const Shot* getNextShot(const Shot* shot) const {
        return shot->mpNext != &mActiveTail ? shot->mpNext : nullptr;
    }
    u32 getObstacleNum(u32 side) const { return mObjMaskListNum[side & 1]; }
    const Obstacle& getObstacle(u32 side, u32 index) const { return mObjMaskList[side & 1][index]; }

    /// The battle state; set by the constructor, cleared by the destructor.
    static sBattle* spInstance;

    u8 mGh14Cnt = 0;
    bool mIsModeCaution = false;
    u8 mObjMaskListSetSide = 0;
    u8 mObjMaskListNum[2] = {};

private:
    static void unlink(Shot* shot);
    static void linkBefore(Shot* shot, Shot* tail);
    void emptyObstacles();

    Shot mPool[kShotNum];
    Shot mActiveHead;
    Shot mActiveTail;
    Shot mFreeHead;
    Shot mFreeTail;
    Obstacle mObjMaskList[2][kObstacleNum];
};
