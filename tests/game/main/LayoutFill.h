#pragma once
// Fills a layout table with records a test built.
#include "ZeTypes.h"

#include <gtest/gtest.h>

#include <vector>

template <class Layout>
void fillLayout(Layout& layout, const std::vector<typename Layout::LayoutInfo>& records) {
    ASSERT_TRUE(layout.resizeInfo(u32(records.size())));
    for (u32 i = 0; i < u32(records.size()); ++i)
        layout.setInfo(&records[i], i);
}
