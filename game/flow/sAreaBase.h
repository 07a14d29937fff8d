#pragma once
// The area switcher: runs one area at a time and hands over to the next one in fixed steps.
#include "cSystem.h"

class cAreaBase;

class sAreaBase : public cSystem {
    ZE_CLASS(sAreaBase, cSystem)
public:
    /// Switcher states in `mState`.
    enum State : u32 { StateRun, StateRelease, StateCreate };
    static constexpr u32 kNoArea = 0xFFFF;
    static constexpr u32 kMenuAreaMax = 256;

    /// Becomes the switcher of the global pointer.
    sAreaBase();
    /// Deletes the current area and clears the global pointer.
    ~sAreaBase() override;

    void registerProperties(ZePropertyList& list) override;
    /// Runs the current area's exit phase, deletes it and forgets both indices.
    void cleanup() override;
    /// State 0 moves the area; 1 releases it; 2 creates the requested one.
    void move() override;
    /// The "AreaJump" page: "Reload" and one jump per named area, while an area exists.
    void registerSystemMenu(ZePropertyList& list) override;
    /// Requests the current area again; ignored during a switch.
    virtual void reload();
    /// The name of area `index`, or null.
    virtual const char* getAreaName(u32 index) const;
    /// A new area of `index`, or null.
    virtual cAreaBase* createArea(u32 index);

    /// Requests area `index` as the next one; ignored during a switch.
    void jump(u32 index);
    cAreaBase* getArea() const { return mpArea; }

    /// The switcher; set by the constructor, cleared by the destructor.
    static sAreaBase* spInstance;

    u32 mState = StateRun;
    cAreaBase* mpArea = nullptr;
    u32 mAreaIdx = kNoArea;
    u32 mNextAreaIdx = kNoArea;

protected:
    /// Event entries: "Reload" and the jumps by their argument.
    static void reloadEvent(ZeObject* owner, u32 argument);
    static void jumpEvent(ZeObject* owner, u32 index);

private:
    void deleteArea();
};
