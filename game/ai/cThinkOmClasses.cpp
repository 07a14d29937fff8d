// The stage objects' brains' registration list: the records of the brains the ai headers declare, in the
// family's order, then the breakable props' members' brains, each a class of its own that adds only its
// record.
#include "UnitClassRecord.h"
#include "cThinkOm.h"
#include "cThinkOm40xx.h"
#include "cThinkOm7002.h"
#include "cThinkOm7100.h"
#include "cThinkOm8619.h"
#include "cThinkOm8647.h"
#include "cThinkOm8663.h"

// "cThinkOmNNNN" with id 0x1B06NNNN, 32-byte aligned.
#define OM_BRAIN(Digits, Parent) UNIT_RECORD(cThinkOm##Digits, Parent, 0x1B06##Digits, 0, 32)
// A member's brain: a class of its own under `Parent` with its record as `OM_BRAIN` makes it.
#define OM_MEMBER_BRAIN(Digits, Parent)                                                                      \
    class cThinkOm##Digits : public Parent {                                                                 \
        ZE_CLASS(cThinkOm##Digits, Parent)                                                                   \
    };                                                                                                       \
    OM_BRAIN(Digits, Parent)

// The digits are pasted into both the class name and the id, so 4006 names cThinkOm4006 with id
// 0x1B064006, and they must be hex digits spelled as in the class name. An OM_BRAIN row needs a
// class that is already declared, while OM_MEMBER_BRAIN declares its own and would clash with a
// class from a header. UNIT_BASE rows take no id. Parents that have a row here stand before their
// children, such as 7100, 7101, 7105. The parent given can differ from the C++ base: 866b and 8664
// are recorded under cThinkOm, although they derive from cThinkOm8619 and cThinkOm8663.
OM_BRAIN(4006, cThinkOm)
OM_BRAIN(4007, cThinkOm)
OM_BRAIN(4012, cThinkOm)
UNIT_BASE(cThinkOmKamaIceBreak, cThinkOm)
OM_BRAIN(4019, cThinkOm)
OM_BRAIN(401A, cThinkOm)
UNIT_BASE(cThinkOmBossDieIce, cThinkOm)
OM_BRAIN(7002, cThinkOm)
OM_BRAIN(7103, cThinkOm)
OM_BRAIN(7106, cThinkOm)

OM_BRAIN(7107, cThinkOm)

OM_BRAIN(8301, cThinkOm)
OM_BRAIN(8304, cThinkOm)
OM_BRAIN(8305, cThinkOm)
OM_BRAIN(830a, cThinkOm)

// The toppling wooden structures' brains.
OM_BRAIN(8619, cThinkOm)
OM_BRAIN(866b, cThinkOm)
// The crumbling concrete props' brains.
OM_BRAIN(8663, cThinkOm)
OM_BRAIN(8664, cThinkOm)

OM_BRAIN(401C, cThinkOm4006)
OM_BRAIN(4016, cThinkOmKamaIceBreak)
OM_BRAIN(4021, cThinkOmKamaIceBreak)
OM_BRAIN(4009, cThinkOmBossDieIce)
OM_BRAIN(4020, cThinkOmBossDieIce)
OM_BRAIN(4022, cThinkOmBossDieIce)
OM_BRAIN(4023, cThinkOmBossDieIce)
OM_BRAIN(4024, cThinkOmBossDieIce)
OM_BRAIN(4025, cThinkOmBossDieIce)
OM_BRAIN(8212, cThinkOm86xx)
OM_BRAIN(7100, cThinkOm86xx)
OM_BRAIN(830d, cThinkOm86xx)
OM_BRAIN(8606, cThinkOm86xx)
OM_BRAIN(7003, cThinkOm86xx)
OM_BRAIN(8607, cThinkOm86xx)
OM_BRAIN(865c, cThinkOm86xx)
OM_BRAIN(8636, cThinkOm86xx)
OM_BRAIN(8645, cThinkOm86xx)
OM_BRAIN(8602, cThinkOm86xx)
OM_BRAIN(8613, cThinkOm86xx)
OM_BRAIN(8614, cThinkOm86xx)
OM_BRAIN(8615, cThinkOm86xx)
OM_BRAIN(8644, cThinkOm86xx)
OM_BRAIN(8604, cThinkOm86xx)
OM_BRAIN(862c, cThinkOm86xx)
OM_BRAIN(7101, cThinkOm7100)
OM_BRAIN(7105, cThinkOm7101)
OM_BRAIN(830e, cThinkOm8301)
OM_BRAIN(8312, cThinkOm8301)

