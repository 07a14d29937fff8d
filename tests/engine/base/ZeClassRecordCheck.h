#pragma once
// Checks a class record as the registry holds it: found by its name and by its id, under its parent.
#include "ZeClassInfo.h"

#include <gtest/gtest.h>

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
