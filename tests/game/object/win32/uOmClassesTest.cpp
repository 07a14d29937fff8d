/*
 * Compares the class registry with a table of the stage objects and their brains. One test checks
 * name, parent, id and abstractness of every row and creates an object from it; another checks the
 * order in which the children of each parent were registered; the last checks that the concrete
 * objects have resource sets of their own. The order has to be recorded early, because starting a
 * main object sorts the child lists, so a global environment copies them before the first test. A
 * new class needs its row here and, if it keeps a set, an entry in the second table.
 */
#include "../OmTestRig.h"
#include "ZeClassRecordCheck.h"
#include "cResMan.h"
#include "cThinkOm.h"
#include "cThinkOm7002.h"
#include "cThinkOm7100.h"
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

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The stage objects' records, in the list's order.
const ClassRow kRows[] = {
    {"uOm", "uCharacter", 0, true},
    {"uOm40XX", "uOm", 0, true},
    {"uOm83XX", "uOm", 0, true},
    {"uOm86XX", "uOm", 0, true},
    {"uOm70XX", "uOm", 0, true},
    {"uOm71XX", "uOm", 0, true},
    {"uOm81XX", "uOm", 0, true},
    {"uOm82XX", "uOm", 0, true},
    {"uOmEtc", "uOm", 0, true},
    {"uOm0002", "uOmEtc", 0x06000200, false},
    {"uOmC003", "uOmEtc", 0x06C00300, false},
    {"uOmCater", "uOmEtc", 0x06001400, false},
    {"uOmEvRing", "uOmEtc", 0x06831300, false},
    {"uOmEvWall", "uOmEtc", 0x06830F00, false},
    {"uOmMovePillar", "uOmEtc", 0x06831100, false},
    {"uOmShieldPlate", "uOmEtc", 0x06000400, false},
    {"uOmRgParts", "uOmEtc", 0, false},
    {"uOm4006", "uOm40XX", 0x06400600, false},
    {"uOmKamaBreakParts", "uOm40XX", 0, true},
    {"uOm4012", "uOm40XX", 0x06401200, false},
    {"uOm4013", "uOm40XX", 0x06401300, false},
    {"uOmKamaIceBreak", "uOm40XX", 0, true},
    {"uOm4019", "uOm40XX", 0x06401900, false},
    {"uOm401A", "uOm40XX", 0x06401A00, false},
    {"uOmBossDieIce", "uOm40XX", 0, true},
    {"uOm401C", "uOm4006", 0x06401C00, false},
    {"uOm4007", "uOmKamaBreakParts", 0x06400700, false},
    {"uOm4008", "uOmKamaBreakParts", 0x06400800, false},
    {"uOm401E", "uOmKamaBreakParts", 0x06401E00, false},
    {"uOm401F", "uOmKamaBreakParts", 0x06401F00, false},
    {"uOm4016", "uOmKamaIceBreak", 0x06401600, false},
    {"uOm4021", "uOmKamaIceBreak", 0x06402100, false},
    {"uOm4009", "uOmBossDieIce", 0x06400900, false},
    {"uOm4020", "uOmBossDieIce", 0x06402000, false},
    {"uOm4022", "uOmBossDieIce", 0x06402200, false},
    {"uOm4023", "uOmBossDieIce", 0x06402300, false},
    {"uOm4024", "uOmBossDieIce", 0x06402400, false},
    {"uOm4025", "uOmBossDieIce", 0x06402500, false},
    {"uOm7000", "uOm70XX", 0x06700000, false},
    {"uOm7002", "uOm70XX", 0x06700200, false},
    {"uOm7103", "uOm70XX", 0x06710300, false},
    {"uOm7106", "uOm7103", 0x06710600, false},

    {"uOm7107", "uOm70XX", 0x06710700, false},

    {"uOm7100", "uOm71XX", 0x06710000, false},
    {"uOm7101", "uOm7100", 0x06710100, false},
    {"uOm7105", "uOm7101", 0x06710500, false},
    {"uOm8100", "uOm81XX", 0x06810000, false},
    {"uOm8101", "uOm81XX", 0x06810100, false},
    {"uOm8200", "uOm82XX", 0x06820000, false},
    {"uOm8215", "uOm82XX", 0x06821500, false},
    {"uOm8216", "uOm82XX", 0x06821600, false},
    {"uOm8221", "uOm82XX", 0x06822100, false},
    {"uOm8201", "uOm82XX", 0x06820100, false},
    {"uOm8207", "uOm82XX", 0x06820700, false},
    {"uOm820e", "uOm82XX", 0x06820E00, false},
    {"uOm820a", "uOm82XX", 0x06820A00, false},
    {"uOm820b", "uOm82XX", 0x06820B00, false},
    {"uOm820c", "uOm82XX", 0x06820C00, false},
    {"uOm8214", "uOm82XX", 0x06821400, false},
    {"uOm8220", "uOm82XX", 0x06822000, false},
    {"uOm8210", "uOm82XX", 0x06821000, false},
    {"uOm8211", "uOm8200", 0x06821100, false},
    {"uOm8317", "uOm83XX", 0x06831700, false},
    {"uOm8318", "uOm83XX", 0x06831800, false},
    {"uOm8316", "uOm83XX", 0x06831600, false},
    {"uOm8300", "uOm83XX", 0x06830000, false},
    {"uOm831a", "uOm83XX", 0x06831A00, false},
    {"uOm831b", "uOm83XX", 0x06831B00, false},
    {"uOm8301", "uOm83XX", 0x06830100, false},
    {"uOm830d", "uOm83XX", 0x06830D00, false},
    {"uOm830e", "uOm83XX", 0x06830E00, false},
    {"uOm8312", "uOm83XX", 0x06831200, false},
    {"uOm8303", "uOm83XX", 0x06830300, false},
    {"uOm8304Base", "uOm83XX", 0, true},
    {"uOm8305", "uOm83XX", 0x06830500, false},
    {"uOm8306", "uOm83XX", 0x06830600, false},
    {"uOm831d", "uOm83XX", 0x06831D00, false},
    {"uOm8307", "uOm83XX", 0x06830700, false},
    {"uOm830a", "uOm83XX", 0x06830A00, false},
    {"uOm831f", "uOm83XX", 0x06831F00, false},
    {"uOm8304", "uOm8304Base", 0x06830400, false},
    {"uOm8308", "uOm8304Base", 0x06830800, false},
    {"uOm8309", "uOm8304Base", 0x06830900, false},
    {"uOm830B", "uOm8304Base", 0x06830B00, false},
    {"uOm830c", "uOm8306", 0x06830C00, false},
    {"uOm8319", "uOm8306", 0x06831900, false},
    {"uOm8212", "uOm86XX", 0x06821200, false},
    {"uOm863f", "uOm86XX", 0x06863F00, false},
    {"uOm8606", "uOm86XX", 0x06860600, false},
    {"uOm8619", "uOm86XX", 0x06861900, false},
    {"uOm866b", "uOm86XX", 0x06866B00, false},
    {"uOm7003", "uOm86XX", 0x06700300, false},
    {"uOm8663", "uOm86XX", 0x06866300, false},
    {"uOm8664", "uOm86XX", 0x06866400, false},
    {"uOm8607", "uOm86XX", 0x06860700, false},
    {"uOm8636", "uOm86XX", 0x06863600, false},
    {"uOm8645", "uOm86XX", 0x06864500, false},
    {"uOm8602", "uOm86XX", 0x06860200, false},
    {"uOm8613", "uOm86XX", 0x06861300, false},
    {"uOm8614", "uOm86XX", 0x06861400, false},
    {"uOm8615", "uOm86XX", 0x06861500, false},
    {"uOm8644", "uOm86XX", 0x06864400, false},
    {"uOm8604", "uOm86XX", 0x06860400, false},
    {"uOm865c", "uOm8607", 0x06865C00, false},
    {"uOm862c", "uOm8604", 0x06862C00, false},
    {"uOmCater13", "uOmCater", 0x06002400, false},
    {"uOmRgParts30", "uOmRgParts", 0x06003000, false},
    {"uOmRgParts31", "uOmRgParts", 0x06003100, false},
    {"uOmRgParts32", "uOmRgParts", 0x06003200, false},
    {"uOmRgParts33", "uOmRgParts", 0x06003300, false},
    {"uOmRgParts34", "uOmRgParts", 0x06003400, false},
    {"uOmRgParts35", "uOmRgParts", 0x06003500, false},
    {"uOmRgParts36", "uOmRgParts", 0x06003600, false},
    {"uOmRgParts37", "uOmRgParts", 0x06003700, false},
    {"uOmRgParts38", "uOmRgParts", 0x06003800, false},
    {"uOmRgParts39", "uOmRgParts", 0x06003900, false},
    {"uOmRgParts3a", "uOmRgParts", 0x06003A00, false},
    {"uOmRgParts3b", "uOmRgParts", 0x06003B00, false},
    {"uOmRgParts3c", "uOmRgParts", 0x06003C00, false},
    {"uOmRgParts3d", "uOmRgParts", 0x06003D00, false},
    {"uOmRgParts3e", "uOmRgParts", 0x06003E00, false},
    {"cThinkOm4006", "cThinkOm", 0x1B064006, false},
    {"cThinkOm4007", "cThinkOm", 0x1B064007, false},
    {"cThinkOm4012", "cThinkOm", 0x1B064012, false},
    {"cThinkOmKamaIceBreak", "cThinkOm", 0, true},
    {"cThinkOm4019", "cThinkOm", 0x1B064019, false},
    {"cThinkOm401A", "cThinkOm", 0x1B06401A, false},
    {"cThinkOmBossDieIce", "cThinkOm", 0, true},
    {"cThinkOm7002", "cThinkOm", 0x1B067002, false},
    {"cThinkOm7103", "cThinkOm", 0x1B067103, false},
    {"cThinkOm7106", "cThinkOm", 0x1B067106, false},

    {"cThinkOm7107", "cThinkOm", 0x1B067107, false},

    {"cThinkOm8301", "cThinkOm", 0x1B068301, false},
    {"cThinkOm8304", "cThinkOm", 0x1B068304, false},
    {"cThinkOm8305", "cThinkOm", 0x1B068305, false},
    {"cThinkOm830a", "cThinkOm", 0x1B06830A, false},
    {"cThinkOm401C", "cThinkOm4006", 0x1B06401C, false},
    {"cThinkOm4016", "cThinkOmKamaIceBreak", 0x1B064016, false},
    {"cThinkOm4021", "cThinkOmKamaIceBreak", 0x1B064021, false},
    {"cThinkOm4009", "cThinkOmBossDieIce", 0x1B064009, false},
    {"cThinkOm4020", "cThinkOmBossDieIce", 0x1B064020, false},
    {"cThinkOm4022", "cThinkOmBossDieIce", 0x1B064022, false},
    {"cThinkOm4023", "cThinkOmBossDieIce", 0x1B064023, false},
    {"cThinkOm4024", "cThinkOmBossDieIce", 0x1B064024, false},
    {"cThinkOm4025", "cThinkOmBossDieIce", 0x1B064025, false},
    {"cThinkOm8619", "cThinkOm", 0x1B068619, false},
    {"cThinkOm866b", "cThinkOm", 0x1B06866B, false},
    {"cThinkOm8663", "cThinkOm", 0x1B068663, false},
    {"cThinkOm8664", "cThinkOm", 0x1B068664, false},
    {"cThinkOm8212", "cThinkOm86xx", 0x1B068212, false},
    {"cThinkOm7100", "cThinkOm86xx", 0x1B067100, false},
    {"cThinkOm830d", "cThinkOm86xx", 0x1B06830D, false},
    {"cThinkOm8606", "cThinkOm86xx", 0x1B068606, false},
    {"cThinkOm7003", "cThinkOm86xx", 0x1B067003, false},
    {"cThinkOm8607", "cThinkOm86xx", 0x1B068607, false},
    {"cThinkOm865c", "cThinkOm86xx", 0x1B06865C, false},
    {"cThinkOm8636", "cThinkOm86xx", 0x1B068636, false},
    {"cThinkOm8645", "cThinkOm86xx", 0x1B068645, false},
    {"cThinkOm8602", "cThinkOm86xx", 0x1B068602, false},
    {"cThinkOm8613", "cThinkOm86xx", 0x1B068613, false},
    {"cThinkOm8614", "cThinkOm86xx", 0x1B068614, false},
    {"cThinkOm8615", "cThinkOm86xx", 0x1B068615, false},
    {"cThinkOm8644", "cThinkOm86xx", 0x1B068644, false},
    {"cThinkOm8604", "cThinkOm86xx", 0x1B068604, false},
    {"cThinkOm862c", "cThinkOm86xx", 0x1B06862C, false},
    {"cThinkOm7101", "cThinkOm7100", 0x1B067101, false},
    {"cThinkOm7105", "cThinkOm7101", 0x1B067105, false},
    {"cThinkOm830e", "cThinkOm8301", 0x1B06830E, false},
    {"cThinkOm8312", "cThinkOm8301", 0x1B068312, false},
};

