#pragma once
// One named value, or array of values, of any property type, for object documents (Direct3D 10 program).
#include "ZeObject.h"
#include "ZeProperty.h"
#include "ZeText.h"

#if ZE_DX10
class ZePropertyObject : public ZeObject {
    ZE_CLASS(ZePropertyObject, ZeObject)
public:
    ZePropertyObject() = default;
    ~ZePropertyObject() override;

    /// "mType", "mName", "mArrayCount", "mIndex"; then, while no type is fixed, one indexed accessor per
    /// value type named after the type, else the embedded entry.
    void registerProperties(ZePropertyList& list) override;

    const ZeText& getName() const { return mName; }
    u32 getType() const { return mType; }
    u32 getArrayCount() const { return mArrayCount; }
    u32 getIndex() const { return mIndex; }
    bool isStorageMade() const { return mIsStorageMade; }

private:
    template <u16 Type>
    static const void* getTyped(ZeObject* owner, u32 index, void* scratch);
    template <u16 Type>
    static void setTyped(ZeObject* owner, const void* value, u32 index);
    static u32 getCount(ZeObject* owner);
    static void setCount(ZeObject* owner, u32 count);

    /// Element `index` (0 for a single value) of storage made for `type`'s layout; null otherwise.
    void* element(u16 type, u32 index) const;
    /// Storage for max(mArrayCount, 1) elements of `type`, elements constructed.
    bool makeStorage(u16 type);

    ZeProperty mEntry;
    ZeText mName;
    u32 mType = 0;        // type code of the held value; 0 while none is fixed
    u32 mArrayCount = 0;  // 0 for a single value
    u32 mIndex = 0;
    bool mIsStorageMade = false;
    void* mpStorage = nullptr;  // from the default slot
    u16 mStorageType = 0;       // the type whose store made the storage
    u32 mStorageCount = 0;      // elements in the storage; later count changes do not resize it
};
#endif
