#pragma once
// What the folders below the flow read and set of the stage's area hits: the play box characters must stay
// inside, the restart point the last checkpoint left and the entries stage objects register. The area hits
// (sAreaHit) derive from it.
#include "ZeVector.h"
#include "rAreaHitLayout.h"

class cGameAreaHits {
public:
    static constexpr f32 kBoxDefault = 200000.0f;  // half size of the box until a stage sets one
    static constexpr u32 kEntryNum = 32;
    using Record = rAreaHitLayout::LayoutData;

    /// The area hits, or null.
    static cGameAreaHits* getInstance();

    void setBox(const ZeVector3& min, const ZeVector3& max) {
        mBoxMin = min;
        mBoxMax = max;
    }
    /// Whether `position` lies in the play box, its faces included.
    bool isInsideBox(const ZeVector3& position) const {
        return position.x >= mBoxMin.x && position.x <= mBoxMax.x && position.y >= mBoxMin.y &&
               position.y <= mBoxMax.y && position.z >= mBoxMin.z && position.z <= mBoxMax.z;
    }
    /// Forgets dynamic entry `index`; true.
    bool releaseEntry(u32 index) {
        if (index < kEntryNum)
            mpEntry[index] = nullptr;
        return true;
    }
    /// The restart position and rotation (radians) the last checkpoint left; `mHasRestart` says whether a
    /// checkpoint of the running mission left them.
    void getContinuePoint(ZeVector3& position, ZeVector3& rotation) const {
        position = mRestartPos;
        rotation = mRestartRot;
    }

    ZeVector3 mRestartPos;
    ZeVector3 mRestartRot;
    bool mHasRestart = false;  // set by a checkpoint, cleared when a mission begins from its start
    ZeVector3 mBoxMin{-kBoxDefault, -kBoxDefault, -kBoxDefault};
    ZeVector3 mBoxMax{kBoxDefault, kBoxDefault, kBoxDefault};
    /// Records stage objects register while they live; tested after the layout's, never marked.
    const Record* mpEntry[kEntryNum] = {};  // not owned

protected:
    ~cGameAreaHits() = default;
};
