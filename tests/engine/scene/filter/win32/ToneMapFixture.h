#pragma once
// The tone-map filter tests' shared piece: the filter with its property list.
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "uToneMapFilter.h"

/// The filter with its property list.
struct ToneMap : ListedFilter<uToneMapFilter> {
    ToneMap() : ListedFilter("uToneMapFilter") {}
};
