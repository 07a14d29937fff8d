/*
 * Throws model fragments off characters and projectiles and lets them fall, bounce, spin and
 * vanish. A spawn call turns a character into a part type and the part type into a member byte,
 * has the set-record spawner build that member, then fills in the piece and launches it. From then
 * on each update spends life and counts bounces until the piece kills itself. Launch and bounce
 * draw from the random sequence of uOm8201, whose move and spin the pieces also use. The members
 * differ in model, sound and resource set, and the class near the end puts these spawns behind
 * cStageDebris.
 */
#include "uOmRgParts.h"

#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cObjSetSpawner.h"
#include "cStageDebris.h"
#include "sVelderMain.h"
#include "uOm8201.h"
#include "uShellModelAB.h"

namespace {

// Indexed by the size given to spawn(); the rows differ only in the spin base of 10, 8 or 4
// degrees. A further row needs kSizeNum raised too, since spawn() and sizeRow() check against it.
constexpr uOmRgParts::SizeRow kOmRgPartsSizes[uOmRgParts::kSizeNum] = {
    {6, 200, 0.981f, -0.95f, 10.0f, 0.3f},
    {6, 200, 0.981f, -0.95f, 8.0f, 0.3f},
    {6, 200, 0.981f, -0.95f, 4.0f, 0.3f},
};

// The member type byte of each part type.
constexpr u8 kOmRgPartsMembers[uOmRgParts::kPartTypeNum] = {0x30, 0x32, 0x31, 0x32, 0x38, 0x30, 0x32,
                                                            0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x39,
                                                            0x3A, 0x3B, 0x3C, 0x3D, 0x3E};

constexpr s32 kOmRgPartsSetId = 3;
constexpr u8 kOmRgPartsControlStatus = 5;
constexpr u32 kOmRgPartsFlag0Debris = 1u << 30;
constexpr u32 kOmRgPartsPartWordNum = 8;  // the 256 parts-display bits

// Stops at the first step that fails. A null `sound` skips the sound request, so a silent member
// succeeds with its model alone.
bool omRgPartsRequestMember(cResMan& set, const char* model, const char* sound) {
    return set.create(0) && set.setModel(model) && (!sound || set.setSe(sound, 0));
}

// The model and sound are applied only once the hold on the set has succeeded. The matching
// release is releaseHeldSet() in each member's destructor.
bool bindMember(cResMan& set, uOmRgParts& piece, const char* model, const char* sound) {
    return piece.requestHeldSet(set, [&] { return omRgPartsRequestMember(set, model, sound); }) &&
           set.applyModel(&piece) && (!sound || set.applySound(&piece, 0));
}

/// A spin of (draw & 7) / `divisor` + `base` degrees, negated on an odd further draw.
f32 drawSpinPart(f32 base, f32 divisor) { return f32(uOm8201::nextDraw() & 7) / divisor + base; }

}  // namespace

uOmRgParts::uOmRgParts() { mUCharFlag0 |= kOmRgPartsFlag0Debris; }

// Several part types share a member, so the mapping can't be reversed: types 1, 3, 6 and 7 all
// give 0x32.
u8 uOmRgParts::getMemberType(u8 partType) {
    return partType < kPartTypeNum ? kOmRgPartsMembers[partType] : 0;
}

// The variants of one mech share its part type; a character of none of these gets type 0.
u8 uOmRgParts::getPartType(const uCharacter& character) {
    // Ids are compared within their group only. An unlisted id ends as type 0, which is a real
    // table entry with member 0x30, so spawnFromCharacter() still asks for a piece.
    switch (character.mGroup) {
    case GroupHuman:
        return character.mId == 0x62 ? 15 : character.mId == 0x63 ? 16 : 0;
    case GroupMech:
        switch (character.mId) {
        case 0x01:
        case 0x51:
            return 1;
        case 0x03:
        case 0x13:
        case 0x53:
            return 2;
        case 0x04:
        case 0x54:
            return 3;
        case 0x06:
        case 0x16:
        case 0x56:
        case 0x66:
            return 4;
        case 0x08:
            return 5;
        case 0x30:
        case 0x80:
            return 6;
        case 0x31:
        case 0x37:
        case 0x81:
            return 7;
        case 0x32:
        case 0x82:
            return 8;
        case 0x33:
            return 9;
        case 0x34:
        case 0x84:
            return 10;
        case 0x41:
            return 11;
        case 0x42:
            return 12;
        default:
            return 0;
        }
    case GroupCreature:
        return character.mId == 0x1B ? 14 : 0;
    default:
        // A projectile is known by its class instead of an id, and only when its group is none of
        // the three above. Type 13 leads to member 0x39 and to the wider speed ranges in launch().
        return ZeClassInfo::isKindOf(&character, &uShellModelAB::sClassRecord) ? kTypeShell : 0;
    }
}