// The breakable props' members under the standard brain.
OM_MEMBER_BRAIN(8605, cThinkOm86xx)
OM_MEMBER_BRAIN(860b, cThinkOm86xx)
OM_MEMBER_BRAIN(860c, cThinkOm86xx)
OM_MEMBER_BRAIN(8648, cThinkOm86xx)
OM_MEMBER_BRAIN(860e, cThinkOm86xx)
OM_MEMBER_BRAIN(8639, cThinkOm86xx)
OM_MEMBER_BRAIN(864d, cThinkOm86xx)
OM_MEMBER_BRAIN(864e, cThinkOm86xx)
OM_MEMBER_BRAIN(860f, cThinkOm86xx)
OM_MEMBER_BRAIN(8610, cThinkOm86xx)
OM_MEMBER_BRAIN(8611, cThinkOm86xx)
OM_MEMBER_BRAIN(861a, cThinkOm86xx)
OM_MEMBER_BRAIN(863d, cThinkOm86xx)
OM_MEMBER_BRAIN(820f, cThinkOm86xx)
OM_MEMBER_BRAIN(8222, cThinkOm86xx)
OM_MEMBER_BRAIN(8640, cThinkOm86xx)
OM_MEMBER_BRAIN(8641, cThinkOm86xx)
OM_MEMBER_BRAIN(8668, cThinkOm86xx)
OM_MEMBER_BRAIN(8676, cThinkOm86xx)
OM_MEMBER_BRAIN(8679, cThinkOm86xx)
OM_MEMBER_BRAIN(867a, cThinkOm86xx)
OM_MEMBER_BRAIN(867b, cThinkOm86xx)
OM_MEMBER_BRAIN(862f, cThinkOm86xx)
OM_MEMBER_BRAIN(8632, cThinkOm86xx)
OM_MEMBER_BRAIN(8635, cThinkOm86xx)
OM_MEMBER_BRAIN(8637, cThinkOm86xx)
OM_MEMBER_BRAIN(8638, cThinkOm86xx)
OM_MEMBER_BRAIN(863b, cThinkOm86xx)
OM_MEMBER_BRAIN(863c, cThinkOm86xx)
OM_MEMBER_BRAIN(8642, cThinkOm86xx)
OM_MEMBER_BRAIN(8643, cThinkOm86xx)
OM_MEMBER_BRAIN(863a, cThinkOm86xx)
OM_MEMBER_BRAIN(8646, cThinkOm86xx)
OM_MEMBER_BRAIN(8677, cThinkOm86xx)
OM_MEMBER_BRAIN(8678, cThinkOm86xx)
OM_MEMBER_BRAIN(8649, cThinkOm86xx)
OM_MEMBER_BRAIN(864c, cThinkOm86xx)
OM_MEMBER_BRAIN(8652, cThinkOm86xx)
OM_MEMBER_BRAIN(8667, cThinkOm86xx)
OM_MEMBER_BRAIN(8657, cThinkOm86xx)
OM_MEMBER_BRAIN(8658, cThinkOm86xx)
OM_MEMBER_BRAIN(8659, cThinkOm86xx)
OM_MEMBER_BRAIN(865a, cThinkOm86xx)
OM_MEMBER_BRAIN(865b, cThinkOm86xx)
OM_MEMBER_BRAIN(865e, cThinkOm86xx)
OM_MEMBER_BRAIN(8666, cThinkOm86xx)
OM_MEMBER_BRAIN(866a, cThinkOm86xx)
OM_MEMBER_BRAIN(861b, cThinkOm86xx)
OM_MEMBER_BRAIN(861c, cThinkOm86xx)
OM_MEMBER_BRAIN(861d, cThinkOm86xx)
OM_MEMBER_BRAIN(861e, cThinkOm86xx)
OM_MEMBER_BRAIN(861f, cThinkOm86xx)
OM_MEMBER_BRAIN(8620, cThinkOm86xx)
OM_MEMBER_BRAIN(8621, cThinkOm86xx)
OM_MEMBER_BRAIN(8622, cThinkOm86xx)
OM_MEMBER_BRAIN(8623, cThinkOm86xx)
OM_MEMBER_BRAIN(8624, cThinkOm86xx)
OM_MEMBER_BRAIN(8625, cThinkOm86xx)
OM_MEMBER_BRAIN(8626, cThinkOm86xx)
OM_MEMBER_BRAIN(8627, cThinkOm86xx)
OM_MEMBER_BRAIN(8628, cThinkOm86xx)
OM_MEMBER_BRAIN(8629, cThinkOm86xx)
OM_MEMBER_BRAIN(862a, cThinkOm86xx)
OM_MEMBER_BRAIN(862b, cThinkOm86xx)
// The two-pane glass prop's variants under its brain.
OM_MEMBER_BRAIN(866d, cThinkOm8647)
OM_MEMBER_BRAIN(866e, cThinkOm8647)
OM_MEMBER_BRAIN(866f, cThinkOm8647)
OM_MEMBER_BRAIN(8670, cThinkOm8647)
OM_MEMBER_BRAIN(8671, cThinkOm8647)
OM_MEMBER_BRAIN(8672, cThinkOm8647)
OM_MEMBER_BRAIN(8673, cThinkOm8647)
OM_MEMBER_BRAIN(8674, cThinkOm8647)
OM_MEMBER_BRAIN(8675, cThinkOm8647)

#undef OM_BRAIN
#undef OM_MEMBER_BRAIN
