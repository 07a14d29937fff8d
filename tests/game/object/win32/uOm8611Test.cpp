/*
 * Covers a family of twelve related props: their registration, the event bits they clear or raise,
 * their physics bodies, one that breaks on a hit and one that hangs until an event drops it. The
 * helpers write a member's files, place it and set its user work before the first frame, because
 * the start acts on those words. Mission event words 9 and 10 are shared by the tests and outlive
 * a prop, so they are reset between cases and in the teardown.
 */
#include "uOm8611.h"
#include "../OmTestRig.h"
#include "cHitParam.h"
#include "cThink.h"
#include "uShellEffect.h"
#include "uShellModel.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

// Adds nothing to its base; the break test needs a shell object whose hit parent it can set.
class TestShell : public uShellModel {
    ZE_CLASS(TestShell, uShellModel)
};
ZE_CLASS_DEFINE(TestShell, uShellModel, Unit)

}  // namespace

class Om8611Test : public OmTestRig {
protected:
    // Event words, game mode and online state live outside the fixture, so they are put back here
    // or they would leak into the next test.
    void TearDown() override {
        for (u32 word : {9u, 10u})
            mpMain->mMissionEventFlag[word] = 0;
        sAreaManager::getInstance()->mGameMode = 0;
        setOnline(false);
        OmTestRig::TearDown();
    }
    /// The files of member `digits` with its model in `folder`, three hit nodes and its optional bank,
    /// layout and material.
    rSoundRequest* writeMember(const std::string& digits, const std::string& folder, bool bank, bool layout,
                               const char* material = nullptr) {
        // Folder and file name are separate because a member may use another's folder: 8668 has
        // its model in the folder of 8640.
        writeModel("model\\om\\om" + folder + "\\om" + digits, 4, false);
        writeCollision("collision\\om\\om" + digits + "\\om" + digits, 3);
        if (layout)
            writeBoxLayout("tool\\Havok\\LinkCollision\\om" + digits, {20.0f, 20.0f, 20.0f}, 5.0f);
        if (material)
            writeSound(material, 1);
        // Null when no bank was asked for, so only the members written with one can be compared by
        // their sounds.
        return bank ? writeSound("OM\\OM_" + upper(digits) + "\\OM_" + upper(digits), 14) : nullptr;
    }
    static std::string upper(std::string text) {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    uOm863d* breakable(u32 eventWord) {
        mpBank = writeMember("863d", "863d", true, false, "MT\\MT_METAL\\MT_METAL");
        writeEffects({0x0600006D, 215});
        uOm863d* prop = place<uOm863d>(kAt);
        // Must be set before the first frame, as the start reads it to find the event bit.
        prop->mUserWork[1] = eventWord;
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        takeSounds();
        takeEffects();
        return prop;
    }
    uOm8668* hanging(u32 dropWord) {
        mpBank = writeMember("8668", "8640", true, true, "MT\\MT_HAVOK_TANK\\MT_TANK");
        uOm8668* prop = place<uOm8668>(kAt);
        // Here 0 means that no event drops the prop, unlike word 1, where 0 names the top bit.
        prop->mUserWork[8] = dropWord;
        frame(2);
        takeSounds();
        return prop;
    }

    static inline const ZeVector3 kAt{0.0f, 300.0f, 0.0f};
    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8611Test, theTwelveClassesRegisterUnderTheFamilyWithTheirBrains) {
    const struct {
        const char* mpName;
        u32 mId;
        const char* mpParent;
    } cases[] = {{"uOm8611", 0x06861100, "uOm86XX"}, {"uOm861a", 0x06861A00, "uOm8611"},
                 {"uOm863d", 0x06863D00, "uOm8611"}, {"uOm820f", 0x06820F00, "uOm8611"},
                 {"uOm8222", 0x06822200, "uOm8611"}, {"uOm8640", 0x06864000, "uOm8611"},
                 {"uOm8641", 0x06864100, "uOm8611"}, {"uOm8668", 0x06866800, "uOm8611"},
                 {"uOm8676", 0x06867600, "uOm8611"}, {"uOm8679", 0x06867900, "uOm8611"},
                 {"uOm867a", 0x06867A00, "uOm8611"}, {"uOm867b", 0x06867B00, "uOm8611"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getName(), c.mpName);
        EXPECT_EQ(record->getParent(), ZeClassInfo::findByName(c.mpParent));
        // The brain's id is built from the middle digits of the prop's: 0x06863D00 shifted right
        // by 8 and masked gives 0x863D, and so 0x1B06863D.
        const ZeClassInfo* brain = ZeClassInfo::findById(0x1B060000 | (c.mId >> 8 & 0xFFFF));
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->getParent(), ZeClassInfo::findByName("cThinkOm86xx"));
        // The created object belongs to the caller, so the pointer deletes it at the end of each
        // round.
        std::unique_ptr<ZeObject> object(record->create());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(static_cast<uOm*>(object.get())->mGITK, c.mId);
    }
}

