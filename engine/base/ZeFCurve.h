#pragma once
// Keyed float curve evaluated by frame.
#include "ZeArray.h"
#include "ZeKeyTrack.h"

class ZeFCurve : public ZeObject {
    ZE_CLASS(ZeFCurve, ZeObject)
public:
    /// One key; the segment from this key to the next is evaluated by `interpolation`.
    class Key : public ZeObject {
        ZE_CLASS(Key, ZeObject)
    public:
        Key() = default;

        void registerProperties(ZePropertyList& list) override;
        /// The same fields as a raw track stores them.
        ZeKeyRecord toRecord() const {
            return {f32(frame), interpolation, value, rtany, ltany, right, left, rtanx, ltanx};
        }

        s32 frame = 0;
        u32 interpolation = kZeKeyDefault;
        f32 value = 0;
        f32 rtany = 0;
        f32 ltany = 0;
        f32 right = 0;
        f32 left = 0;
        f32 rtanx = 0;
        f32 ltanx = 0;
    };

    /// A new curve holds two keys with every field 0.
    ZeFCurve();

    /// Value at `frame`: the default value before the first key, the last key's value at or after it.
    /// An entry of `mKeys` that is not a key makes the curve give its default value where it is needed.
    f32 evaluate(f32 frame) const;
    void registerProperties(ZePropertyList& list) override;
    u32 keyNum() const { return mKeys.getLength(); }
    Key* getKey(u32 index) const { return zeCast<Key>(mKeys.get(index)); }

    f32 mDefaultValue = 0;
    ZeArray mKeys;  // of Key, in ascending frame order; owns them
};