/// The registry's listed children of every listed parent as registered, taken before any test starts a
/// main object, which sorts every child list by name.
class RegistrationOrder : public testing::Environment {
public:
    // GoogleTest runs this once before the first test of the program, ahead of the SetUp of any
    // fixture that would start a main object.
    void SetUp() override {
        // The names serve as a filter: children that the table does not list are left out, so
        // other classes registered under the same parents do not disturb the comparison.
        const std::set<std::string> listed = listedNames(kRows);
        // Goes over the parents named in the rows, not the rows' own classes, so parents without a
        // row, such as uCharacter and cThinkOm86xx, are covered as well. A parent met again is
        // simply written again with the same list.
        for (const ClassRow& row : kRows)
            sChildren[row.mpParent] = listedChildren(ZeClassInfo::findByName(row.mpParent), listed);
        // The loop has already filled this entry with the listed children; without clearing it,
        // each of them would stand there twice.
        sChildren["uOmRgParts"].clear();
        // Here the registry is walked without the filter, so a child of uOmRgParts that has no row
        // does appear and makes the order test fail. The table must therefore name every one of
        // them.
        for (const ZeClassInfo* child = uOmRgParts::sClassRecord.getFirstChild(); child;
             child = child->getNextSibling())
            sChildren["uOmRgParts"].emplace_back(child->getName());
    }
    // Filled by SetUp and read by the order test much later. The vectors keep the order of
    // registration, while the map only sorts the parents by name.
    static inline std::map<std::string, std::vector<std::string>> sChildren;
};

