/*
 * Checks a keyframe curve: its starting keys, evaluation by frame, ownership of keys and access
 * through properties. Keys sit in a list in ascending frame order, and a key's interpolation mode
 * governs the span up to the next key. The default value answers for frames before the first key
 * and for lists holding entries that are not keys.
 */
#include "ZeFCurve.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CurveDeleter {
    void operator()(ZeObject* object) const { delete object; }
};
using CurvePtr = std::unique_ptr<ZeFCurve, CurveDeleter>;

ZeFCurve::Key* makeKey(s32 frame, u32 interpolation, f32 value) {
    auto* key = new ZeFCurve::Key;
    key->frame = frame;
    key->interpolation = interpolation;
    key->value = value;
    return key;
}

/// Counts deletions, to see who owns the keys.
struct CountedKey : ZeFCurve::Key {
    ~CountedKey() override { ++sDeleted; }
    static inline u32 sDeleted = 0;
};

}  // namespace

TEST(FCurve, aNewCurveHoldsTwoZeroKeys) {
    const ZeClassInfo* record = ZeClassInfo::findByName("ZeFCurve");
    // Also makes the cast below valid, since the record is known to create this class.
    ASSERT_EQ(record, &ZeFCurve::sClassRecord);
    CurvePtr curve(static_cast<ZeFCurve*>(record->create()));
    ASSERT_EQ(curve->keyNum(), 2u);
    EXPECT_EQ(curve->mDefaultValue, 0.0f);
    EXPECT_TRUE(curve->mKeys.isAutoDelete());
    for (u32 i = 0; i < 2; ++i) {
        const ZeFCurve::Key* key = curve->getKey(i);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->frame, 0);
        EXPECT_EQ(key->interpolation, 0u);
        const ZeKeyRecord raw = key->toRecord();
        for (const f32 field : {raw.value, raw.rtany, raw.ltany, raw.right, raw.left, raw.rtanx, raw.ltanx})
            EXPECT_EQ(field, 0.0f);
    }
    EXPECT_STREQ(ZeFCurve::Key::sClassRecord.getName(), "ZeFCurve::Key");
    EXPECT_EQ(ZeClassInfo::findByName("ZeFCurve::Key"), &ZeFCurve::Key::sClassRecord);
}

TEST(FCurve, evaluatesAtBetweenAndOutsideItsKeys) {
    CurvePtr curve(new ZeFCurve);
    curve->mDefaultValue = -1.0f;
    // Drops the two keys a new curve starts with. Left in, they would answer at frame 0 with 0
    // instead of the default -1.
    curve->mKeys.setLength(0);
    curve->mKeys.add(makeKey(10, kZeKeyStep, 4.0f));
    curve->mKeys.add(makeKey(20, kZeKeyLinear, 6.0f));
    curve->mKeys.add(makeKey(30, kZeKeyBezier, 2.0f));
    curve->mKeys.add(makeKey(40, kZeKeyStep, 8.0f));
    // The step key holds 4 until frame 20. Frame 25 is halfway on the linear span, (6 + 2) / 2 =
    // 4, and frame 35 is halfway on the Bezier span, whose tangents are zero, giving (2 + 8) / 2 =
    // 5. From the last key on, its value holds.
    const struct {
        f32 mFrame;
        f32 mValue;
    } cases[] = {
        {0, -1}, {9.9f, -1}, {10, 4}, {19.9f, 4}, {20, 6}, {25, 4}, {30, 2}, {35, 5}, {40, 8}, {1000, 8},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(curve->evaluate(c.mFrame), c.mValue, 1e-4f) << c.mFrame;
}

TEST(FCurve, entriesThatAreNotKeysGiveTheDefaultValue) {
    CurvePtr curve(new ZeFCurve);
    curve->mDefaultValue = 7.0f;
    curve->mKeys.setLength(0);
    curve->mKeys.add(makeKey(0, kZeKeyLinear, 1.0f));
    std::unique_ptr<ZeObject> stray(new ZeObject);
    curve->mKeys.add(stray.get());
    curve->mKeys.add(makeKey(20, kZeKeyLinear, 3.0f));
    EXPECT_EQ(curve->evaluate(5.0f), 7.0f);
    // Frame 25 lies beyond the last real key, yet the result is the default and not 3, because of
    // the stray entry before it.
    EXPECT_EQ(curve->evaluate(25.0f), 7.0f);
    // The stray object belongs to its unique_ptr. Automatic deletion is off while its entry is
    // replaced, so that the list cannot delete it too, and is turned on again so that the curve
    // still frees the real keys.
    curve->mKeys.setAutoDelete(false);
    curve->mKeys.set(1, nullptr);
    curve->mKeys.setAutoDelete(true);
    stray.reset();
    EXPECT_EQ(curve->evaluate(5.0f), 7.0f);
    EXPECT_EQ(curve->evaluate(-5.0f), 7.0f);
}

TEST(FCurve, destroyingTheCurveDeletesItsKeys) {
    CountedKey::sDeleted = 0;
    {
        CurvePtr curve(new ZeFCurve);
        curve->mKeys.add(new CountedKey);
        curve->mKeys.add(new CountedKey);
    }
    // The two keys made by the constructor are of the plain class and are not counted.
    EXPECT_EQ(CountedKey::sDeleted, 2u);
}

TEST(FCurve, publishedProperties) {
    CurvePtr curve(new ZeFCurve);
    ZePropertyList list;
    curve->registerProperties(list);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_STREQ(list.at(0)->getName(), "mKeys");
    EXPECT_EQ(list.at(0)->getType(), ZeProperty::TypeClass);
    EXPECT_EQ(list.at(0)->getObject(), &curve->mKeys);
    EXPECT_STREQ(list.at(1)->getName(), "mDefaultValue");
    EXPECT_EQ(list.at(1)->getType(), ZeProperty::TypeF32);
    list.at(1)->setF32(2.5f);
    EXPECT_EQ(curve->mDefaultValue, 2.5f);

    ZeFCurve::Key* key = curve->getKey(1);
    ZePropertyList keyList;
    key->registerProperties(keyList);
    const char* names[] = {"frame", "interpolation", "value", "rtany", "ltany",
                           "right", "left",          "rtanx", "ltanx"};
    ASSERT_EQ(keyList.count(), 9u);
    for (u32 i = 0; i < 9; ++i) {
        EXPECT_STREQ(keyList.at(i)->getName(), names[i]);
        const u16 type = i == 0 ? ZeProperty::TypeS32 : i == 1 ? ZeProperty::TypeU32 : ZeProperty::TypeF32;
        EXPECT_EQ(keyList.at(i)->getType(), type) << names[i];
        // Writes a different number to each field, so crossed properties would show. Float fields
        // take the integer converted: value, at index 2, becomes 3.0.
        keyList.at(i)->setInteger(s32(i) + 1);
    }
    const ZeKeyRecord raw = key->toRecord();
    EXPECT_EQ(key->frame, 1);
    EXPECT_EQ(key->interpolation, 2u);
    EXPECT_EQ(raw.value, 3.0f);
    EXPECT_EQ(raw.ltanx, 9.0f);
}
