/*
 * Publishes each region's shape, position, radius and flag words by name. The 32 part-display
 * words are entered in a loop that takes their names from a table, so the table and the array must
 * stay in step.
 */
#include "rScrEditData.h"

ZE_CLASS_DEFINE(rScrEditData, cResource, Resource)
// Records live only in their table's array: the registry makes none.
ZE_CLASS_DEFINE_EX(rScrEditData::LayoutInfo, ZeObject, Resource, 0, ZeClassInfo::FlagAbstract)

namespace {

// Position is what ties a name to its word: "PARTS DISP 07" has to be element 7, as it names
// mPartsDisp[7].
constexpr const char* kPartsDispName[rScrEditData::kPartsDispNum] = {
    "PARTS DISP 00", "PARTS DISP 01", "PARTS DISP 02", "PARTS DISP 03", "PARTS DISP 04", "PARTS DISP 05",
    "PARTS DISP 06", "PARTS DISP 07", "PARTS DISP 08", "PARTS DISP 09", "PARTS DISP 10", "PARTS DISP 11",
    "PARTS DISP 12", "PARTS DISP 13", "PARTS DISP 14", "PARTS DISP 15", "PARTS DISP 16", "PARTS DISP 17",
    "PARTS DISP 18", "PARTS DISP 19", "PARTS DISP 20", "PARTS DISP 21", "PARTS DISP 22", "PARTS DISP 23",
    "PARTS DISP 24", "PARTS DISP 25", "PARTS DISP 26", "PARTS DISP 27", "PARTS DISP 28", "PARTS DISP 29",
    "PARTS DISP 30", "PARTS DISP 31"};

}  // namespace

void rScrEditData::LayoutInfo::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("SHAPE", P::TypeU32, 0, this, &mShape));
    list.add(P("p->mSetPos", P::TypeVector3, 0, this, &mSetPos));
    list.add(P("p->mRadius", P::TypeF32, 0, this, &mRadius));
    list.add(P("COLLISION FLAG", P::TypeU32, 0, this, &mCollisionFlag));
    list.add(P("TRANS FLAG", P::TypeU32, 0, this, &mTransFlag));
    // A larger kPartsDispNum needs more names too, since array elements without an initialiser are
    // null.
    for (u32 i = 0; i < kPartsDispNum; ++i)
        list.add(P(kPartsDispName[i], P::TypeU32, 0, this, &mPartsDisp[i]));
}
