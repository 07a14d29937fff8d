/*
 * Exercises a family of breakable props from class registration to the moment one breaks. Hits are
 * made with real attack and damage nodes: they lower the prop's life and set marks in mUCharFlag0,
 * which the brain's think turns into an action number in mActReqNo, 0 for idle, 3 for a reaction
 * and 4 for the break. Online, a break is also queued with the item manager, whose move delivers
 * it as a received block. The network flags, the queue and the mission event words live in
 * singletons, so the tests reset them or measure from a baseline.
 */
#include "Om86Family.h"
#include "FighterTestSupport.h"
#include "OmShared.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cThinkOm.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "uOm8603.h"
#include "uOm860b.h"
#include "uOm860c.h"
#include "uOm860d.h"
#include "uOm860f.h"
#include "uOm8610.h"
#include "uOm862f.h"
#include "uOm865e.h"
#include "uOm86xx.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

/// A breakable prop of the tests' own, for the brain and the shared operations.
class TestProp : public uOm86XX {
    ZE_CLASS(TestProp, uOm86XX)
public:
    TestProp() { mGroup = GroupObject; }
};
ZE_CLASS_DEFINE(TestProp, uOm86XX, Unit)

/// A prop that attacks never destroy.
class SturdyProp : public TestProp {
    ZE_CLASS(SturdyProp, TestProp)
public:
    // The damage becomes 0 before it reaches the life, yet the hit itself is still counted, so the
    // brain goes on reacting to it.
    s32 filterDamageByNode(s32 damage, u32 /*node*/, const cHitParam& /*record*/) override {
        return OmShared::ignoreDamage(damage);
    }
};
ZE_CLASS_DEFINE(SturdyProp, TestProp, Unit)

/// A player's prop striking another through the hit path: each hit a new attack of its points on the other's
/// damage node.
struct PlayerStrike {
    /// `prop` of life 30 with a damage node, and the striker with its contact node of an attack kind the
    /// prop's level admits.
    void setUp(uOm& prop) {
        prop.mLifeMax = prop.mLife = 30.0f;
        prop.mDestructionLevel = kKind;
        // A fatal assertion in a helper returns from that helper only, so callers wrap setUp and
        // hit in ASSERT_NO_FATAL_FAILURE to keep a half-built strike from being used.
        ASSERT_TRUE(prop.mHit.init(&prop, 1, true));
        mpDamage = prop.mHit.addNode(cHitTree::Node::TypeDamage, 0);
        mStriker.mControlStatus = uCharacter::ControlPlayer;
        ASSERT_TRUE(mStriker.mHit.init(&mStriker, 1, false));
        mpAttack = mStriker.mHit.addNode(cHitTree::Node::TypeContact, 0);
        ASSERT_TRUE(mpDamage && mpAttack);
        // The level is a bit mask and one shared bit admits the attack: against a prop of 0x1, a
        // kind of 0x3 does damage and 0x2 does none.
        mpAttack->getAtckParam()->mParam.DestructionLevel = kKind;
    }
    void hit(uOm& prop, s32 points) {
        cAtckParam& record = *mpAttack->getAtckParam();
        record.mParam.Point = points;
        // The new id and the two resets below clear what the previous hit left behind, so one pair
        // of nodes can strike the same prop again and again within a test.
        mpAttack->mUniqueID = cHitUniqueID::newId();
        mpDamage->getDmgParam()->mNum = 0;
        prop.mHit.mpDmgInfo->Flag = false;
        // True here does not mean that life was lost: an attack kind outside the prop's level also
        // has to pass this assertion, with the life unchanged.
        ASSERT_TRUE(cHit::applyDamage(mpAttack, mpDamage, &record, prop.getPos()));
        cHit::notifyHit(mpAttack, mpDamage);
    }

    static constexpr u32 kKind = 0x1;
    TestProp mStriker;
    // Both stay null until setUp has run, and this struct never frees them. mpDamage comes from
    // the struck prop's hit tree and mpAttack from the striker's, so the prop has to outlive the
    // last hit.
    cHitTree::Node* mpDamage = nullptr;
    cHitTree::Node* mpAttack = nullptr;
};

