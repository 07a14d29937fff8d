#pragma once
// Compares a published property list with a table of names, type codes and flag words in order: object
// files and the tool menu depend on the lists exactly as registered.
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct ZePropertyRow {
    const char* mpName;
    u16 mType;  // kZeResourceRow: the custom type "resource"
    u16 mFlags;
};
constexpr u16 kZeResourceRow = 0xFFFF;

/// The entries from registration position `first` on equal `rows`, and the list ends with them.
template <class Rows = std::initializer_list<ZePropertyRow>>
void expectPropertyRows(const ZePropertyList& list, u32 first, const Rows& rows) {
    ASSERT_EQ(list.count(), first + rows.size()) << "entries after the base class's";
    u32 position = first;
    for (const ZePropertyRow& row : rows) {
        const ZeProperty* entry = list.at(position++);
        SCOPED_TRACE(row.mpName);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->getName(), row.mpName);
        if (row.mType == kZeResourceRow) {
            const ZePropertyCustomType* custom = entry->getCustomType();
            ASSERT_NE(custom, nullptr) << "a custom type";
            EXPECT_STREQ(custom->getName(), "resource");
        } else {
            EXPECT_EQ(entry->getType(), row.mType);
        }
        EXPECT_EQ(entry->getFlags(), row.mFlags);
    }
}

/// The number of entries a class's base registers, from a fresh object of the base class.
template <class Base>
u32 basePropertyCount() {
    Base base;
    ZePropertyList list;
    base.Base::registerProperties(list);
    return list.count();
}