// The call has to happen before the tests are run, which the initialisation of this variable
// brings about; the pointer itself is not used. GoogleTest owns the environment and deletes it, so
// nothing here may.
testing::Environment* const gRegistrationOrder = testing::AddGlobalTestEnvironment(new RegistrationOrder);

// True when the name sResMan can be reached through T, which includes a set inherited from a base.
// The static_assert below thus says that its five classes do not even inherit one, while sets of
// their own are proved at run time by comparing addresses.
template <class T>
concept HasOwnSet = requires {
    T::sResMan;
};

// Pairs a class record with the address of its set. Both are static members, so the pointers stay
// valid for the whole run and no object has to be made.
struct SetRow {
    const ZeClassInfo* mpRecord;
    const cResMan* mpSet;
};

// Takes both addresses from one class name, so a row cannot pair the record of one class with the
// set of another. For a class that merely inherits its set, the second address is that of the
// base, which the test on the sets reports as a duplicate.
#define OM_SET_ROW(Class)                                                                                    \
    { &Class::sClassRecord, &Class::sResMan }

// Every concrete listed class with its resource set.
const SetRow kSets[] = {
    OM_SET_ROW(uOm0002),      OM_SET_ROW(uOmC003),       OM_SET_ROW(uOmCater),       OM_SET_ROW(uOmEvRing),
    OM_SET_ROW(uOmEvWall),    OM_SET_ROW(uOmMovePillar), OM_SET_ROW(uOmShieldPlate), OM_SET_ROW(uOm4006),
    OM_SET_ROW(uOm4012),      OM_SET_ROW(uOm4013),       OM_SET_ROW(uOm4019),        OM_SET_ROW(uOm401A),
    OM_SET_ROW(uOm401C),      OM_SET_ROW(uOm4007),       OM_SET_ROW(uOm4008),        OM_SET_ROW(uOm401E),
    OM_SET_ROW(uOm401F),      OM_SET_ROW(uOm4016),       OM_SET_ROW(uOm4021),        OM_SET_ROW(uOm4009),
    OM_SET_ROW(uOm4020),      OM_SET_ROW(uOm4022),       OM_SET_ROW(uOm4023),        OM_SET_ROW(uOm4024),
    OM_SET_ROW(uOm4025),      OM_SET_ROW(uOm7000),       OM_SET_ROW(uOm7002),        OM_SET_ROW(uOm7103),
    OM_SET_ROW(uOm7106),      OM_SET_ROW(uOm7100),       OM_SET_ROW(uOm7101),        OM_SET_ROW(uOm7105),
    OM_SET_ROW(uOm8100),      OM_SET_ROW(uOm8101),       OM_SET_ROW(uOm8200),        OM_SET_ROW(uOm8215),
    OM_SET_ROW(uOm8216),      OM_SET_ROW(uOm8221),       OM_SET_ROW(uOm8201),        OM_SET_ROW(uOm8207),
    OM_SET_ROW(uOm820e),      OM_SET_ROW(uOm820a),       OM_SET_ROW(uOm820b),        OM_SET_ROW(uOm820c),
    OM_SET_ROW(uOm8214),      OM_SET_ROW(uOm8210),       OM_SET_ROW(uOm8211),        OM_SET_ROW(uOm8317),
    OM_SET_ROW(uOm8318),      OM_SET_ROW(uOm8316),       OM_SET_ROW(uOm8300),        OM_SET_ROW(uOm831a),
    OM_SET_ROW(uOm831b),      OM_SET_ROW(uOm8301),       OM_SET_ROW(uOm830d),        OM_SET_ROW(uOm830e),
    OM_SET_ROW(uOm8312),      OM_SET_ROW(uOm8303),       OM_SET_ROW(uOm8305),        OM_SET_ROW(uOm8306),
    OM_SET_ROW(uOm831d),      OM_SET_ROW(uOm8304),       OM_SET_ROW(uOm8308),        OM_SET_ROW(uOm8309),
    OM_SET_ROW(uOm830B),      OM_SET_ROW(uOm830c),       OM_SET_ROW(uOm8319),        OM_SET_ROW(uOm8212),
    OM_SET_ROW(uOm863f),      OM_SET_ROW(uOm8606),       OM_SET_ROW(uOmCater13),     OM_SET_ROW(uOmRgParts30),
    OM_SET_ROW(uOmRgParts31), OM_SET_ROW(uOmRgParts32),  OM_SET_ROW(uOmRgParts33),   OM_SET_ROW(uOmRgParts34),
    OM_SET_ROW(uOmRgParts35), OM_SET_ROW(uOmRgParts36),  OM_SET_ROW(uOmRgParts37),   OM_SET_ROW(uOmRgParts38),
    OM_SET_ROW(uOmRgParts39), OM_SET_ROW(uOmRgParts3a),  OM_SET_ROW(uOmRgParts3b),   OM_SET_ROW(uOmRgParts3c),
    OM_SET_ROW(uOmRgParts3d), OM_SET_ROW(uOmRgParts3e),  OM_SET_ROW(uOm7107),        OM_SET_ROW(uOm8619),
    OM_SET_ROW(uOm866b),      OM_SET_ROW(uOm7003),       OM_SET_ROW(uOm8663),        OM_SET_ROW(uOm8664),
    OM_SET_ROW(uOm8607),      OM_SET_ROW(uOm865c),       OM_SET_ROW(uOm8636),        OM_SET_ROW(uOm8645),
    OM_SET_ROW(uOm8602),      OM_SET_ROW(uOm8613),       OM_SET_ROW(uOm8614),        OM_SET_ROW(uOm8615),
    OM_SET_ROW(uOm8644),      OM_SET_ROW(uOm8604),       OM_SET_ROW(uOm862c),
};