constexpr u32 kHit = uCharacter::Flag0Damaged;
constexpr u32 kLifeOut = uCharacter::Flag0LifeOut;

}  // namespace

class Om86FamilyTest : public CharacterTest {
protected:
    // GoogleTest runs this after a fatal assertion too, so an online case that stops halfway
    // cannot leave the next test online.
    void TearDown() override {
        sNetwork::spInstance->mNetFlags = 0;
        CharacterTest::TearDown();
    }
};

TEST_F(Om86FamilyTest, eachMemberIsCreatedByItsIdAndTheFamilyRecordsCreateNothing) {
    // The macro pastes the digits into the name, the id and the type: 861b gives "uOm861b",
    // 0x06861b00 and sizeof(uOm861b). In the parent column uOm86xx and uOm86XX are two different
    // classes told apart by letter case alone, so keep the spelling exact.
    const struct {
        const char* mpName;
        u32 mId;
        u32 mSize;
        const char* mpParent;
    } cases[] = {
#define OM86_PLAIN_CASE(Digits) {"uOm" #Digits, 0x06##Digits##00, sizeof(uOm##Digits), "uOm86xx"},
        OM86_PLAIN_CASE(861b) OM86_PLAIN_CASE(861c) OM86_PLAIN_CASE(861d) OM86_PLAIN_CASE(861e)
            OM86_PLAIN_CASE(861f) OM86_PLAIN_CASE(8620) OM86_PLAIN_CASE(8621) OM86_PLAIN_CASE(8622)
                OM86_PLAIN_CASE(8623) OM86_PLAIN_CASE(8624) OM86_PLAIN_CASE(8625) OM86_PLAIN_CASE(8626)
                    OM86_PLAIN_CASE(8627) OM86_PLAIN_CASE(8628) OM86_PLAIN_CASE(8629) OM86_PLAIN_CASE(862a)
                        OM86_PLAIN_CASE(862b)
#undef OM86_PLAIN_CASE
                            {"uOm860c", 0x06860C00, sizeof(uOm860c), "uOm86xx"},
        {"uOm8648", 0x06864800, sizeof(uOm8648), "uOm86xx"},
        {"uOm862f", 0x06862F00, sizeof(uOm862f), "uOm86xx"},
        {"uOm8632", 0x06863200, sizeof(uOm8632), "uOm86xx"},
        {"uOm8635", 0x06863500, sizeof(uOm8635), "uOm86xx"},
        {"uOm8603", 0x06860300, sizeof(uOm8603), "uOm86XX"},
        {"uOm8616", 0x06861600, sizeof(uOm8616), "uOm86XX"},
        {"uOm8600", 0x06860000, sizeof(uOm8600), "uOm86XX"},
        {"uOm860b", 0x06860B00, sizeof(uOm860b), "uOm86XX"},
        {"uOm860d", 0x06860D00, sizeof(uOm860d), "uOm86XX"},
        {"uOm860f", 0x06860F00, sizeof(uOm860f), "uOm86XX"},
        {"uOm8610", 0x06861000, sizeof(uOm8610), "uOm86XX"},
        {"uOm865e", 0x06865E00, sizeof(uOm865e), "uOm86XX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getName(), c.mpName);
        EXPECT_EQ(record->getParent(), ZeClassInfo::findByName(c.mpParent));
        // Catches a record registered with the size of another class, which the name and parent
        // checks would let through.
        EXPECT_EQ(record->getObjectSize(), c.mSize);
        ZeObject* object = record->create();
        ASSERT_NE(object, nullptr);
        // The object has to lead back to the very record that made it, which fails if a class was
        // registered without overriding its class info.
        EXPECT_EQ(object->getClassInfo(), record);
        delete object;
    }
    for (const char* name : {"uOm86XX", "uOm86xx", "cThinkOm86xx"}) {
        SCOPED_TRACE(name);
        const ZeClassInfo* record = ZeClassInfo::findByName(name);
        ASSERT_NE(record, nullptr);
        // Only creation through the record is refused. The brain class can still be constructed
        // directly, as the tests below do with cThinkOm86xx.
        EXPECT_EQ(record->create(), nullptr);
    }
    EXPECT_EQ(ZeClassInfo::findByName("cThinkOm86xx")->getParent(), ZeClassInfo::findByName("cThinkOm"));

    // The brains, by their ids under the standard brain.
    const struct {
        const char* mpName;
        // Here the four digits fill the low end of the id, with no trailing 00 as in the prop ids:
        // 861b gives 0x1B06861b.
        u32 mId;
    } brains[] = {
#define OM86_BRAIN_CASE(Digits) {"cThinkOm" #Digits, 0x1B06##Digits},
        OM86_BRAIN_CASE(860b) OM86_BRAIN_CASE(860c) OM86_BRAIN_CASE(8648) OM86_BRAIN_CASE(862f)
            OM86_BRAIN_CASE(8632) OM86_BRAIN_CASE(8635) OM86_BRAIN_CASE(861b) OM86_BRAIN_CASE(861c)
                OM86_BRAIN_CASE(861d) OM86_BRAIN_CASE(861e) OM86_BRAIN_CASE(861f) OM86_BRAIN_CASE(8620)
                    OM86_BRAIN_CASE(8621) OM86_BRAIN_CASE(8622) OM86_BRAIN_CASE(8623) OM86_BRAIN_CASE(8624)
                        OM86_BRAIN_CASE(8625) OM86_BRAIN_CASE(8626) OM86_BRAIN_CASE(8627)
                            OM86_BRAIN_CASE(8628) OM86_BRAIN_CASE(8629) OM86_BRAIN_CASE(862a)
                                OM86_BRAIN_CASE(862b) OM86_BRAIN_CASE(860f) OM86_BRAIN_CASE(8610)
                                    OM86_BRAIN_CASE(865e)
#undef OM86_BRAIN_CASE
    };
    for (const auto& c : brains) {
        SCOPED_TRACE(c.mpName);
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getName(), c.mpName);
        EXPECT_EQ(record->getParent(), ZeClassInfo::findByName("cThinkOm86xx"));
        cThink* brain = cThink::createById(c.mId);
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->getClassInfo(), record);
        delete brain;
    }
}

