#pragma once
// Layout tables for tests and fuzz seeds: every written field of a record set to a value of its own,
// field-by-field comparison, and the tables of every form.
#include "ZeObject.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "ZeText.h"
#include "ZeVector.h"

#include <cstring>
#include <string>

/// Sets every written field of `object` to a value that differs from its default and from the values
/// other seeds give: negative numbers in the signed types, keys above 2^32, texts named after the seed.
inline void fillEveryField(ZeObject& object, u32 seed) {
    ZePropertyList list;
    object.registerProperties(list);
    u32 i = 0;
    for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer(), ++i) {
        if (!ZeSerializer::isWritten(*entry, ZeSerializer::KindDefault) || entry->isArray())
            continue;
        entry->setIndex(0);
        const u32 n = seed * 64 + i;
        switch (entry->getType()) {
        case ZeProperty::TypeBool:
            entry->setInteger(entry->getInteger() == 0);
            break;
        case ZeProperty::TypeU8:
            entry->setU8(u8(100 + n % 100));
            break;
        case ZeProperty::TypeS8:
            entry->setU8(u8(s8(-2 - s32(n % 100))));
            break;
        case ZeProperty::TypeU16:
            entry->setU16(u16(40000 + n));
            break;
        case ZeProperty::TypeS16:
            entry->setU16(u16(s16(-1000 - s32(n))));
            break;
        case ZeProperty::TypeU32:
        case ZeProperty::TypeColor:
            entry->setU32(0x10000u * (seed + 1) + n + 7);
            break;
        case ZeProperty::TypeS32:
            entry->setU32(u32(-100000 - s32(n)));
            break;
        case ZeProperty::TypeU64:
            entry->setU64((u64(n) + 2) << 32 | (n + 3));
            break;
        case ZeProperty::TypeF32:
            entry->setF32(1.5f + f32(n) * 0.25f);
            break;
        case ZeProperty::TypeString:
            entry->setText(ZeText(("name " + std::to_string(n)).c_str()));
            break;
        case ZeProperty::TypeVector3:
        case ZeProperty::TypeVector4:
            entry->setVector4(ZeVector4(f32(n) + 0.5f, -f32(n) - 0.25f, f32(seed) + 2.0f, 3.0f + f32(n)));
            break;
        case ZeProperty::TypePoint:
        case ZeProperty::TypeSize: {
            const s32 pair[2] = {s32(n) + 11, -s32(n) - 13};
            entry->setValue(pair);
            break;
        }
        default:
            break;
        }
    }
}

/// The first written field in which the two objects differ, as "name: a != b"; "" when they agree.
inline std::string fieldDifference(ZeObject& a, ZeObject& b) {
    ZePropertyList listA, listB;
    a.registerProperties(listA);
    b.registerProperties(listB);
    const ZeProperty* x = listA.first();
    const ZeProperty* y = listB.first();
    for (; x && y; x = x->getNewer(), y = y->getNewer()) {
        if (std::strcmp(x->getName(), y->getName()) != 0 || x->getType() != y->getType())
            return std::string("different lists at ") + x->getName();
        if (!ZeSerializer::isWritten(*x, ZeSerializer::KindDefault) || x->isArray())
            continue;
        if (x->getType() == ZeProperty::TypeString) {
            if (std::strcmp(x->getText(), y->getText()) != 0)
                return std::string(x->getName()) + ": " + x->getText() + " != " + y->getText();
            continue;
        }
        alignas(16) u8 valueA[ZeProperty::kValueMax] = {};
        alignas(16) u8 valueB[ZeProperty::kValueMax] = {};
        if (x->getValue(valueA) && y->getValue(valueB) && std::memcmp(valueA, valueB, sizeof(valueA)) != 0)
            return std::string(x->getName()) + " differs";
    }
    return x || y ? "different lengths" : "";
}

/// `count` records, each with every field set (seed = index + `firstSeed`).
template <class Layout>
bool fillTable(Layout& table, u32 count, u32 firstSeed = 1) {
    if (!table.resizeInfo(count))
        return false;
    for (u32 i = 0; i < count; ++i)
        fillEveryField(*table.getInfo(i), firstSeed + i);
    return true;
}
