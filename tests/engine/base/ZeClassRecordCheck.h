#pragma once
// Checks a class record as the registry holds it: found by its name and by its id, under its parent.
#include "ZeClassInfo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

/// A row of a table of class records: the name, the parent's name, the id (0: the hash of the name) and
/// whether the class is abstract.
struct ClassRow {
    const char* mpName;
    const char* mpParent;
    u32 mId;
    bool mIsAbstract;
};

/// The record `record` of the class named `name`, found by that name and by its id (`id`, or the name's
/// hash when 0), under the parent named `parent`; a fatal failure when it or its parent is missing.
inline void expectClassRecord(const char* name, const char* parent, u32 id, const ZeClassInfo*& record) {
    record = ZeClassInfo::findByName(name);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->getParent(), nullptr);
    EXPECT_STREQ(record->getParent()->getName(), parent);
    const u32 key = id ? id : ZeClassInfo::hashName(name);
    EXPECT_EQ(record->getId(), key);
    EXPECT_EQ(ZeClassInfo::findById(key), record);
}

/// The names of a table's records.
template <class Row, std::size_t N>
std::set<std::string> listedNames(const Row (&rows)[N]) {
    std::set<std::string> listed;
    for (const Row& row : rows)
        listed.insert(row.mpName);
    return listed;
}

/// The names of the `listed` records among the registry's children of `record`, in the registry's order.
inline std::vector<std::string> listedChildren(const ZeClassInfo* record,
                                               const std::set<std::string>& listed) {
    std::vector<std::string> names;
    for (const ZeClassInfo* child = record ? record->getFirstChild() : nullptr; child;
         child = child->getNextSibling()) {
        if (listed.count(child->getName()))
            names.emplace_back(child->getName());
    }
    return names;
}

/// The names of a table's records whose parent is `parent`, in the table's order; a row of no parent is
/// nobody's child.
template <class Row, std::size_t N>
std::vector<std::string> expectedChildren(const Row (&rows)[N], const std::string& parent) {
    std::vector<std::string> names;
    for (const Row& row : rows) {
        if (row.mpParent && parent == row.mpParent)
            names.emplace_back(row.mpName);
    }
    return names;
}