TEST_F(Om86FamilyTest, thePlainPreFracturedMembersTakeTheirTableValuesAndNoStageCollisionSweep) {
    // Two rows depart from the pattern: 0x06862A00 has an anchor reaction of 3 instead of 1, and
    // 0x06862B00 has a life of 1000 instead of 1 and a destruction level without the bit
    // 0x04000000.
    const struct {
        u32 mId;
        u32 mLastPieceNo;
        f32 mSwayScale;
        u32 mDrawOffBits;
        s16 mLife;
        u8 mAnchorReaction;
        u32 mMaterial;
        u32 mDestructionLevel;
    } cases[] = {
        {0x06861B00, 5, 1.0f, 1, 1, 1, 21, 0x04017FFF},    {0x06861C00, 3, 0.8f, 1, 1, 1, 21, 0x04017FFF},
        {0x06861D00, 2, 0.7f, 1, 1, 1, 21, 0x04017FFF},    {0x06861E00, 2, 0.6f, 1, 1, 1, 21, 0x04017FFF},
        {0x06861F00, 19, 0.0f, 1, 1, 1, 21, 0x04017FFF},   {0x06862000, 6, 1.0f, 0, 1, 1, 22, 0x04017FFF},
        {0x06862100, 6, 1.0f, 0, 1, 1, 3, 0x04017FFF},     {0x06862200, 4, 1.0f, 0, 1, 1, 3, 0x04017FFF},
        {0x06862300, 4, 1.0f, 0, 1, 1, 3, 0x04017FFF},     {0x06862400, 4, 1.0f, 0, 1, 1, 3, 0x04017FFF},
        {0x06862500, 3, 1.0f, 0, 1, 1, 3, 0x04017FFF},     {0x06862600, 4, 1.0f, 0, 1, 1, 3, 0x04017FFF},
        {0x06862700, 3, 1.0f, 0, 1, 1, 3, 0x04017FFF},     {0x06862800, 4, 1.0f, 0, 1, 1, 3, 0x04017FFF},
        {0x06862900, 3, 1.0f, 0, 1, 1, 22, 0x04017FFF},    {0x06862A00, 6, 1.0f, 0, 1, 3, 3, 0x04017FFF},
        {0x06862B00, 9, 1.0f, 0, 1000, 1, 21, 0x00017FFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        const ZeClassInfo* record = ZeClassInfo::findById(c.mId);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<uOm86xx> prop(zeCast<uOm86xx>(record->create()));
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->mLastPieceNo, c.mLastPieceNo);
        // Exact comparison of floats holds because both sides come from the same literal with no
        // arithmetic in between; a computed scale would need a tolerance.
        EXPECT_EQ(prop->mSwayScale, c.mSwayScale);
        EXPECT_EQ(prop->mDrawOffBits, c.mDrawOffBits);
        EXPECT_EQ(prop->mGITK, c.mId);
        EXPECT_FALSE(prop->mUCharFlag1 & uCharacter::Flag1Alive) << "the screen adjust sweeps no stage";
        ASSERT_NE(prop->mpInitParam, nullptr);
        EXPECT_EQ(prop->mpInitParam->mLife, c.mLife);
        // The energy of 0 here and the score of 5 below are common to all rows, so they have no
        // column in the table.
        EXPECT_EQ(prop->mpInitParam->mEnergy, 0);
        EXPECT_EQ(prop->mpInitParam->mAnchorReaction, c.mAnchorReaction);
        EXPECT_EQ(prop->mpInitParam->mMaterial, c.mMaterial);
        EXPECT_EQ(prop->mpInitParam->mDestructionLevel, c.mDestructionLevel);
        EXPECT_EQ(prop->mpInitParam->mScore, 5);
    }
    // Of the single-body members only the wire mesh sweeps no stage, and it takes part in network sync.
    const uOm862f mesh;
    EXPECT_FALSE(mesh.mUCharFlag1 & uCharacter::Flag1Alive);
    EXPECT_TRUE(mesh.mNetFlag);
    EXPECT_TRUE(uOm8632().mUCharFlag1 & uCharacter::Flag1Alive);
    EXPECT_TRUE(uOm8635().mUCharFlag1 & uCharacter::Flag1Alive);
}

