/*
 * Checks small debris pieces from the choice of their class to their end. A character's group and
 * id, or its class, give a part type, and a table turns the part type into one of the member
 * classes. A launch creates that member and fills in speed, spin, life and bounce count, and the
 * first frame then sets the piece up. It ends when its life runs out, at its sixth bounce, or at
 * once if it was never launched. The last test compares the property pages of two classes entry by
 * entry.
 */
#include "uOmRgParts.h"
#include "FighterTestSupport.h"
#include "OmFreePieceRig.h"
#include "ZeProperty.h"
#include "sVelderMain.h"
#include "uOm8201.h"
#include "uShellModelAB.h"

#include <string>
#include <vector>

#include <cmath>

namespace {

constexpr f32 kOmRgPartsK = 1.0f - 10.0f / 255.0f;  // every speed scale with the draws fixed at 10

/// A character of the tests' own with a given group and id.
class PartsSource : public uCharacter {
    ZE_CLASS(PartsSource, uCharacter)
};
ZE_CLASS_DEFINE(PartsSource, uCharacter, Unit)

/// A projectile of the kind that drops the shell's piece, by derivation.
class PartsShell : public uShellModelAB {
    ZE_CLASS(PartsShell, uShellModelAB)
};
ZE_CLASS_DEFINE(PartsShell, uShellModelAB, Unit)

}  // namespace

class uOmRgPartsTest : public OmFreePieceRig<uOmRgParts> {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        for (const char* model :
             {"model\\rg\\rg00\\om0009", "model\\rg\\rg04\\om0001", "model\\sh\\shab\\shab"})
            writeModel(model, 1);
        // Fixes the random draws at 10, so a launch is repeatable: a speed of 3 is scaled by
        // 245/255 to about 2.882.
        mpMain->mSystemFlag |= kSystemFixedRandom;
    }
    // The tests look up a piece as the newest one, so earlier pieces are cleared away between
    // cases.
    static void clearPieces() { clearLine(kFreeLine); }
};

TEST_F(uOmRgPartsTest, everyMemberIsCreatedByItsIdUnderTheConcreteFamilyRecord) {
    const ZeClassInfo* family = ZeClassInfo::findByName("uOmRgParts");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->getParent(), ZeClassInfo::findByName("uOmEtc"));
    ZeObject* plain = family->create();
    EXPECT_NE(zeCast<uOmRgParts>(plain), nullptr) << "concrete";
    delete plain;
    for (u32 suffix = uOmRgParts::kMemberFirst; suffix <= uOmRgParts::kMemberLast; ++suffix) {
        SCOPED_TRACE(suffix);
        // The suffix sits in the second lowest byte of the class id, so suffix 0x30 gives
        // 0x06003000.
        const ZeClassInfo* record = ZeClassInfo::findById(0x06000000 | suffix << 8);
        ASSERT_NE(record, nullptr);
        char name[16];
        // Two lower-case hex digits complete the class name, so suffix 0x3b gives uOmRgParts3b.
        std::snprintf(name, sizeof(name), "uOmRgParts%02x", suffix);
        EXPECT_STREQ(record->getName(), name);
        EXPECT_EQ(record->getParent(), family);
        ZeObject* object = record->create();
        ASSERT_NE(object, nullptr);
        auto* piece = zeCast<uOmRgParts>(object);
        ASSERT_NE(piece, nullptr);
        // This value marks a piece that no launch has filled in, and such a piece ends on its
        // first frame.
        EXPECT_EQ(piece->mRgType, uOmRgParts::kNotLaunched);
        EXPECT_TRUE(piece->mUCharFlag0 & (1u << 30));
        // The object was created from its record and put on no line, so the test has to delete it.
        delete object;
    }
}