TEST_F(Om8611Test, eachStartReArmsItsOwnEventBitAndNoAttackDamagesTheFamily) {
    writeMember("8611", "8611", false, false, "MT\\MT_HAVOK_HARD_METAL\\MT_HAVOK_HARD_METAL");
    // Bits count down from the top and the word is taken modulo 32: 33 becomes 1 and gives
    // 0x40000000, while 0xFFFFFFFF becomes 31 and gives 0x1.
    const struct {
        u32 mWord;
        u32 mBit;
    } cases[] = {{0, 0x80000000u}, {1, 0x40000000u}, {33, 0x40000000u}, {0xFFFFFFFF, 0x1u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWord);
        // With every bit set beforehand, the comparison shows both that the prop's own bit was
        // cleared and that no other was touched.
        mpMain->mMissionEventFlag[9] = 0xFFFFFFFFu;
        uOm8611* prop = place<uOm8611>(kAt);
        prop->mUserWork[1] = c.mWord;
        frame(2);
        ASSERT_TRUE(isOnLine(prop));
        EXPECT_EQ(mpMain->mMissionEventFlag[9], ~c.mBit);
        cHitParam attack;
        EXPECT_EQ(prop->filterDamageByNode(500, 0, attack), 0);
        // Raised by hand as if a fatal hit had landed; the mode must still be 0 three frames
        // later.
        prop->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
        frame(3);
        EXPECT_EQ(prop->mRno1, 0) << "no mode is ever applied";
        prop->kill();
        frame(2);
    }
}

