#pragma once
// Compares a published property list with a table of names, type codes and flag words in order: object
// files and the tool menu depend on the lists exactly as registered.
#include "ZeObject.h"
#include "ZeProperty.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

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

/// The names `object` registers from the first entry named `first` on, each followed by a comma (a page's
/// end, with no name, adds the comma alone).
inline std::string propertyNamesFrom(ZeObject& object, const char* first) {
    ZePropertyList list;
    object.registerProperties(list);
    std::string names;
    bool isOwn = false;
    for (u32 i = 0; i < list.count(); ++i) {
        const std::string name = list.at(i)->getName();
        isOwn = isOwn || name == first;
        if (isOwn)
            names += name + ",";
    }
    return names;
}

/// The entries' names `object` registers from the first entry named `first` on, without the pages' ends.
inline std::vector<std::string> namedPropertiesFrom(ZeObject& object, const char* first) {
    ZePropertyList list;
    object.registerProperties(list);
    std::vector<std::string> names;
    bool isOwn = false;
    for (u32 i = 0; i < list.count(); ++i) {
        const std::string name = list.at(i)->getName();
        isOwn = isOwn || name == first;
        if (isOwn && !name.empty())
            names.push_back(name);
    }
    return names;
}