TEST_F(Om86FamilyTest, theStandardBrainRequestsIdleAReactionOrTheBreakAndSendsTheBreakOnline) {
    // Marks that the brain asked for nothing, which differs from asking for idle, 0. The two busy
    // cases expect it because think returns before making a request.
    constexpr u16 kNone = uCharacter::kNoAction;
    const struct {
        const char* mpName;
        bool mIsOnline;
        u8 mNetFlag;
        // A received block counts only online and only if its first word is 2. With 1 there, or
        // with the same block offline, the brain requests idle.
        u8 mReceived;
        u32 mWord0;
        u32 mFlag0;
        u32 mFlag1;
        u32 mStatus;
        bool mIsBusy;
        u16 mRequest;
        bool mIsSent;
    } cases[] = {
        {"no hit", false, 0, 0, 0, 0, 0, 0, false, 0, false},
        {"a counted hit", false, 0, 0, 0, kHit, 0, 0, false, 3, false},
        {"the life out offline", false, 1, 0, 0, kHit | kLifeOut, 0, 0, false, 4, false},
        {"the life out online", true, 1, 0, 0, kHit | kLifeOut, 0, 0, false, 4, true},
        {"the life out online without net sync", true, 0, 0, 0, kHit | kLifeOut, 0, 0, false, 4, false},
        {"a received break", true, 1, 1, 2, 0, 0, 0, false, 4, false},
        {"a received block of another kind", true, 1, 1, 1, 0, 0, 0, false, 0, false},
        {"a block received offline", false, 1, 1, 2, 0, 0, 0, false, 0, false},
        {"its think switched off", false, 0, 0, 0, kHit, uCharacter::Flag1SkipThink, 0, true, kNone, false},
        {"a reaction running", false, 0, 0, 0, kHit, 0, uCharacter::StatusDeathAction, true, kNone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        sNetwork::spInstance->mNetFlags = c.mIsOnline ? u32(sNetwork::NetFlagOnline) : 0u;
        // A new prop for each case keeps the marks, the received block and the request of one case
        // out of the next.
        TestProp prop;
        prop.mNetFlag = c.mNetFlag;
        prop.mReceiveFlag = c.mReceived;
        prop.mReceiveData[0] = c.mWord0;
        prop.mUCharFlag0 = c.mFlag0;
        prop.mUCharFlag1 = c.mFlag1;
        prop.mStatus = c.mStatus;
        cThinkOm86xx brain;
        // Serves twice: subtracted from the later count it gives the requests made by this think
        // alone, and it is also the index of the new request, read below.
        const u32 sent = sItemManager::spInstance->getRequestNum();
        EXPECT_EQ(brain.think(&prop), c.mIsBusy);
        EXPECT_EQ(prop.mActReqNo, c.mRequest);
        // Fatal on purpose, since getRequest(sent) below relies on that entry being there.
        ASSERT_EQ(sItemManager::spInstance->getRequestNum() - sent, c.mIsSent ? 1u : 0u);
        if (!c.mIsBusy) {
            // Taking the mark keeps one hit from being answered again at the next think. A busy
            // brain makes no such promise, so those cases are left out.
            EXPECT_FALSE(prop.mUCharFlag0 & kHit) << "the hit mark is taken";
        }
        if (c.mIsOnline && c.mNetFlag && c.mReceived) {
            EXPECT_EQ(prop.mReceiveFlag, 0) << "the block is read";
        }
        if (!c.mIsSent)
            continue;
        const sItemManager::Request& request = sItemManager::spInstance->getRequest(sent);
        EXPECT_EQ(request.mCode, sItemManager::CodeObjectData);
        EXPECT_EQ(request.mpItem, &prop);
        EXPECT_EQ(request.mSubCode, 3u);
        EXPECT_EQ(request.mWords[0], 2u);
        EXPECT_EQ(prop.mReceiveFlag, 0) << "this machine's copy waits for the item manager's move";
        sItemManager::spInstance->move();
        EXPECT_EQ(prop.mReceiveFlag, 1) << "this machine's copy has the block too";
        EXPECT_EQ(prop.mReceiveData[0], 2u);
    }
    // Without a character think reports busy, so a caller sees the same result as for a prop that
    // must not act.
    EXPECT_TRUE(cThinkOm86xx().think(nullptr));
}

TEST_F(Om86FamilyTest, objectDataReachesThisMachinesObjectAtTheNextMoveAndNeverADeletedOne) {
    sItemManager& items = *sItemManager::spInstance;
    // Delivers whatever earlier tests left queued; the counts below are absolute and need an empty
    // queue.
    items.move();
    auto gone = std::make_unique<TestProp>();
    TestProp kept;
    // The two blocks differ from the second word on. The kept prop is sent `second` and then
    // `first`, so a 7 in that word proves the order; delivery the other way round would leave 1.
    const u32 first[5] = {2, 7, 8, 9, 10};
    const u32 second[5] = {2, 1, 1, 1, 1};
    ASSERT_TRUE(items.requestObjectData(gone.get(), 3, first));
    ASSERT_TRUE(items.requestObjectData(&kept, 3, second));
    ASSERT_TRUE(items.requestObjectData(&kept, 3, first));
    EXPECT_FALSE(kept.mReceiveFlag) << "queued until the move";
    EXPECT_EQ(items.getDeliveryNum(), 3u);
    // Deletes the object while its block is still queued. The count must drop from 3 to 2 at once,
    // before the move, or the move would write to freed memory.
    gone.reset();
    EXPECT_EQ(items.getDeliveryNum(), 2u) << "a deleted object's block is dropped";
    items.move();
    EXPECT_TRUE(kept.mReceiveFlag);
    EXPECT_EQ(kept.mReceiveData[1], 7u) << "delivered in their order";
    EXPECT_EQ(items.getDeliveryNum(), 0u);
    EXPECT_FALSE(items.requestObjectData(nullptr, 3, first));
}

TEST_F(Om86FamilyTest, hitsThroughTheHitPathMakeTheBrainReactAndBreak) {
    TestProp prop;
    PlayerStrike strike;
    ASSERT_NO_FATAL_FAILURE(strike.setUp(prop));
    cThinkOm86xx brain;
    // An attack kind outside the prop's level neither damages it nor counts as a hit.
    const struct {
        u32 mKind;
        s32 mPoints;
        f32 mLife;
        // The life carries over from row to row, so their order matters: 30 stays 30 with the kind
        // 0x2, then falls to 20 and 10, and the last 15 points stop at 0 instead of going to -5.
        u16 mRequest;
    } cases[] = {{0x2, 10, 30.0f, 0}, {0x1, 10, 20.0f, 3}, {0x3, 10, 10.0f, 3}, {0x1, 15, 0.0f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mKind << " " << c.mPoints);
        strike.mpAttack->getAtckParam()->mParam.DestructionLevel = c.mKind;
        ASSERT_NO_FATAL_FAILURE(strike.hit(prop, c.mPoints));
        EXPECT_EQ(prop.mLife, c.mLife);
        brain.think(&prop);
        EXPECT_EQ(prop.mActReqNo, c.mRequest);
        // Puts the request back so that the next row sees its own answer and not this one.
        prop.mActReqNo = uCharacter::kNoAction;
    }
}

TEST_F(Om86FamilyTest, withIgnoreDamageEveryHitIsAReactionAndNoneABreak) {
    SturdyProp prop;
    PlayerStrike strike;
    ASSERT_NO_FATAL_FAILURE(strike.setUp(prop));
    cThinkOm86xx brain;
    // 30 equals the whole life and 1000 is far beyond it, so without the filter either would break
    // the prop.
    for (s32 points : {10, 30, 1000}) {
        SCOPED_TRACE(points);
        ASSERT_NO_FATAL_FAILURE(strike.hit(prop, points));
        EXPECT_EQ(prop.mLife, 30.0f);
        EXPECT_FALSE(prop.mUCharFlag0 & kLifeOut);
        brain.think(&prop);
        EXPECT_EQ(prop.mActReqNo, 3) << "the hit is counted";
        prop.mActReqNo = uCharacter::kNoAction;
    }
}

TEST_F(Om86FamilyTest, theBrokenModeRaisesItsMissionEventEveryFrameAndReceivedBlocksKeepSubCode3Only) {
    TestProp prop;
    prop.mUserWork[9] = 5;
    prop.mRno1 = uCharacter::ModeDie;
    // The qualified call runs uOm's own update and bypasses any override further down the family.
    prop.uOm::update();
    EXPECT_EQ(mpMain->mMissionEventFlag[10], 0x04000000u);
    EXPECT_EQ(prop.mIsBroken, 1);
    // Cleared by hand so that the next update has to raise the bit anew; otherwise a bit left over
    // from the first would pass for a second raise.
    mpMain->mMissionEventFlag[10] = 0;
    prop.uOm::update();
    EXPECT_EQ(mpMain->mMissionEventFlag[10], 0x04000000u) << "every frame of mode 4";
    mpMain->mMissionEventFlag[10] = 0;
    prop.mRno1 = 0;
    prop.uOm::update();
    EXPECT_EQ(mpMain->mMissionEventFlag[10], 0u);

    const u32 block[5] = {2, 3, 4, 5, 6};
    // Sub code 1 must leave the prop untouched, while 3 stores the words by index, so word 3 reads
    // 5.
    prop.receiveObjectData(1, block);
    EXPECT_EQ(prop.mReceiveFlag, 0);
    prop.receiveObjectData(3, block);
    EXPECT_EQ(prop.mReceiveFlag, 1);
    EXPECT_EQ(prop.mReceiveData[3], 5u);
}

TEST_F(Om86FamilyTest, theSharedHitShakesAndTheBodyUpdate) {
    // Each function is called twice on one prop. hitShake sets the reaction mark, then on the
    // second call drops it and stops the movement; hitShakeShort never shows the mark and leaves
    // the speed.
    const struct {
        const char* mpName;
        void (*mpShake)(uOm&);
        bool mIsMarkedAfterFirst;
        bool mIsStoppedAfterSecond;
    } shakes[] = {
        {"hitShake", &OmShared::hitShake, true, true},
        {"hitShakeShort", &OmShared::hitShakeShort, false, false},
    };
    for (const auto& c : shakes) {
        SCOPED_TRACE(c.mpName);
        TestProp prop;
        // Starts below the expected 5 so that the check shows the shake changing the timer; an
        // untouched one would still read 2.
        prop.mMutekiTimer = 2.0f;
        prop.mSpd = ZeVector3(1.0f, 2.0f, 3.0f);
        c.mpShake(prop);
        EXPECT_EQ((prop.mStatus & uCharacter::StatusDeathAction) != 0, c.mIsMarkedAfterFirst);
        EXPECT_EQ(prop.mRno2, 1);
        EXPECT_EQ(prop.mQuakeTimer, 4);
        EXPECT_EQ(prop.mQuakeFlag, uOm::QuakePosition);
        EXPECT_EQ(prop.mMutekiTimer, 5.0f);
        c.mpShake(prop);
        EXPECT_FALSE(prop.mStatus & uCharacter::StatusDeathAction);
        EXPECT_EQ(prop.mSpd == ZeVector3(), c.mIsStoppedAfterSecond);
    }
    TestProp prop;
    prop.mStatus |= uCharacter::StatusDeathAction;
    OmShared::clearReactionMark(prop);
    EXPECT_FALSE(prop.mStatus & uCharacter::StatusDeathAction);
    EXPECT_EQ(OmShared::ignoreDamage(500), 0);

    // The body update follows the body and steps no shake; without a body the pose stays.
    const ZeVector3 size(5.0f, 0.0f, 5.0f);
    prop.setPos({1.0f, 2.0f, 3.0f});
    prop.startQuake(4.0f, &size, uOm::QuakePosition);
    OmShared::updateBodyModes(prop);
    EXPECT_EQ(prop.getPos(), ZeVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(prop.mQuakeTimer, 4);
    sHavok& havok = *sHavok::spInstance;
    // The body stands far from the prop's own position, so the pose read afterwards can only have
    // come from the body.
    prop.mpHavokBody =
        havok.createSphereBody(0, 10.0f, 1.0f, {50.0f, 60.0f, 70.0f}, 2, 0.1f, 0.05f, 0.5f, 0.4f);
    ASSERT_NE(prop.mpHavokBody, nullptr);
    OmShared::updateBodyModes(prop);
    EXPECT_LT(length(prop.getPos() - ZeVector3(50.0f, 60.0f, 70.0f)), 0.01f);
    EXPECT_EQ(prop.mQuakeTimer, 4);
    // Same prop and same running quake as before: the body update left the timer at 4, and this
    // update takes it to 3.
    prop.uOm::update();
    EXPECT_EQ(prop.mQuakeTimer, 3) << "the stage object's own update shakes";
    // The Havok world is shared between tests, so a body made by hand is also removed by hand.
    havok.removeBody(&prop.mpHavokBody);
}

TEST_F(Om86FamilyTest, theFadeLeavesAboutATenthAfterTwentyFrames) {
    TestProp prop;
    for (u32 frame = 0; frame < 20; ++frame)
        prop.scaleTransparency(0.9f);
    // 0.9 to the 20th is about 0.122. The tolerance absorbs the rounding of twenty separate float
    // multiplications.
    EXPECT_NEAR(prop.mOmTransparency, std::pow(0.9f, 20.0f), 1e-4f);
}

TEST_F(Om86FamilyTest, theBreaksPushBy0x2460FirstThen0x6F74ThenTheWeakest) {
    // Every bit of 0x2460 is also in 0x6F74, so the order decides: 0x2000 lies in both and must
    // give 50.5, while 0x4000 and 0x10 lie only in the second and give 30.5. 0x1 and 0 match
    // neither and fall to 1.5.
    const struct {
        u32 mLevel;
        f32 mStrength;
    } cases[] = {{0x2000, 50.5f}, {0x2000 | 0x4000, 50.5f}, {0x4000, 30.5f}, {0x10, 30.5f}, {0x1, 1.5f},
                 {0, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLevel);
        EXPECT_EQ(om86::pushStrength(c.mLevel, 50.5f, 30.5f, 1.5f), c.mStrength);
    }
}