// The null test has to come first, as getPartType() takes a reference.
bool uOmRgParts::spawnFromCharacter(const uCharacter* character, u8 partsNo, u8 size,
                                    const ZeMatrix& matrix) {
    return character && spawn(getPartType(*character), partsNo, size, matrix);
}

bool uOmRgParts::spawn(u8 partType, u8 partsNo, u8 size, const ZeMatrix& matrix) {
    // A part type or size past its table would be read past it at the launch.
    if (partType >= kPartTypeNum || size >= kSizeNum)
        return false;
    // The member byte travels in mType: part type 4, for example, asks for 0x38.
    cObjSetRecord record;
    record.mState = kOmRgPartsSetId;
    record.mAreaGroup = 0;
    record.mControlStatus = kOmRgPartsControlStatus;
    record.mHasController = 0;
    record.mEnabled = 1;
    record.mGroup = GroupObject;
    record.mId = 0x00;
    record.mType = kOmRgPartsMembers[partType];
    record.mKind = 0;
    uCharacter* unit = nullptr;
    if (!spawnUnitFromSetRecord(record, &unit))
        return false;
    // The spawner hands back a plain uCharacter, so the cast confirms that it is a piece before
    // the piece's own fields are written.
    auto* piece = zeCast<uOmRgParts>(unit);
    if (!piece)
        return false;
    // These must be set before launch(), which reads mRgType for the speed ranges and mSize for
    // the table row. initRoutine() needs them as well: it kills a piece whose mRgType is still
    // kNotLaunched and shows the model part named by mPartsNo.
    piece->mPartsNo = partsNo;
    piece->mSize = size;
    piece->mRgType = partType;
    piece->launch(matrix);
    return true;
}

// Falls back to row 0 for a size past the table. spawn() refuses such a size, but mSize is a
// public field and a registered property, so it can be set by other routes.
const uOmRgParts::SizeRow& uOmRgParts::sizeRow() const {
    return kOmRgPartsSizes[mSize < kSizeNum ? mSize : 0];
}

void uOmRgParts::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    beginMemberPages(list, "OmRgParts", "OmRgParts Param");
    list.add(P("mRgType", P::TypeU8, 0, this, &mRgType));
    list.add(P("mPartsNo", P::TypeU8, 0, this, &mPartsNo));
    list.add(P("mSize", P::TypeU8, 0, this, &mSize));
    list.add(P("mBoundNum", P::TypeU8, 0, this, &mBoundNum));
    list.add(P("mLife", P::TypeF32, 0, this, &mPieceLife));
    list.add(P("mResist", P::TypeF32, 0, this, &mResist));
    list.add(P("mGravity", P::TypeF32, 0, this, &mGravity));
    list.add(P("mRotA[0]", P::TypeF32, 0, this, &mRotA[0]));
    list.add(P("mRotA[1]", P::TypeF32, 0, this, &mRotA[1]));
    endMemberPages(list, nullptr);
}

void uOmRgParts::registerMemberPage(ZePropertyList& list, const char* name, const char* param, cResMan& set) {
    beginMemberPages(list, name, param);
    endMemberPages(list, &set);
}

void uOmRgParts::initRoutine() {
    // A piece that didn't come through spawn() has no type, speed or life, so it is removed at
    // once.
    if (mRgType == kNotLaunched) {
        kill();
        return;
    }
    uOm::initRoutine();
    mUCharFlag1 &= ~Flag1Alive;
    mRno0 = RoutineUpdate;
    // Walks 8 words of 32 bits, 256 parts in all, which covers every value the u8 mPartsNo can
    // hold, and leaves just that one part visible.
    for (u32 part = 0; part < kOmRgPartsPartWordNum * 32; ++part)
        uModel::setPartsDisp(part, part == mPartsNo);
    mObjAdj.mSleep = true;
    mScrAdj.mSleep = true;
}

