#include "ZeFCurve.h"

#include "ZeMath.h"
#include "ZeProperty.h"

ZE_CLASS_DEFINE(ZeFCurve, ZeObject, Default)
ZE_CLASS_DEFINE(ZeFCurve::Key, ZeObject, Default)

void ZeFCurve::Key::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("frame", ZeProperty::TypeS32, 0, this, &frame));
    list.add(ZeProperty("interpolation", ZeProperty::TypeU32, 0, this, &interpolation));
    const struct {
        const char* mpName;
        f32* mpField;
    } floats[] = {{"value", &value}, {"rtany", &rtany}, {"ltany", &ltany}, {"right", &right},
                  {"left", &left},   {"rtanx", &rtanx}, {"ltanx", &ltanx}};
    for (const auto& f : floats)
        list.add(ZeProperty(f.mpName, ZeProperty::TypeF32, 0, this, f.mpField));
}

ZeFCurve::ZeFCurve() {
    mKeys.setAutoDelete(true);
    mKeys.add(new Key);
    mKeys.add(new Key);
}

f32 ZeFCurve::evaluate(f32 frame) const {
    const u32 count = mKeys.getLength();
    const u32 i = findKeySegment(
        count,
        [this](u32 k) {
            const Key* key = getKey(k);
            return key ? f32(key->frame) : kZeFloatMax;
        },
        frame);
    if (i == 0)
        return mDefaultValue;
    const Key* k0 = getKey(i - 1);
    if (!k0)
        return mDefaultValue;
    if (i == count)
        return k0->value;
    const Key* k1 = getKey(i);
    return k1 ? evalKeySegment(k0->toRecord(), k1->toRecord(), frame, mDefaultValue) : mDefaultValue;
}

void ZeFCurve::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    list.add(ZeProperty("mKeys", ZeProperty::TypeClass, 0, this, &mKeys));
    list.add(ZeProperty("mDefaultValue", ZeProperty::TypeF32, 0, this, &mDefaultValue));
}
