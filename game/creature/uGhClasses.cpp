// The large creatures' one registration list: every class record in the family's order, then the
// classes' resource sets in their own order and the model-10 creature's shared floor, so that the
// children of each parent are listed in this order. Parents may be registered after their children.
#include "cResMan.h"
#include "uGh0A.h"
#include "uGh0B.h"
#include "uGh0BVariants.h"
#include "uGh0D.h"
#include "uGh0f.h"
#include "uGh10.h"
#include "uGh11.h"
#include "uGh12.h"
#include "uGh13.h"
#include "uGh14.h"
#include "uGh15.h"
#include "uGh18.h"
#include "uGh1A.h"
#include "uGh20.h"
#include "uGh21.h"
#include "uGh30.h"
#include "uGh31.h"
#include "uGh40.h"

// A concrete record under `Parent` from the "Unit" heap with its fixed id, registered where it stands.
#define GH_RECORD(Class, Parent, Id)                                                                         \
    constinit ZeClassRecord<Class> Class::sClassRecord{#Class, &Parent, ZeHeapSlot::Unit, Id, 0};            \
    static const ZeClassRegistration ZE_CONCAT(sGhRegistration, __COUNTER__){Class::sClassRecord};
// "uGhNN" under a creature class, with id 0x03NN0000.
#define GH_CLASS(Digits, Parent) GH_RECORD(uGh##Digits, Parent::sClassRecord, 0x03##Digits##0000)

GH_CLASS(0A, uGharl)
GH_CLASS(0B, uGharl)
GH_CLASS(8B, uGh0B)
GH_CLASS(17, uGh0B)
GH_CLASS(97, uGh17)
GH_CLASS(1C, uGh0B)
GH_CLASS(0D, uGharl)
GH_CLASS(0E, uGharl)
GH_CLASS(0f, uGharl)
GH_CLASS(8f, uGh0f)
GH_CLASS(1d, uGh0f)
GH_CLASS(9d, uGh0f)
GH_CLASS(10, uGharl)
GH_RECORD(uGh10::DmgPartsBreakControl, ZeClassInfo::top(), 0)
GH_RECORD(uGh10::FootEffectControl, ZeClassInfo::top(), 0)
GH_CLASS(11, uGharl)
GH_CLASS(A4, uGh11)
GH_CLASS(12, uGharl)
GH_CLASS(13, uGharl)
GH_CLASS(14, uGh05)
GH_CLASS(24, uGh14)
GH_CLASS(15, uGh09)
GH_CLASS(40, uGh15)
GH_CLASS(95, uGh15)
GH_CLASS(A3, uGh15)
GH_CLASS(18, uGharl)
GH_CLASS(1A, uGharl)
GH_CLASS(1B, uGharl)
GH_CLASS(20, uGharl)
GH_CLASS(21, uGharl)
GH_CLASS(30, uGharl)
GH_CLASS(31, uGharl)
#undef GH_CLASS
#undef GH_RECORD

cResMan uGh0A::sResMan;
cResMan uGh0B::sResMan;
cResMan uGh17::sResMan;
cResMan uGh1C::sResMan;
cResMan uGh8B::sResMan;
cResMan uGh97::sResMan;
cResMan uGh0D::sResMan;
cResMan uGh0E::sResMan;
cResMan uGh0f::sResMan;
cResMan uGh8f::sResMan8f;
cResMan uGh1d::sResMan1d;
cResMan uGh9d::sResMan9d;
cResMan uGh10::sResMan;
cResMan uGh11::sResMan;
cResMan uGhA4::sResManA4;
cResMan uGh12::sResMan;
cResMan uGh13::sResMan;
cResMan uGh14::sResMan14;
cResMan uGh24::sResMan24;
cResMan uGh15::sResMan15;
cResMan uGh40::sResMan40;
cResMan uGh95::sResMan95;
cResMan uGhA3::sResManA3;
cResMan uGh18::sResMan;
cResMan uGh1A::sResMan;
cResMan uGh1B::sResMan;
cResMan uGh20::sResMan;
cResMan uGh21::sResMan;
cResMan uGh30::sResMan;

ZeVector4 uGh10::FootEffectControl::mCheckPlane{0.0f, 0.0f, 0.0f, 0.0f};
