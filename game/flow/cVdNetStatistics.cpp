/*
 * Registers the block's class and zeroes its words on construction, the last excepted.
 */
#include "cVdNetStatistics.h"

#include <cstring>

ZE_CLASS_DEFINE(cVdNetStatistics, ZeObject, Area)

cVdNetStatistics::cVdNetStatistics() { std::memset(mBlock, 0, sizeof(mBlock) - sizeof(mBlock[0])); }
