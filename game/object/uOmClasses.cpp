// The stage objects' one registration list: every object class record in the family's order, each
// followed by its class's resource set, so that the children of each parent are listed in this order (their
// brains' list is the ai folder's cThinkOmClasses.cpp).
#include "UnitClassRecord.h"
#include "cResMan.h"
#include "uOm.h"
#include "uOm0002.h"
#include "uOm4006.h"
#include "uOm4012.h"
#include "uOm4013.h"
#include "uOm4019.h"
#include "uOm7000.h"
#include "uOm7002.h"
#include "uOm7003.h"
#include "uOm7100.h"
#include "uOm8100.h"
#include "uOm8201.h"
#include "uOm82xxProps.h"
#include "uOm82xxSimple.h"
#include "uOm8300.h"
#include "uOm8301.h"
#include "uOm8303.h"
#include "uOm8304.h"
#include "uOm8305.h"
#include "uOm8306.h"
#include "uOm830d.h"
#include "uOm831d.h"
#include "uOm8602.h"
#include "uOm8604.h"
#include "uOm8607.h"
#include "uOm8619.h"
#include "uOm8636.h"
#include "uOm863f.h"
#include "uOm8663.h"
#include "uOmBases.h"
#include "uOmBossDieIce.h"
#include "uOmC003.h"
#include "uOmCater.h"
#include "uOmDoors.h"
#include "uOmEvRing.h"
#include "uOmEvWall.h"
#include "uOmKamaBreakParts.h"
#include "uOmKamaIceBreak.h"
#include "uOmLaunchers.h"
#include "uOmMovePillar.h"
#include "uOmRgParts.h"
#include "uOmShieldPlate.h"

// A class with a fixed id, then its resource set.
#define OM_CLASS_ID(Class, Parent, Id)                                                                       \
    UNIT_RECORD(Class, Parent, Id, 0, 16)                                                                    \
    cResMan Class::sResMan;
// "uOmNNNN" with id 0x06NNNN00, then its resource set.
#define OM_CLASS(Digits, Parent) OM_CLASS_ID(uOm##Digits, Parent, 0x06##Digits##00)
// "uOmNNNN" with id 0x06NNNN00 and no resource set.
#define OM_CLASS_BARE(Digits, Parent) UNIT_RECORD(uOm##Digits, Parent, 0x06##Digits##00, 0, 16)
// A mech part "uOmRgPartsNN" with id 0x0600NN00, then its resource set.
#define OM_RG_PARTS(Suffix) OM_CLASS_ID(uOmRgParts##Suffix, uOmRgParts, 0x0600##Suffix##00)

UNIT_BASE(uOm, uCharacter)

UNIT_BASE(uOm40XX, uOm)
UNIT_BASE(uOm83XX, uOm)
UNIT_BASE(uOm86XX, uOm)
UNIT_BASE(uOm70XX, uOm)
UNIT_BASE(uOm71XX, uOm)
UNIT_BASE(uOm81XX, uOm)
UNIT_BASE(uOm82XX, uOm)
UNIT_BASE(uOmEtc, uOm)

OM_CLASS(0002, uOmEtc)
OM_CLASS(C003, uOmEtc)
OM_CLASS_ID(uOmCater, uOmEtc, 0x06001400)
OM_CLASS_ID(uOmEvRing, uOmEtc, 0x06831300)
OM_CLASS_ID(uOmEvWall, uOmEtc, 0x06830F00)
OM_CLASS_ID(uOmMovePillar, uOmEtc, 0x06831100)
OM_CLASS_ID(uOmShieldPlate, uOmEtc, 0x06000400)
// Concrete, with its id from its name; its members keep the resource sets.
UNIT_RECORD(uOmRgParts, uOmEtc, 0, 0, 16)

OM_CLASS(4006, uOm40XX)
UNIT_BASE(uOmKamaBreakParts, uOm40XX)
OM_CLASS(4012, uOm40XX)
OM_CLASS(4013, uOm40XX)
UNIT_BASE(uOmKamaIceBreak, uOm40XX)
OM_CLASS(4019, uOm40XX)
OM_CLASS(401A, uOm40XX)
UNIT_BASE(uOmBossDieIce, uOm40XX)

OM_CLASS(401C, uOm4006)
OM_CLASS(4007, uOmKamaBreakParts)
OM_CLASS(4008, uOmKamaBreakParts)
OM_CLASS(401E, uOmKamaBreakParts)
OM_CLASS(401F, uOmKamaBreakParts)
OM_CLASS(4016, uOmKamaIceBreak)
OM_CLASS(4021, uOmKamaIceBreak)
OM_CLASS(4009, uOmBossDieIce)
OM_CLASS(4020, uOmBossDieIce)
OM_CLASS(4022, uOmBossDieIce)
OM_CLASS(4023, uOmBossDieIce)
OM_CLASS(4024, uOmBossDieIce)
OM_CLASS(4025, uOmBossDieIce)

