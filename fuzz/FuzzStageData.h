#pragma once
// The stage data files the stage-data target reads, by the number its first byte gives.
#include "rLinkData.h"
#include "rObjSet.h"
#include "rReverb.h"
#include "rRouteNode.h"
#include "rScrEditData.h"
#include "rScrList.h"
#include "rSoundSeq.h"
#include "rSoundWed.h"
#include "rSprAnm.h"
#include "rSprLayout.h"

#include <cstring>
#include <iterator>
#include <string>

struct FuzzStageDataForm {
    const char* mpExtension;
    cResource* (*mpMake)();
    bool mIsDocumentWritten = true;
};

template <class T>
cResource* fuzzStageDataMake() {
    return new T;
}

inline constexpr FuzzStageDataForm kFuzzStageDataForms[] = {
    {"route", fuzzStageDataMake<rRouteNode>},
    {"route.xml", fuzzStageDataMake<rRouteNodeXml>},
    {"linkdata", fuzzStageDataMake<rLinkData>},
    {"linkdata.xml", fuzzStageDataMake<rLinkDataXml>},
    {"osf", fuzzStageDataMake<rObjSet>},
    // The source document always holds every one of its 2,688 slots: writing it would take the time.
    {"osf.xml", fuzzStageDataMake<rObjSetXml>, false},
    {"rsl", fuzzStageDataMake<rScrList>},
    {"rse.xml", fuzzStageDataMake<rScrEditData>},
    {"rev_win", fuzzStageDataMake<rReverb>},
    {"rev_win.xml", fuzzStageDataMake<rReverbXml>},
    {"wed", fuzzStageDataMake<rSoundWed>},
    {"rrd", fuzzStageDataMake<rSoundRrd>},
    {"seq", fuzzStageDataMake<rSoundSeq>},
    {"sprmap", fuzzStageDataMake<rSprLayout>},
    {"sprmap.xml", fuzzStageDataMake<rSprLayoutXml>},
    {"anm", fuzzStageDataMake<rSprAnm>},
};
inline constexpr u32 kFuzzStageDataFormNum = u32(std::size(kFuzzStageDataForms));

/// The first byte that picks the form with that extension; "" for none.
inline std::string fuzzStageDataForm(const char* extension) {
    for (u32 i = 0; i < kFuzzStageDataFormNum; ++i) {
        if (std::strcmp(kFuzzStageDataForms[i].mpExtension, extension) == 0)
            return std::string(1, char(i));
    }
    return {};
}