TEST_F(Om8611Test, theFixedBodyMembersStayPutAndTheSceneryHasNoBody) {
    writeMember("8640", "8640", false, true);
    writeMember("867a", "867a", false, true);
    writeMember("8641", "8641", false, false);
    writeMember("820f", "820f", false, false);
    // Only the difference is compared, so bodies that exist already do not matter. Four props are
    // placed and two of them get a body.
    const u32 before = bodyNum();
    uOm8611* fixed[] = {place<uOm8640>(kAt), place<uOm867a>(kAt + ZeVector3(500.0f, 0.0f, 0.0f))};
    uOm8641* plain = place<uOm8641>(kAt + ZeVector3(-500.0f, 0.0f, 0.0f));
    uOm820f* small = place<uOm820f>(kAt + ZeVector3(0.0f, 0.0f, 500.0f));
    frame(2);
    EXPECT_EQ(bodyNum() - before, 2u);
    EXPECT_EQ(plain->mpHavokBody, nullptr);
    EXPECT_EQ(small->getScale(), ZeVector3(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(fixed[1]->mLifeMax, 50.0f) << "its own record";
    for (uOm8611* prop : fixed) {
        ASSERT_NE(prop->mpHavokBody, nullptr);
        const ZeVector3 start = prop->getPos();
        // Thirty frames are enough for a body under gravity to drop far more than the tolerance.
        frame(30);
        ZeVector3 position;
        ZeQuaternion rotation;
        sHavok::spInstance->getBodyTransform(position, rotation, prop->mpHavokBody);
        EXPECT_LT(length(position - start), 1e-2f) << "fixed under gravity";
    }
}

TEST_F(Om8611Test, aHitOnNodeZeroBreaksItOnceRaisesItsEventAndAwardsThePlayerBehindTheAttack) {
    sAreaManager::getInstance()->mGameMode = 3;  // the chain keeps the awards' total
    uOm86XX* player = place<uOm86XX>({0.0f, 0.0f, 1000.0f});
    player->mControlStatus = uCharacter::ControlPlayer;
    uOm86XX* computer = place<uOm86XX>({0.0f, 0.0f, -1000.0f});
    computer->mControlStatus = uCharacter::ControlEnemy;
    // The shell stays owned by the test and is never placed. Its hit parent is what leads the
    // award back to the player.
    auto shell = std::make_unique<TestShell>();
    shell->mpHitParent = player;
    const struct {
        const char* mpName;
        cUnit* mpAttacker;
        bool mIsAwarded;
    } cases[] = {
        {"the player", player, true},
        {"a shell of the player", shell.get(), true},
        {"a computer unit", computer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm863d* prop = breakable(0);
        // The start moves the prop by a fixed offset from where it was placed.
        EXPECT_EQ(prop->getPos(), kAt + ZeVector3(486.5479f, 95.5935f, 557.7145f));
        EXPECT_EQ(prop->mSynchroFlag, 1u);
        // Emptied for each case so that the total holds this break's award alone.
        mpMain->game().mChain = {};
        prop->mMutekiTimer = 1000.0f;  // the base handling takes no damage
        // Node 2 is hit first, while the prop is whole, to show that only node 0 breaks it.
        prop->receiveHit(prop->mHit.getNode(2), nullptr, c.mpAttacker);
        EXPECT_EQ(prop->mBreakFlag, 0u) << "another node runs only the base handling";
        EXPECT_TRUE(prop->isPartsDisp(0));
        prop->receiveHit(prop->mHit.getNode(0), nullptr, c.mpAttacker);
        EXPECT_EQ(prop->mBreakFlag, 1u);
        EXPECT_FALSE(prop->mHit.getNode(0)->mEntry);
        EXPECT_FALSE(prop->mObjAdj.getNode(0)->mEntry);
        EXPECT_EQ(mpMain->mMissionEventFlag[9], 0x80000000u);
        EXPECT_EQ((std::vector<bool>{prop->isPartsDisp(0), prop->isPartsDisp(1), prop->isPartsDisp(3)}),
                  (std::vector<bool>{false, true, true}));
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(215)});
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 13}}));
        EXPECT_EQ(mpMain->game().mChain.mTotal, c.mIsAwarded ? 5u : 0u);
        EXPECT_EQ(prop->getScoreA(), 0) << "the award is cleared either way";
        // The flag was 1 after the start. It is cleared by hand to see whether the next frame
        // raises it again.
        prop->mSynchroFlag = 0;
        frame(1);
        EXPECT_EQ(prop->mSynchroFlag, 0u) << "no more sync once broken";
        // The next case compares the whole word, so the bit raised here must not remain.
        mpMain->mMissionEventFlag[9] = 0;
        prop->kill();
        frame(2);
    }
}

TEST_F(Om8611Test, theHangingPropFallsOfflineOnItsEventAndAPlacementWithTheBitSetEnds) {
    uOm8668* never = hanging(0);
    // All bits are set, yet the prop stays, because its drop word of 0 selects none of them.
    mpMain->mMissionEventFlag[10] = 0xFFFFFFFFu;
    frame(5);
    EXPECT_EQ(never->mpHavokBody, nullptr);
    EXPECT_EQ(never->getPos(), kAt) << "held in place";
    never->kill();
    frame(2);
    // Cleared before the next placement, since a prop that finds its bit set at its start ends at
    // once.
    mpMain->mMissionEventFlag[10] = 0;

    setOnline(true);
    uOm8668* online = hanging(3);
    mpMain->mMissionEventFlag[10] = 0x80000000u >> 3;
    frame(5);
    EXPECT_EQ(online->mpHavokBody, nullptr) << "never online";
    online->kill();
    frame(2);
    setOnline(false);
    mpMain->mMissionEventFlag[10] = 0;

    uOm8668* prop = hanging(3);
    frame(5);
    EXPECT_EQ(prop->mpHavokBody, nullptr);
    // Drop word 3 selects 0x80000000 >> 3, which is 0x10000000. The body is created only in the
    // frame that sees the bit, and the sound comes with it.
    mpMain->mMissionEventFlag[10] = 0x80000000u >> 3;
    frame(1);
    ASSERT_NE(prop->mpHavokBody, nullptr);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
    frame(30);
    EXPECT_LT(prop->getPos().y, kAt.y) << "it falls and the object follows";
    prop->kill();
    frame(2);

    // The bit is still set from the fall above, and this placement depends on that.
    uOm8668* again = hanging(3);
    EXPECT_TRUE(again->mStatus & uCharacter::StatusDeathHandled);
    frame(5);
    EXPECT_FALSE(isOnLine(again)) << "fallen before: ended at its start";
}