void uOmRgParts::move() { uOm8201::moveDebris(*this); }

void uOmRgParts::update() {
    // Gravity goes in before the bounce test, so the test works on this update's speed. It is
    // added once per update, while life is spent by frameStep().
    mSpd.y += mGravity;
    // The count drops after bounce() returns, because bounce() divides the spin by the bounces
    // still left. Starting from 6, the sixth hit brings it to 0 and the piece dies in that same
    // update, unless its life ran out earlier.
    if (bounce() && mBoundNum > 0)
        --mBoundNum;
    mPieceLife -= frameStep();
    if (mBoundNum == 0 || mPieceLife <= 0.0f) {
        kill();
        return;
    }
    uOm8201::spinLocal(*this, mRotA[0], mRotA[1]);
}

// Throws the fragment from `matrix` with a random speed along its axes, always up along y (a projectile's
// fragment faster, and only forward along z), with the bounces, life, drag, gravity and spin of its size
// row. The draws come from the debris' shared sequence, so their order matters.
void uOmRgParts::launch(const ZeMatrix& matrix) {
    setPos(matrix.translation());
    mOldPos = getPos();
    // Scales a whole number by a factor from 1 down to 1 - 63/255, about 0.75. The argument is
    // drawn before the call and the factor inside it, so each axis takes its value first: a draw
    // of 15 gives 15 - 7 = 8, and a factor draw of 63 makes that about 6.02.
    const auto component = [](s32 value) {
        const f32 scale = 1.0f - f32(uOm8201::nextDraw() & 63) / 255.0f;
        return f32(value) * scale;
    };
    const bool shell = mRgType == kTypeShell;
    const f32 a = component(s32(uOm8201::nextDraw() & 15) - 7);
    const f32 b = component(s32(uOm8201::nextDraw() & (shell ? 15 : 7)));
    const u32 r = uOm8201::nextDraw();
    // The two cases reduce the same draw differently: the projectile's piece gets 0 to 23, the
    // others -7 to 8.
    const f32 c = component(shell ? s32(r % 24) : s32(r & 15) - 7);
    mSpd = matrix.row(0) * a + matrix.row(1) * b + matrix.row(2) * c;
    const SizeRow& row = sizeRow();
    mBoundNum = row.mBoundNum;
    mPieceLife = f32(row.mLife);
    mResist = row.mResist;
    mGravity = row.mGravity;
    // Both magnitudes are drawn before either sign. Swapping these steps would give different
    // spins from the same sequence.
    mRotA[0] = drawSpinPart(row.mSpinBase, 1.0f);
    mRotA[1] = drawSpinPart(row.mSpinBase, 1.0f);
    if (uOm8201::nextDraw() & 1)
        mRotA[0] = -mRotA[0];
    if (uOm8201::nextDraw() & 1)
        mRotA[1] = -mRotA[1];
}

// A miss returns before any draw, so only hits advance the shared sequence here, by four draws
// each.
bool uOmRgParts::bounce() {
    const SizeRow& row = sizeRow();
    ZeVector3 position = getPos();
    if (!bounceOnCollision(position, mSpd, row.mRestitution))
        return false;
    setPos(position);
    // Divided by the bounces left before this one is counted.
    const f32 left = mBoundNum ? f32(mBoundNum) : 1.0f;
    // The spin range widens as the bounces run out. For size 0 a draw of 7 gives 7/6 + 10, about
    // 11.2 degrees, at the first hit and 7/1 + 10 = 17 at the last.
    mRotA[0] = drawSpinPart(row.mSpinBase, left);
    mRotA[1] = drawSpinPart(row.mSpinBase, left);
    if (uOm8201::nextDraw() & 1)
        mRotA[0] = -mRotA[0];
    if (uOm8201::nextDraw() & 1)
        mRotA[1] = -mRotA[1];
    return true;
}

