#pragma once
// Base of every device object the engine keeps across frames: reference counted, held in the renderer's
// element table, and kept alive by two per-frame use marks until the frames that used it are rendered.
#include "cTrans.h"

class cTrans::Element : public ZeObject {
    ZE_CLASS(cTrans::Element, ZeObject)
public:
    /// Creation flags of the concrete wrappers, kept in the flags word.
    enum Flag : u32 {
        FlagWriteOnly = 0x01,     // buffers: never read back
        FlagDynamic = 0x02,       // CPU write
        FlagRenderTarget = 0x04,  // textures: bound as render target and shader resource
        FlagStaging = 0x08,       // CPU read and write, no binding
        FlagManaged = 0x40,       // a staging copy is kept beside the device object
        FlagDoubleBuffer = 0x80,  // render targets: two copies while "SLI" is on
        FlagScreenSize = 0x4000,  // textures: the size follows the back buffer
        FlagLocked = 0x8000,      // buffers: mapped now
        FlagStreamOut = 0x10000,  // vertex buffers: also a stream-output target
    };
    /// Flags of the elements that survive a Direct3D 9 device reset: managed, 0x10 and system memory.
    static constexpr u32 kKeptOnReset = FlagManaged | 0x10 | FlagStaging;

    /// Count 1, marks clear; joins the renderer's element table when a renderer exists.
    Element();
    ~Element() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// Device reset hooks: before the reset and after it.
    virtual void releaseDevice() {}
    virtual void restoreDevice() {}

    /// One more reference, under the element-table lock.
    void addRef();
    /// Marks the object as used by the commands of the current recording buffer.
    void setUseMark() { mUseMark[cTrans::getRecordIndex()] = 1; }
    void setUseMark(u32 index, u16 value) { mUseMark[index] = value; }
    u16 getUseMark(u32 index) const { return mUseMark[index]; }
    /// True while either use mark is set.
    bool isProtected() const { return mUseMark[0] != 0 || mUseMark[1] != 0; }
    s32 getRefCount() const { return mRefCount; }
    u32 getFlags() const { return mFlags; }

protected:
    friend class sRender;

    u16 mUseMark[2] = {};
    s32 mRefCount = 1;
    u32 mFlags = 0;
};