#undef OM_SET_ROW

// The five that keep no resource set.
static_assert(!HasOwnSet<uOm8220> && !HasOwnSet<uOm8307> && !HasOwnSet<uOm830a> && !HasOwnSet<uOm831f> &&
              !HasOwnSet<uOmRgParts>);

}  // namespace

// Adds nothing to the rig; it gives these tests its set-up, which creating the objects takes place
// in, and a name of their own.
class OmClassesTest : public OmTestRig {};

// Ids follow the class digits: uOm4006 has 0x06400600 and its brain cThinkOm4006 has 0x1B064006.
// Abstract classes have 0, but 0 does not mean abstract, as uOmRgParts has it and can be created.
TEST_F(OmClassesTest, everyRecordStandsUnderItsParentWithItsIdAndCreatesItsOwnClass) {
    for (const ClassRow& row : kRows) {
        // Names the row in every failure message, since one test covers the whole table.
        SCOPED_TRACE(row.mpName);
        // Starts as null and is filled in by the helper on the next line.
        const ZeClassInfo* record = nullptr;
        // A fatal failure in the helper ends only the helper. The macro ends the test as well, so
        // the record is not used while it may still be null.
        ASSERT_NO_FATAL_FAILURE(expectClassRecord(row.mpName, row.mpParent, row.mId, record));
        EXPECT_EQ(record->isAbstract(), row.mIsAbstract);
        // The object is made through the registry, as by name or id, and is put on no line; the
        // unique_ptr deletes it at the end of each round.
        std::unique_ptr<ZeObject> made(record->create());
        if (row.mIsAbstract) {
            // An abstract class has nothing to create, so its record must hand back null and not
            // an object of some derived class.
            EXPECT_EQ(made, nullptr);
        } else {
            // Fatal, because the next line reads through the pointer.
            ASSERT_NE(made, nullptr);
            // Comparing record addresses catches a class that takes its record or its creation
            // from its base: uOm7106 derives from uOm7103 and must not come out as one.
            EXPECT_EQ(made->getClassInfo(), record);
        }
    }
}