TEST_F(uOmRgPartsTest, theCharacterPicksThePartTypeAndThePartTypeTheMember) {
    // The id counts only together with the group: 0x1B gives 14 for a creature but 0 for an
    // object. Part type 0 is also the result for pairs without an entry, such as mech 0x02.
    const struct {
        u8 mGroup;
        u8 mId;
        u8 mPartType;
    } kCases[] = {
        {uCharacter::GroupHuman, 0x62, 15},   {uCharacter::GroupHuman, 0x63, 16},
        {uCharacter::GroupHuman, 0x01, 0},    {uCharacter::GroupMech, 0x00, 0},
        {uCharacter::GroupMech, 0x50, 0},     {uCharacter::GroupMech, 0x51, 1},
        {uCharacter::GroupMech, 0x13, 2},     {uCharacter::GroupMech, 0x54, 3},
        {uCharacter::GroupMech, 0x66, 4},     {uCharacter::GroupMech, 0x08, 5},
        {uCharacter::GroupMech, 0x80, 6},     {uCharacter::GroupMech, 0x37, 7},
        {uCharacter::GroupMech, 0x82, 8},     {uCharacter::GroupMech, 0x33, 9},
        {uCharacter::GroupMech, 0x84, 10},    {uCharacter::GroupMech, 0x41, 11},
        {uCharacter::GroupMech, 0x42, 12},    {uCharacter::GroupMech, 0x02, 0},
        {uCharacter::GroupMech, 0x05, 0},     {uCharacter::GroupCreature, 0x1B, 14},
        {uCharacter::GroupCreature, 0x1A, 0}, {uCharacter::GroupObject, 0x1B, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << int(c.mGroup) << " " << int(c.mId));
        PartsSource source;
        source.mGroup = c.mGroup;
        source.mId = c.mId;
        EXPECT_EQ(uOmRgParts::getPartType(source), c.mPartType);
    }
    PartsShell shell;
    shell.mGroup = 5;
    EXPECT_EQ(uOmRgParts::getPartType(shell), uOmRgParts::kTypeShell);

    // Indexed by part type, 0 to 18. Several types can share a member: 0 and 5 both give 0x30, and
    // 1, 3, 6 and 7 give 0x32. Type 19 is the first past the end and gives 0.
    const u8 kMembers[] = {0x30, 0x32, 0x31, 0x32, 0x38, 0x30, 0x32, 0x32, 0x33, 0x34,
                           0x35, 0x36, 0x37, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E};
    for (u8 type = 0; type < uOmRgParts::kPartTypeNum; ++type)
        EXPECT_EQ(uOmRgParts::getMemberType(type), kMembers[type]) << int(type);
    EXPECT_EQ(uOmRgParts::getMemberType(19), 0);

    // The piece made from a mech is the member of its part type, launched.
    PartsSource mech;
    mech.mGroup = uCharacter::GroupMech;
    mech.mId = 0x51;
    // Follows the whole chain: mech 0x51 gives part type 1, and type 1 gives member 0x32. The part
    // number 3 and size 1 must arrive in the piece unchanged.
    ASSERT_TRUE(uOmRgParts::spawnFromCharacter(&mech, 3, 1, at({1.0f, 2.0f, 3.0f})));
    uOmRgParts* piece = newest();
    ASSERT_NE(piece, nullptr);
    EXPECT_STREQ(piece->getClassInfo()->getName(), "uOmRgParts32");
    EXPECT_EQ(piece->mRgType, 1);
    EXPECT_EQ(piece->mPartsNo, 3);
    EXPECT_EQ(piece->mSize, 1);
    EXPECT_FALSE(uOmRgParts::spawnFromCharacter(nullptr, 0, 0, at({})));
}

TEST_F(uOmRgPartsTest, theLaunchWithTheFixedDrawsAndTheFirstFrame) {
    // Types 0 and 1 share their speeds and differ in spin, while type 13, the shell's piece, flies
    // up and forward at 10 before scaling.
    const struct {
        u8 mPartType;
        u8 mSize;
        ZeVector3 mSpeed;
        f32 mSpin;
    } kCases[] = {
        {0, 0, {3.0f * kOmRgPartsK, 2.0f * kOmRgPartsK, 3.0f * kOmRgPartsK}, 12.0f},
        {1, 2, {3.0f * kOmRgPartsK, 2.0f * kOmRgPartsK, 3.0f * kOmRgPartsK}, 6.0f},
        {13, 1, {3.0f * kOmRgPartsK, 10.0f * kOmRgPartsK, 10.0f * kOmRgPartsK}, 10.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.mPartType));
        ASSERT_TRUE(uOmRgParts::spawn(c.mPartType, 5, c.mSize, at({10.0f, 500.0f, 20.0f})));
        uOmRgParts* piece = newest();
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->getPos() == ZeVector3(10.0f, 500.0f, 20.0f));
        // The launch values are checked before the first frame, since that frame may replace them.
        // The shell's piece starts with the common life of 200 and then takes its own.
        EXPECT_TRUE(nearVec(piece->mSpd, c.mSpeed, 1e-5f));
        EXPECT_EQ(piece->mBoundNum, 6);
        EXPECT_EQ(piece->mPieceLife, 200.0f);
        EXPECT_FLOAT_EQ(piece->mResist, 0.981f);
        EXPECT_FLOAT_EQ(piece->mGravity, -0.95f);
        EXPECT_EQ(piece->mRotA[0], c.mSpin) << "never negated";
        EXPECT_EQ(piece->mRotA[1], c.mSpin);
        frame();
        ASSERT_TRUE(onFreeLine(piece));
        // Only the part given at the launch is shown. Its neighbours 4 and 6 would reveal a choice
        // that is off by one.
        for (u32 part : {0u, 4u, 5u, 6u, 255u})
            EXPECT_EQ(piece->isPartsDisp(part), part == 5) << part;
        EXPECT_FALSE(piece->mUCharFlag1 & uCharacter::Flag1Alive);
        EXPECT_TRUE(piece->mObjAdj.mSleep);
        EXPECT_TRUE(piece->mScrAdj.mSleep);
        if (c.mPartType == uOmRgParts::kTypeShell) {
            EXPECT_EQ(piece->mPieceLife, uOmRgParts39::kLife) << "its own life";
        }
        clearPieces();
    }

    // Past the tables nothing is made (the size and part tables would be read past them).
    EXPECT_FALSE(uOmRgParts::spawn(0, 0, 3, at({})));
    EXPECT_FALSE(uOmRgParts::spawn(19, 0, 0, at({})));
    EXPECT_EQ(newest(), nullptr);

    // A piece made from its record alone, never launched, ends on its first frame.
    auto* unlaunched = place<uOmRgParts30>({});
    frame(3);
    EXPECT_FALSE(isOnLine(unlaunched));
}

