/*
 * Pairs a file extension with a function that makes an empty resource of the matching class, in
 * one constant table. A user takes a row by index, calls its maker and from then on owns the
 * object, which it handles as a plain `cResource`. The extension tells it which form the bytes are
 * in.
 */
#pragma once
// The layout tables the layout target reads, by the number its first byte gives: each binary class, then
// its XML twin, then the tables with only an XML form.
#include "rAreaHitLayout.h"
#include "rAreaSetLayout.h"
#include "rCharaParamLayout.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "rHitParamLayout.h"
#include "rSceneBoxLayout.h"
#include "rShellHitParamLayout.h"
#include "rSoundSeg.h"
#include "rWeaponParamLayout.h"

#include <iterator>

struct FuzzLayoutForm {
    const char* mpExtension;
    cResource* (*mpMake)();
};

// Gives each class a plain function of one signature, so that its address fits a constant table.
// `T` must derive from `cResource`.
template <class T>
cResource* fuzzLayoutMake() {
    return new T;
}

// The position of a row is its number, so new rows belong at the end: one put before "sbl", now
// row 12, would make stored inputs for it load another class.
inline constexpr FuzzLayoutForm kFuzzLayoutForms[] = {
    {"ahl", fuzzLayoutMake<rAreaHitLayout>},
    {"ahl.xml", fuzzLayoutMake<rAreaHitLayoutXml>},
    {"asl", fuzzLayoutMake<rAreaSetLayout>},
    {"asl.xml", fuzzLayoutMake<rAreaSetLayoutXml>},
    {"rCharaParam", fuzzLayoutMake<rCharaParamLayout>},
    {"rCharaParam.xml", fuzzLayoutMake<rCharaParamLayoutXml>},
    {"rHitParam", fuzzLayoutMake<rHitParamLayout>},
    {"rHitParam.xml", fuzzLayoutMake<rHitParamLayoutXml>},
    {"rShHitParam", fuzzLayoutMake<rShellHitParamLayout>},
    {"rShHitParam.xml", fuzzLayoutMake<rShellHitParamLayoutXml>},
    {"rWepParam", fuzzLayoutMake<rWeaponParamLayout>},
    {"rWepParam.xml", fuzzLayoutMake<rWeaponParamLayoutXml>},
    {"sbl", fuzzLayoutMake<rSceneBoxLayout>},
    {"sbl.xml", fuzzLayoutMake<rSceneBoxLayoutXml>},
    {"hcl", fuzzLayoutMake<rHavokConstraintLayout>},
    {"hcl.xml", fuzzLayoutMake<rHavokConstraintLayoutXml>},
    {"hlc", fuzzLayoutMake<rHavokLinkCollisionLayout>},
    {"hlc.xml", fuzzLayoutMake<rHavokLinkCollisionLayoutXml>},
    {"hvl.xml", fuzzLayoutMake<rHavokVertexLayout>},
    {"hvd.xml", fuzzLayoutMake<rHavokVehicleData>},
    {"seg", fuzzLayoutMake<rSoundSeg>},
    {"seg.xml", fuzzLayoutMake<rSoundSegXml>},
};
// Follows the table, now 22 rows; a number taken modulo this stays inside it.
inline constexpr u32 kFuzzLayoutFormNum = u32(std::size(kFuzzLayoutForms));
