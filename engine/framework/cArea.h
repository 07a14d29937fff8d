#pragma once
// One scene level (front end, stage, sub-stage) that the area manager starts, moves and replaces.
#include "ZeObject.h"

class sArea;

class cArea : public ZeObject {
    ZE_CLASS(cArea, ZeObject)
public:
    cArea() = default;
    ~cArea() override = default;

    /// Whether the area may start now; asked every frame until it answers true.
    virtual bool isReady() { return true; }
    virtual void start() {}
    /// Per frame, once started.
    virtual void move() {}
    /// Called before the area is deleted.
    virtual void end() {}
    /// The class record of the area above this one in the area tree; cArea's own record for a top area.
    virtual const ZeClassInfo* getParentArea() const = 0;
    /// The name shown in the area tree; the class name by default.
    virtual const char* getAreaName() const;

    bool isStarted() const { return mIsStarted != 0; }
    /// Depth in the area manager's stack, 0 at the top level.
    u32 getLevel() const { return mLevel; }

private:
    friend class sArea;

    u8 mIsStarted = 0;
    u32 mLevel = 0;
};