// One static set serves all pieces of a member: bindResources() takes a hold on it for the piece
// and the destructor gives that hold back. The static request and release work on the same set
// directly, without a piece.
#define OM_RG_PARTS_DEFINE(Suffix, Model, Sound)                                                             \
    uOmRgParts##Suffix::uOmRgParts##Suffix() { mpResMan = &sResMan; }                                        \
    uOmRgParts##Suffix::~uOmRgParts##Suffix() { releaseHeldSet(sResMan); }                                   \
    void uOmRgParts##Suffix::registerProperties(ZePropertyList& list) {                                      \
        uOmRgParts::registerProperties(list);                                                                \
        registerMemberPage(list, "uOmRgParts" #Suffix, "uOmRgParts" #Suffix " Param", sResMan);              \
    }                                                                                                        \
    bool uOmRgParts##Suffix::bindResources() { return bindMember(sResMan, *this, Model, Sound); }            \
    bool uOmRgParts##Suffix::requestResources() { return omRgPartsRequestMember(sResMan, Model, Sound); }    \
    void uOmRgParts##Suffix::releaseResources() { sResMan.release(); }

OM_RG_PARTS_DEFINE(30, "model\\rg\\rg00\\om0009", nullptr)
OM_RG_PARTS_DEFINE(31, "model\\rg\\rg03\\om0007", nullptr)
OM_RG_PARTS_DEFINE(32, "model\\rg\\rg04\\om0001", nullptr)
OM_RG_PARTS_DEFINE(33, "model\\rg\\rg32\\om000b", nullptr)
OM_RG_PARTS_DEFINE(34, "model\\rg\\rg33\\om0008", nullptr)
OM_RG_PARTS_DEFINE(35, "model\\rg\\rg34\\om000c", nullptr)
OM_RG_PARTS_DEFINE(36, "model\\om\\om0011\\om0011", nullptr)
OM_RG_PARTS_DEFINE(37, "model\\om\\om0010\\om0010", nullptr)
OM_RG_PARTS_DEFINE(38, "model\\rg\\rg06\\om0005", nullptr)
OM_RG_PARTS_DEFINE(39, "model\\sh\\shab\\shab", nullptr)
OM_RG_PARTS_DEFINE(3a, "model\\gh\\gh1b\\om401b", nullptr)
OM_RG_PARTS_DEFINE(3b, "model\\hm\\hm62\\om8213", "OM\\OM_8213\\OM_8213")
OM_RG_PARTS_DEFINE(3c, "model\\hm\\hm63\\om8217", "OM\\OM_8217\\OM_8217")
OM_RG_PARTS_DEFINE(3d, "model\\om\\om8310\\om8310", nullptr)
OM_RG_PARTS_DEFINE(3e, "model\\om\\om831C\\om831C", nullptr)

#undef OM_RG_PARTS_DEFINE

void uOmRgParts39::initRoutine() {
    // The base call kills an unlaunched piece, so the type is tested again. For a launched one,
    // the 200 frames that launch() took from the size table become 60, which relies on this
    // running after launch().
    uOmRgParts::initRoutine();
    if (mRgType != kNotLaunched)
        mPieceLife = kLife;
}

namespace {

// Keeps no state and passes each call on, so that users of cStageDebris need not know the piece
// classes.
class cStageDebrisSpawns final : public cStageDebris {
public:
    bool spawnDebris(u8 type, const ZeMatrix& matrix, bool virtualHit, f32 floorHeight) override {
        return uOm8201::spawn(type, matrix, virtualHit, floorHeight);
    }
    bool spawnDebrisAtYaw(u8 type, const ZeVector3& position, f32 yaw, bool virtualHit,
                          f32 floorHeight) override {
        return uOm8201::spawnAtYaw(type, position, yaw, virtualHit, floorHeight);
    }
    bool spawnPart(const uCharacter* character, u8 partsNo, u8 size, const ZeMatrix& matrix) override {
        return uOmRgParts::spawnFromCharacter(character, partsNo, size, matrix);
    }
    // A projectile's piece has part type 13 and so member 0x39, which is why that member's set is
    // the one requested and released here.
    bool requestShellPartResources() override { return uOmRgParts39::requestResources(); }
    void releaseShellPartResources() override { uOmRgParts39::releaseResources(); }
};

cStageDebrisSpawns sDebrisSpawns;

}  // namespace

cStageDebris& cStageDebris::getInstance() { return sDebrisSpawns; }