TEST_F(OmClassesTest, theChildrenOfEachParentWereRegisteredInTheListsOrder) {
    // With an empty map the loop below would run no round and the test would pass without having
    // compared anything.
    ASSERT_FALSE(RegistrationOrder::sChildren.empty());
    for (const auto& [parent, children] : RegistrationOrder::sChildren) {
        SCOPED_TRACE(parent);
        // Only the order among rows with the same parent counts. For uOm70XX that is uOm7000,
        // uOm7002, uOm7103 and uOm7107; uOm7106 stands between the last two in the table but
        // belongs to uOm7103. Moving a row past one of its siblings therefore changes the result,
        // moving it past other rows does not.
        EXPECT_EQ(children, expectedChildren(kRows, parent));
    }
}

TEST_F(OmClassesTest, everyConcreteClassButFiveHasAResourceSetOfItsOwn) {
    // Holds the addresses seen so far, so two classes with one set between them meet here.
    std::set<const cResMan*> sets;
    for (const SetRow& row : kSets) {
        SCOPED_TRACE(row.mpRecord->getName());
        // The table is meant for classes that can be created; an abstract one would also upset the
        // count at the end.
        EXPECT_FALSE(row.mpRecord->isAbstract());
        // insert returns false in second when the address is already present, and the trace then
        // names the later of the two classes.
        EXPECT_TRUE(sets.insert(row.mpSet).second) << "a set of its own";
    }
    u32 concrete = 0;
    // Counts objects and brains alike, 154 rows in all, as the table does not tell them apart.
    for (const ClassRow& row : kRows)
        concrete += row.mIsAbstract ? 0 : 1;
    const u32 bare = 5;  // uOm8220, uOm8307, uOm830a, uOm831f and uOmRgParts
    // The concrete cThink rows, which have no entry in kSets. The number is kept by hand: a new
    // concrete brain row raises it by one.
    const u32 brains = 46;
    // 154 - 5 - 46 = 103, the number of entries in kSets. A new concrete object without an entry
    // makes the right side larger by one and fails here, unless it keeps no set and is counted in
    // bare.
    EXPECT_EQ(u32(std::size(kSets)), concrete - bare - brains) << "every listed class is in the table";
}