OM_CLASS(7000, uOm70XX)
OM_CLASS(7002, uOm70XX)
OM_CLASS(7103, uOm70XX)
OM_CLASS(7106, uOm7103)

OM_CLASS(7107, uOm70XX)

OM_CLASS(7100, uOm71XX)
OM_CLASS(7101, uOm7100)
OM_CLASS(7105, uOm7101)

OM_CLASS(8100, uOm81XX)
OM_CLASS(8101, uOm81XX)

OM_CLASS(8200, uOm82XX)
OM_CLASS(8215, uOm82XX)
OM_CLASS(8216, uOm82XX)
OM_CLASS(8221, uOm82XX)
OM_CLASS(8201, uOm82XX)
OM_CLASS(8207, uOm82XX)
OM_CLASS(820e, uOm82XX)
OM_CLASS(820a, uOm82XX)
OM_CLASS(820b, uOm82XX)
OM_CLASS(820c, uOm82XX)
OM_CLASS(8214, uOm82XX)
OM_CLASS_BARE(8220, uOm82XX)
OM_CLASS(8210, uOm82XX)
OM_CLASS(8211, uOm8200)

OM_CLASS(8317, uOm83XX)
OM_CLASS(8318, uOm83XX)
OM_CLASS(8316, uOm83XX)
OM_CLASS(8300, uOm83XX)
OM_CLASS(831a, uOm83XX)
OM_CLASS(831b, uOm83XX)
OM_CLASS(8301, uOm83XX)
OM_CLASS(830d, uOm83XX)
OM_CLASS(830e, uOm83XX)
OM_CLASS(8312, uOm83XX)
OM_CLASS(8303, uOm83XX)
UNIT_BASE(uOm8304Base, uOm83XX)
OM_CLASS(8305, uOm83XX)
OM_CLASS(8306, uOm83XX)
OM_CLASS(831d, uOm83XX)
OM_CLASS_BARE(8307, uOm83XX)
OM_CLASS_BARE(830a, uOm83XX)
OM_CLASS_BARE(831f, uOm83XX)

OM_CLASS(8304, uOm8304Base)
OM_CLASS(8308, uOm8304Base)
OM_CLASS(8309, uOm8304Base)
OM_CLASS(830B, uOm8304Base)
OM_CLASS(830c, uOm8306)
OM_CLASS(8319, uOm8306)

OM_CLASS(8212, uOm86XX)
OM_CLASS(863f, uOm86XX)
OM_CLASS(8606, uOm86XX)

// The toppling wooden structures.
OM_CLASS(8619, uOm86XX)
OM_CLASS(866b, uOm86XX)
// The letter plate, with the id of the 70xx family.
OM_CLASS_ID(uOm7003, uOm86XX, 0x06700300)
// The crumbling concrete props.
OM_CLASS(8663, uOm86XX)
OM_CLASS(8664, uOm86XX)
// The damage-staged soft-metal tanks.
OM_CLASS(8607, uOm86XX)
OM_CLASS(8636, uOm86XX)
OM_CLASS(8645, uOm86XX)
// The soft-metal props with damage stages.
OM_CLASS(8602, uOm86XX)
OM_CLASS(8613, uOm86XX)
OM_CLASS(8614, uOm86XX)
OM_CLASS(8615, uOm86XX)
OM_CLASS(8644, uOm86XX)
// The collapsing concrete structure.
OM_CLASS(8604, uOm86XX)

OM_CLASS(865c, uOm8607)
OM_CLASS(862c, uOm8604)
OM_CLASS_ID(uOmCater13, uOmCater, 0x06002400)
OM_RG_PARTS(30)
OM_RG_PARTS(31)
OM_RG_PARTS(32)
OM_RG_PARTS(33)
OM_RG_PARTS(34)
OM_RG_PARTS(35)
OM_RG_PARTS(36)
OM_RG_PARTS(37)
OM_RG_PARTS(38)
OM_RG_PARTS(39)
OM_RG_PARTS(3a)
OM_RG_PARTS(3b)
OM_RG_PARTS(3c)
OM_RG_PARTS(3d)
OM_RG_PARTS(3e)

#undef OM_CLASS_ID
#undef OM_CLASS
#undef OM_CLASS_BARE
#undef OM_RG_PARTS