TEST_F(uOmRgPartsTest, aPieceEndsByItsLifeOrAtItsSixthBounce) {
    const struct {
        u8 mPartType;
        u32 mFrames;
    } kCases[] = {{0, 203}, {13, 63}};
    // The count is one set-up frame, the life, and two frames to leave the line: 1 + 200 + 2 =
    // 203. The shell's piece lives for 60, which gives 63.
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.mPartType));
        // From this height, and with no floor added yet, the piece cannot bounce, so only its life
        // can end it.
        ASSERT_TRUE(uOmRgParts::spawn(c.mPartType, 0, 0, at({0.0f, 100000.0f, 0.0f})));
        // The first frame sets it up, the last update kills it and it leaves its line two frames later.
        EXPECT_EQ(framesLived(newest(), 400), c.mFrames);
    }

    ASSERT_NO_FATAL_FAILURE(addFloorMesh());
    ASSERT_TRUE(uOmRgParts::spawn(0, 0, 0, at({0.0f, 30.0f, 0.0f})));
    uOmRgParts* piece = newest();
    ASSERT_NE(piece, nullptr);
    frame();
    u32 bounces = 0;
    u8 left = piece->mBoundNum;
    u32 frames = 0;
    // The line is checked before each access, because the piece may be gone after a frame. A
    // killed piece stays on the line for a moment, which is how the sixth bounce can still be
    // read.
    while (frames < 300 && onFreeLine(piece)) {
        const f32 spin = std::fabs(piece->mRotA[0]);
        frame();
        ++frames;
        if (onFreeLine(piece) && piece->mBoundNum != left) {
            // The spin after a bounce: 2 divided by the bounces left before it, plus the base.
            EXPECT_NEAR(std::fabs(piece->mRotA[0]), 2.0f / f32(left) + 10.0f, 1e-5f) << spin;
            ++bounces;
            left = piece->mBoundNum;
        }
    }
    EXPECT_FALSE(onFreeLine(piece));
    EXPECT_EQ(bounces, 6u) << "killed at its sixth bounce";
    EXPECT_EQ(left, 0);
    // Fewer frames than the life of 200, so the bounces ended the piece and not its age.
    EXPECT_LT(frames, 200u);
}

TEST_F(uOmRgPartsTest, theDebrisAndPartsPagesFollowTheObjectsPageInTheirOrder) {
    uOm8201 debris;
    uOmRgParts3b part;
    const struct {
        uOm* mpObject;
        std::vector<std::string> mNames;
    } kCases[] = {
        {&debris,
         {"Om8201", "Om8201 Param", "mType", "mBoundNum", "mIsVirtualHit", "mLife", "mResist", "mGravity",
          "mFloorHeight", "mRot", "", "mResMan", ""}},
        {&part,
         {"OmRgParts", "OmRgParts Param", "mRgType", "mPartsNo", "mSize", "mBoundNum", "mLife", "mResist",
          "mGravity", "mRotA[0]", "mRotA[1]", "", "", "uOmRgParts3b", "uOmRgParts3b Param", "", "mResMan",
          ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mNames[0]);
        ZePropertyList list;
        c.mpObject->registerProperties(list);
        u32 first = 0;
        for (u32 i = 0; i < list.count(); ++i) {
            // mNetFlag is the last named entry of the shared page. Adding 2 steps over it and the
            // entry that closes the page.
            if (std::string(list.at(i)->getName()) == "mNetFlag")
                first = i + 2;  // past the end of the page "Om"
        }
        ASSERT_GT(first, 0u);
        // The exact count shows that no further entry follows, and it keeps the lookups below
        // within the list.
        ASSERT_EQ(list.count(), first + c.mNames.size());
        for (u32 i = 0; i < c.mNames.size(); ++i)
            EXPECT_EQ(list.at(first + i)->getName(), c.mNames[i]) << i;
    }
}
