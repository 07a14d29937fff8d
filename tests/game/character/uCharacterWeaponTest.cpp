/*
 * Drives the weapon handling of characters in a small battle world: weapons are laid on the item
 * line, pass into a character's slots and go back to the ground, and the state on both sides is
 * compared after each step. Equipping moves a weapon to the carried line and hangs it on a joint,
 * changing may park the old one in slot 7, and releasing undoes the hold and may remember the
 * model number so that the pick-up search skips it. The searches for weapons and mechs are tried
 * with candidates that differ in one property at a time. The posted net messages, the session rule
 * and the net-play mark are process-wide, so the fixture clears the log before a test and resets
 * the other two after it.
 */
#include "CharacterWorldSupport.h"
#include "aVelderGame.h"
#include "sBattle.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uNetMessage.h"

#include <cfloat>

namespace {

// Given to the one floor of the release test, the floor at height 0 on which a dead holder's
// weapon has to land.
constexpr u32 kWeaponFloorAttr = 0x1000;

/// The slots' carrying joints: slot n hangs on joint 10 + n.
constexpr u8 kJointTable[16] = {10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0, 17, 0};

// The rule mediator is used in TearDown without a null check, so it has to be alive until then,
// while the network may be missing. Both are put back before the base class tears its world down.
class WeaponTest : public CharacterFamilyTest {
protected:
    void SetUp() override {
        CharacterFamilyTest::SetUp();
        // The message checks count posts since the last clear, so posts left by an earlier test
        // would break the expected counts of 0 and 1.
        uNetMessage::clearPostLog();
    }
    void TearDown() override {
        if (sNetwork* network = sNetwork::spInstance)
            network->mIsInNetPlay = 0;
        sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
        CharacterFamilyTest::TearDown();
    }
    /// A ground weapon of model `id` with `bullets` on line 13.
    TestWeapon* ground(const ZeVector3& position, u8 id, u16 bullets = 10) {
        // The weapon starts on the item line, the line the later checks expect it on again once it
        // is let go.
        TestWeapon* weapon = place<TestWeapon>(uCharacter::kItemLine, position, id);
        weapon->mBulletNum = bullets;
        // The record pointer leads to the weapon's own mParam, so a test can still change Status
        // or BulletReload after this call and the weapon sees it. A weapon without a record
        // refuses bullets, as the last test of the file shows.
        weapon->mpParam = &weapon->mParam;
        return weapon;
    }
};

TEST_F(WeaponTest, equippingHangsTheWeaponOnItsSlotsJointWithTheHandOfTheSlot) {
    TestHuman* human = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    // The joint of slot n stands at index 2n of the table: slot 3 reads entry 6, which is 13, and
    // the spare slot 7 reads entry 14, which is 17.
    human->mpWepJointTable = kJointTable;
    human->mAreaGroup = 3;
    for (u32 slot : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(slot);
        // Placed 50 away from the origin so that the position of zero expected after equipping can
        // only come from the equipping itself.
        TestWeapon* weapon = ground({50.0f, 0.0f, 0.0f}, 1);
        // Set beforehand because equipping has to clear this bit; without it the check below would
        // pass for a weapon that was never touched.
        weapon->mUCharFlag1 |= uCharacter::Flag1Bit10;
        human->equipWeapon(weapon, slot);
        EXPECT_EQ(human->mpWp[slot], weapon);
        EXPECT_EQ(weapon->getParent(), human);
        EXPECT_EQ(weapon->getParentNo(), 10 + s32(slot));
        // Slots 1 and 3 give hand type 0, slots 0 and 2 give 1.
        EXPECT_EQ(weapon->mHandType, slot == 1 || slot == 3 ? 0 : 1);
        EXPECT_EQ(weapon->mOwnerKind, uWeapon::OwnerHuman);
        EXPECT_EQ(weapon->mControlStatus, uCharacter::ControlEnemy);
        EXPECT_TRUE(weapon->mStatus & uCharacter::StatusControlled);
        EXPECT_FALSE(weapon->mUCharFlag1 & uCharacter::Flag1Bit10);
        EXPECT_TRUE(nearVec(weapon->getPos(), ZeVector3(), 0.0f)) << "relative to its parent";
        // The request number holds the action in its high byte and the mode in its low byte, so
        // action 1 of mode 0 reads 0x0100.
        EXPECT_EQ(weapon->mActReqNo, 0x0100) << "mode 0, action 1";
        EXPECT_TRUE(weapon->mUCharFlag0 & uCharacter::Flag0ForceRequest);
        EXPECT_EQ(weapon->mAreaGroup, 3);
        EXPECT_EQ(weapon->getMoveLine(), uCharacter::kCarriedLine);
    }

    // A mech without a joint table: no parent and joint -1; an uncontrolled holder clears bit 31.
    TestMech* mech = place<TestMech>(sBattle::kCharacterLine, {});
    TestWeapon* gun = ground({}, 2);
    // The mech is placed without a control kind, so equipping has to take the controlled bit away;
    // setting it first makes that visible.
    gun->mStatus |= uCharacter::StatusControlled;
    mech->equipWeapon(gun, 0);
    EXPECT_EQ(gun->getParent(), nullptr);
    EXPECT_EQ(gun->getParentNo(), -1);
    EXPECT_EQ(gun->mOwnerKind, uWeapon::OwnerMech);
    EXPECT_FALSE(gun->mStatus & uCharacter::StatusControlled);

    // A flag-bit-1 weapon in an alive mech's second hand is released by the mech first.
    mech->mpWepJointTable = kJointTable;
    TestWeapon* heavy = ground({}, 3);
    heavy->mParam.Status = cWeaponParam::StatusLarge;
    // Done after the mech has got its joint table, so the weapon really hangs on the mech and the
    // take-over below has a parent to replace.
    mech->equipWeapon(heavy, 1);
    ASSERT_EQ(heavy->getParent(), mech);
    // Equipping a weapon that hangs on another character empties that character's slot before the
    // new holder's slot is filled. The mech's last-model entry stays at 255, the value for no
    // remembered model, so the mech's own pick-up search is not barred from this model.
    human->equipWeapon(heavy, 4);
    EXPECT_EQ(mech->mpWp[1], nullptr);
    EXPECT_EQ(human->mpWp[4], heavy);
    EXPECT_EQ(heavy->getParent(), human);
    EXPECT_EQ(mech->mWeaponLastId[1], 255) << "not remembered";

    // Online, a weapon that another character still holds stays where it is.
    setOnline(true);
    TestHuman* other = place<TestHuman>(sBattle::kCharacterLine, {});
    // The same take-over that worked offline between mech and human is refused online: the asking
    // slot stays empty and the parent does not change.
    other->equipWeapon(heavy, 0);
    EXPECT_EQ(other->mpWp[0], nullptr);
    EXPECT_EQ(heavy->getParent(), human);
    setOnline(false);
}

TEST_F(WeaponTest, changingKeepsTheOldWeaponAsTheSpareAndANullWeaponTakesItBack) {
    TestHuman* human = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    human->mpWepJointTable = kJointTable;
    // Five bullets left make this weapon worth keeping; the one with 0 bullets further down is
    // dropped instead.
    TestWeapon* old = ground({}, 1, 5);
    human->equipWeapon(old, 0);
    TestWeapon* next = ground({}, 2);
    // The change moves the old weapon into slot 7, which also moves it to joint 17, and puts the
    // new one into the slot asked for. The last argument is the quiet mark that the message test
    // below varies.
    human->changeWeapon(next, 0, false);
    EXPECT_EQ(human->mpWp[0], next);
    EXPECT_EQ(human->mpWp[7], old) << "kept as the spare";
    EXPECT_EQ(old->getParentNo(), 17);
    // mHooks collects the names of the hooks called on the test weapon as text, so a search in it
    // tells that the hook ran whatever else was called.
    EXPECT_NE(next->mHooks.find("takeOff"), std::string::npos);

    // An empty old weapon is dropped, unless the new one has flag bit 1.
    TestHuman* second = place<TestHuman>(sBattle::kCharacterLine, {});
    TestWeapon* empty = ground({}, 1, 0);
    second->equipWeapon(empty, 0);
    second->changeWeapon(ground({}, 2), 0, false);
    EXPECT_EQ(second->mpWp[7], nullptr);
    EXPECT_EQ(empty->getMoveLine(), uCharacter::kItemLine);
    TestWeapon* empty2 = ground({}, 1, 0);
    second->equipWeapon(empty2, 1);
    TestWeapon* heavy = ground({}, 4);
    // With a large weapon coming in, even the empty old one goes to slot 7. The bullet count
    // therefore decides the old weapon's fate only when the new weapon lacks this status bit.
    heavy->mParam.Status = cWeaponParam::StatusLarge;
    second->changeWeapon(heavy, 1, false);
    EXPECT_EQ(second->mpWp[7], empty2);

    // A null weapon takes the spare back out of slot 7.
    human->changeWeapon(nullptr, 0, false);
    EXPECT_EQ(human->mpWp[0], old);
    EXPECT_EQ(human->mpWp[7], nullptr);
    EXPECT_EQ(next->getMoveLine(), uCharacter::kItemLine) << "the held one went to the ground";
    EXPECT_EQ(human->mWeaponLastId[0], 2) << "remembered";
    human->changeWeapon(nullptr, 0, false);
    EXPECT_EQ(human->mpWp[0], nullptr) << "no spare: the slot is just emptied";
}

TEST_F(WeaponTest, theVersusMessagesOfAChangeAppearOnlyInNetPlay) {
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    TestFighter* player = makePlayer(2);
    player->mGroup = uCharacter::GroupHuman;
    TestHuman* human = place<TestHuman>(7, {}, 0, uCharacter::ControlPlayer);
    // The player number in a message comes from a look-up of the character among the players'
    // controllers. Pointing slot 2's controller at this human makes that look-up answer 2, which
    // the assertion confirms before messages are compared.
    cPlayer::getSlot(2)->mpCtrlPl->mpChar = human;
    ASSERT_EQ(cPlayer::findNoByChar(human), 2);

    TestWeapon* gun = ground({}, 5);
    human->changeWeapon(gun, 0, false);
    EXPECT_EQ(uNetMessage::getPostNum(), 0u) << "not in net play";

    sNetwork::spInstance->mIsInNetPlay = 1;
    // An ordinary weapon posts 80 unless the change is quiet. Model 100 posts 60 even when quiet,
    // and under rule 9 the team number in mUserWork[0] moves it on by two for each team: 62 for 1
    // and 64 for 2. The puppet case after the loop posts 61.
    const struct {
        const char* mpName;
        u8 mId;
        bool mIsQuiet;
        s32 mRule;
        u32 mWork;
        s32 mNo;  // -1: nothing posted
    } cases[] = {
        {"a weapon", 5, false, 0, 0, 80},
        {"a weapon, quiet", 5, true, 0, 0, -1},
        {"the rule item", 100, false, 0, 0, 60},
        {"the rule item, quiet", 100, true, 0, 0, 60},
        {"the rule item under rule 9, team 1", 100, false, 9, 1, 62},
        {"the rule item under rule 9, team 2", 100, false, 9, 2, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Cleared for every row, since the count has to be exactly 0 or 1 for this change alone.
        uNetMessage::clearPostLog();
        rules.mSessionRule.gameRule = c.mRule;
        TestWeapon* weapon = ground({}, c.mId);
        weapon->mUserWork[0] = c.mWork;
        human->changeWeapon(weapon, 0, c.mIsQuiet);
        // An assertion rather than an expectation, because the lines below read post 0 and that
        // exists only when the count is 1.
        ASSERT_EQ(uNetMessage::getPostNum(), c.mNo < 0 ? 0u : 1u);
        if (c.mNo < 0)
            continue;
        EXPECT_EQ(uNetMessage::getPost(0).mNo, u32(c.mNo));
        EXPECT_EQ(uNetMessage::getPost(0).mArg[0], 2) << "the player number";
        if (c.mNo == 80) {
            EXPECT_EQ(uNetMessage::getPost(0).mArg[1], s32(weapon->getUnitCode()));
        }
    }
    // A puppet posts the second number; a refusing human nothing.
    rules.mSessionRule.gameRule = 0;
    uNetMessage::clearPostLog();
    human->mUCharFlag0 |= uCharacter::Flag0Puppet;
    human->changeWeapon(ground({}, 100), 0, false);
    ASSERT_EQ(uNetMessage::getPostNum(), 1u);
    EXPECT_EQ(uNetMessage::getPost(0).mNo, 61u);
    human->mRefuses = true;
    // The log is not cleared after the puppet's post, so a count still at 1 means that the
    // refusing human added nothing.
    human->changeWeapon(ground({}, 100), 0, false);
    EXPECT_EQ(uNetMessage::getPostNum(), 1u);
    (void)player;
}

TEST_F(WeaponTest, releasingPutsTheWeaponOnTheGroundAndOntoTheFloorUnderADeadHolder) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 5000, 0.0f, false, kWeaponFloorAttr);
    addStage(builder);
    TestHuman* human =
        place<TestHuman>(sBattle::kCharacterLine, {100.0f, 2000.0f, 0.0f}, 0, uCharacter::ControlEnemy);
    human->mpWepJointTable = kJointTable;
    // The release has to hand this bit on to the weapon, so it is set on the holder and not on the
    // weapon.
    human->mUCharFlag0 |= uCharacter::Flag0Abyss;
    TestWeapon* weapon = ground({}, 7);
    human->equipWeapon(weapon, 2);
    // The charge and the lock of slot 2 are filled in first, so that the release can be seen to
    // empty both, with -1 left as the lock's joint.
    human->mWepChargeLevel[2] = 4;
    human->mpMultiLockTarget[2][1] = human;
    // The second argument says whether the model number is remembered: here slot 2 keeps 7, and
    // the release with false further down leaves 255.
    human->releaseWeapon(2, true);
    EXPECT_EQ(human->mpWp[2], nullptr);
    EXPECT_EQ(weapon->getMoveLine(), uCharacter::kItemLine);
    EXPECT_EQ(weapon->getParent(), nullptr);
    EXPECT_EQ(weapon->mControlStatus, 0);
    EXPECT_FALSE(weapon->mStatus & uCharacter::StatusControlled);
    EXPECT_EQ(weapon->mOwnerKind, uWeapon::OwnerNone);
    EXPECT_EQ(human->mWepChargeLevel[2], 0);
    EXPECT_EQ(human->mpMultiLockTarget[2][1], nullptr);
    EXPECT_EQ(human->mMultiLockJntNo[2][1], -1);
    EXPECT_EQ(weapon->mHooks, "charge0 ") << "no drop hook for a human's weapon";
    EXPECT_TRUE(nearVec(weapon->getPos(), human->getPos(), 0.0f)) << "alive: at the holder";
    EXPECT_TRUE(weapon->mUCharFlag0 & uCharacter::Flag0Abyss) << "copied";
    EXPECT_EQ(human->mWeaponLastId[2], 7);

    // The same weapon is not picked back into slot 2 by this character.
    weapon->setPos({100.0f, 2000.0f, 10.0f});
    f32 distance = 0.0f;
    // The slot passed to the search picks the remembered model to leave out. Slot 2 remembers
    // model 7 and finds nothing; slot 0 remembers none and finds the same weapon.
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 2, false, false), nullptr);
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 0, false, false), weapon);

    // A dead holder's weapon lands on the floor 2000 below; a model-100 weapon gets its drop kind.
    human->equipWeapon(weapon, 0);
    // This bit makes the holder count as dead, which switches the release from leaving the weapon
    // at the holder to looking for a floor below. It stays set for the releases that follow.
    human->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    human->releaseWeapon(0, false);
    EXPECT_NEAR(weapon->getPos().y, 0.0f, 0.01f);
    EXPECT_EQ(human->mWeaponLastId[0], 255);
    TestWeapon* flag = ground({}, 100);
    flag->mUserWork[0] = 1;
    human->equipWeapon(flag, 1);
    // From 2500 the floor at 0 is further down than the 2000 the search covers, so the weapon
    // stays at the holder's height.
    human->setPos({0.0f, 2500.0f, 0.0f});
    human->releaseWeapon(1, false);
    EXPECT_EQ(flag->mDropKind, 4);
    EXPECT_EQ(flag->mHooks, "charge0 drop ");
    EXPECT_NEAR(flag->getPos().y, 2500.0f, 0.01f) << "the floor lies beyond 2000 below";

    // Online a moving holder drops as offline; one that does not move leaves the place to the spawn
    // picker, which finds no stage entry here and leaves the holder's position.
    setOnline(true);
    human->setPos({100.0f, 2000.0f, 0.0f});
    // Both passes start with the holder at height 2000. The moving one gets the floor at 0, the
    // other one keeps 2000, so the height alone tells which way was taken.
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving);
        human->setMove(moving);
        human->equipWeapon(weapon, 0);
        ASSERT_EQ(human->mpWp[0], weapon);
        human->releaseWeapon(0, false);
        EXPECT_NEAR(weapon->getPos().y, moving ? 0.0f : 2000.0f, 0.01f);
    }
}

TEST_F(WeaponTest, slotOperationsAndReservations) {
    TestHuman* human = place<TestHuman>(sBattle::kCharacterLine, {});
    human->mpWepJointTable = kJointTable;
    TestWeapon* a = ground({}, 8, 3);
    a->mKind = 1;
    // The load limit against which canTakeWeapon compares the bullets: with 3 of 5 there is room
    // for another weapon of the same sort, with 5 of 5 there is none. A weapon of another kind is
    // not the same weapon, so a full load does not bar it.
    a->mParam.BulletReload = 5;
    human->equipWeapon(a, 0);
    TestWeapon* same = ground({}, 8);
    same->mKind = 1;
    TestWeapon* otherKind = ground({}, 8);
    otherKind->mKind = 2;
    EXPECT_TRUE(human->isSameWeapon(0, same));
    EXPECT_FALSE(human->isSameWeapon(0, otherKind)) << "model 8 compares the kind";
    EXPECT_FALSE(human->isSameWeapon(1, same));
    EXPECT_FALSE(human->isSameWeapon(0, nullptr));
    EXPECT_TRUE(human->isWeaponInSlot(0, a));
    EXPECT_TRUE(human->canTakeWeapon(0, same)) << "3 of 5";
    a->mBulletNum = 5;
    EXPECT_FALSE(human->canTakeWeapon(0, same));
    EXPECT_TRUE(human->canTakeWeapon(0, otherKind));
    EXPECT_TRUE(uCharacter::canPickFromSlot(human, same, 0));
    // The bit sits on the weapon already held, not on the one lying on the ground, and still bars
    // picking the same sort again.
    a->mParam.Status = cWeaponParam::StatusNoRepick;
    EXPECT_FALSE(uCharacter::canPickFromSlot(human, same, 0));
    EXPECT_TRUE(a->isHeldWeapon(0));
    EXPECT_FALSE(a->isHeldWeapon(1));

    human->setWeaponSlotFlag(0, a);
    EXPECT_EQ(human->mWeaponSlotFlag[0], 0) << "flag 0 asks for slot 1";
    human->setWeaponSlotFlag(1, a);
    EXPECT_EQ(human->mWeaponSlotFlag[0], 1);
    // Slot 3 holds no weapon, so this shows that the reset covers the levels of empty slots as
    // well as calling the charge hook of the weapon in slot 0.
    human->mWepChargeLevel[3] = 9;
    a->mHooks.clear();
    human->resetWeaponCharge();
    EXPECT_EQ(human->mWepChargeLevel[3], 0);
    EXPECT_EQ(a->mHooks, "charge0 ");
    // Dropping a slot differs from releasing it: the slot and its flag are emptied and the weapon
    // gets its mRelease mark, which is all that is compared here.
    human->dropWeaponSlot(0);
    EXPECT_EQ(human->mpWp[0], nullptr);
    EXPECT_EQ(human->mWeaponSlotFlag[0], 0);
    EXPECT_EQ(a->mRelease, 1);

    // The charge levels: copied, and into the weapons whose charge is the holder's.
    TestWeapon* shared = ground({}, 9);
    // A weapon of this shot type takes its charge from the holder's level for its slot; one of
    // another type keeps its own.
    shared->mParam.IsShotType = cWeaponParam::ShotCharge;
    TestWeapon* own = ground({}, 10);
    human->equipWeapon(shared, 1);
    human->equipWeapon(own, 2);
    const u8 levels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count 3 copies levels[0] to levels[2]. Slot 1 gets 2 and hands it to the shared weapon,
    // slot 2 gets 3 but its weapon stays at 0, and slot 3 is outside the count and stays at 0.
    human->setWepChargeLevels(levels, 3);
    EXPECT_EQ(human->getWepChargeLevels()[2], 3);
    EXPECT_EQ(human->getWepChargeLevels()[3], 0);
    EXPECT_EQ(shared->mChargeLevel, 2);
    EXPECT_EQ(own->mChargeLevel, 0);
    // A count of 200 goes far past the eight entries of the array, so the copy has to stop at the
    // last slot, which receives 8.
    human->setWepChargeLevels(levels, 200);
    EXPECT_EQ(human->mWepChargeLevel[7], 8);

    // Reservations.
    TestMech* mech = place<TestMech>(sBattle::kCharacterLine, {});
    mech->reserveWeapon(same);
    EXPECT_EQ(same->mOwnerKind, uWeapon::OwnerMech);
    human->reserveWeapon(nullptr);
    human->reserveWeapon(otherKind);
    EXPECT_EQ(otherKind->mOwnerKind, uWeapon::OwnerHuman);
    // With these bits set, releasing the reservation frees the weapon and resets the pick-up step
    // but leaves the damaged bit alone. clearReservedWeapon, called further down, takes that bit
    // away too.
    human->mStatus |= uCharacter::StatusKeepLayer2 | uCharacter::StatusKeepLayer3;
    human->mUCharFlag0 |= uCharacter::Flag0Damaged;
    human->mPickupStep = 3;
    human->releaseReservedWeapon();
    EXPECT_EQ(otherKind->mOwnerKind, uWeapon::OwnerNone);
    EXPECT_EQ(human->mpGetReservedWep, nullptr);
    EXPECT_EQ(human->mPickupStep, 0);
    EXPECT_TRUE(human->mUCharFlag0 & uCharacter::Flag0Damaged);
    human->reserveWeapon(otherKind);
    human->clearReservedWeapon();
    EXPECT_FALSE(human->mUCharFlag0 & uCharacter::Flag0Damaged);
    human->setRideReserved(mech);
    // A null mech is ignored and does not clear the reservation made on the line before.
    human->setRideReserved(nullptr);
    EXPECT_EQ(human->mpRideReservedRg, mech);
}

TEST_F(WeaponTest, thePickUpSearchesExclusionsHeightsAndTeams) {
    TestHuman* human = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    // The furthest weapon is the only one that passes at first. The nearer ones each fail for a
    // single reason: too high, already taken, owned by somebody, or not drawn.
    TestWeapon* far = ground({0.0f, 0.0f, 300.0f}, 1);
    TestWeapon* high = ground({0.0f, 100.0f, 50.0f}, 1);
    TestWeapon* taken = ground({0.0f, 0.0f, 20.0f}, 1);
    taken->mIsTaken = true;
    TestWeapon* owned = ground({0.0f, 0.0f, 30.0f}, 1);
    owned->mOwnerKind = uWeapon::OwnerHuman;
    TestWeapon* hidden = ground({0.0f, 0.0f, 40.0f}, 1);
    hidden->setDrawEnable(false);
    f32 distance = 0.0f;
    // Slot 255 asks for no particular slot, so no remembered model is left out.
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 255, false, false), far);
    EXPECT_EQ(distance, 300.0f);
    // The height difference has to stay below 100: at 100 the weapon is passed over, at 99 it is
    // found. The height does not enter the distance, which is 50 and not about 111.
    high->setPos({0.0f, 99.0f, 50.0f});
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 255, false, false), high);
    EXPECT_EQ(distance, 50.0f) << "across the ground";
    // The reach is an open limit: a weapon exactly 50 away is out of a reach of 50 and inside one
    // of 51.
    EXPECT_EQ(uCharacter::findWeaponInReach(human, 50.0f, false), nullptr);
    EXPECT_EQ(uCharacter::findWeaponInReach(human, 51.0f, false), high);

    // A model-100 weapon of a team is the team's only.
    high->mIsInTakeablePosition = false;
    TestWeapon* flag = ground({0.0f, 0.0f, 10.0f}, 100);
    flag->mUserWork[0] = 2;
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 255, false, false), far)
        << "no player: no team";
    // The last argument lifts the team restriction, so the flag 10 away wins over the weapon at
    // 300.
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 255, false, true), flag);

    // Mechs take only flag-bit-1 weapons, and not every mech.
    TestMech* mech = place<TestMech>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    EXPECT_EQ(uCharacter::findNearestWeapon(mech, distance, false, 255, false, false), nullptr);
    far->mParam.Status = cWeaponParam::StatusLarge;
    EXPECT_EQ(uCharacter::findNearestWeapon(mech, distance, false, 255, false, false), far);
    mech->mId = 19;
    EXPECT_EQ(uCharacter::findNearestWeapon(mech, distance, false, 255, false, false), nullptr);
    // When nothing is found the distance is set to FLT_MAX and does not keep the value of an
    // earlier search.
    EXPECT_EQ(distance, FLT_MAX);
    TestCreature* creature = place<TestCreature>(sBattle::kCharacterLine, {});
    EXPECT_EQ(uCharacter::findNearestWeapon(creature, distance, false, 255, false, false), nullptr);
    // Slot 8 is just past the last slot and finds nothing, although 255 is accepted as no slot.
    EXPECT_EQ(uCharacter::findNearestWeapon(human, distance, false, 8, false, false), nullptr);
}

TEST_F(WeaponTest, onlineOnTheDiggingStageAPlayerReachesADugWeaponFrom400) {
    TestHuman* player = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
    TestHuman* enemy = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    // At 300 the weapon lies outside the plain reach of 200 and inside the widened one of 400, so
    // each row turns on the widening alone.
    TestWeapon* weapon = ground({0.0f, 0.0f, 300.0f}, 1);
    const struct {
        const char* mpName;
        uCharacter* mpSeeker;
        bool mIsOnline;
        u32 mStage;
        s16 mDig;
        bool mIsFound;
    } cases[] = {
        {"a dug weapon online on stage 0x905", player, true, 0x905, 1, true},
        {"one not dug", player, true, 0x905, 0, false},
        {"offline", player, false, 0x905, 1, false},
        {"on another stage", player, true, 0x904, 1, false},
        {"an enemy's search", enemy, true, 0x905, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        setOnline(c.mIsOnline);
        // The stage number stands above the low byte of the mission value, so 0x905 is stored as
        // 0x90500.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        weapon->mItemDigCnt = c.mDig;
        EXPECT_EQ(uCharacter::findWeaponInReach(c.mpSeeker, 200.0f, false), c.mIsFound ? weapon : nullptr);
    }
    weapon->setPos({0.0f, 0.0f, 400.0f});
    setOnline(true);
    aVelderGame::mMissionStageNo = 0x905 << 8;
    weapon->mItemDigCnt = 1;
    EXPECT_EQ(uCharacter::findWeaponInReach(player, 200.0f, false), nullptr) << "below 400 only";
    // A static of the game that outlives the test, so it is put back for the tests that follow.
    aVelderGame::mMissionStageNo = 0;
}

TEST_F(WeaponTest, aPlayersPickUpSearchByTheFoxTeamTheSpecialCharacterAndItsTeamsFlag) {
    TestFighter* player = makePlayer(0);
    player->mGroup = uCharacter::GroupHuman;
    TestWeapon* weapon = ground({0.0f, 0.0f, 50.0f}, 1);
    TestWeapon* flag = ground({0.0f, 0.0f, 10.0f}, 100);
    // The owner is stored as team kind plus one, so team kind 1 reads 2 and team kind 0 may not
    // take this flag. That is why the row with team 0 finds the weapon at 50 instead of the flag
    // at 10.
    flag->mUserWork[0] = 2;  // team kind 1's
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    rules.mSessionRule.foxTeam = 1;
    const struct {
        const char* mpName;
        bool mIsOnline;
        s32 mRule;
        s32 mTeam;
        u8 mSpCharMode;
        uCharacter* mpFound;
    } cases[] = {
        {"the fox team online under rule 3", true, 3, 1, 0, nullptr},
        {"another team under rule 3", true, 3, 0, 0, weapon},
        {"the fox team under rule 4", true, 4, 1, 0, flag},
        {"the fox team offline", false, 3, 1, 0, flag},
        {"the special character offline", false, 0, 1, 3, nullptr},
        {"another special mode", false, 0, 1, 2, flag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        setOnline(c.mIsOnline);
        rules.mSessionRule.gameRule = c.mRule;
        cPersonalRule personal;
        personal.teamKind = c.mTeam;
        // Written for player 0, the number makePlayer gave the searching fighter; its team is read
        // from this record.
        rules.setPersonalRule(personal, 0);
        mpMain->mSpCharMode = c.mSpCharMode;
        f32 distance = 0.0f;
        EXPECT_EQ(uCharacter::findNearestWeapon(player, distance, false, 255, false, false), c.mpFound);
    }
    // The special mode, the fox team and the personal record are not reset by this file's fixture,
    // so the test puts them back itself.
    mpMain->mSpCharMode = 0;
    rules.mSessionRule.foxTeam = 0;
    rules.setPersonalRule({}, 0);
}

TEST_F(WeaponTest, theBoardingSearchTakesBoardableMechs) {
    TestHuman* enemy = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlEnemy);
    TestHuman* player = place<TestHuman>(sBattle::kCharacterLine, {}, 0, uCharacter::ControlPlayer);
    // The nearest mech has no boardable bit and is found by neither seeker. The next one, number
    // 80, is taken by the player but not by the enemy, and the dug-up one is passed over by the
    // enemy, who ends at the mech at 40.
    TestMech* locked = place<TestMech>(uCharacter::kItemLine, {0.0f, 0.0f, 10.0f});
    TestMech* skipped = place<TestMech>(uCharacter::kItemLine, {0.0f, 0.0f, 20.0f}, 80);
    skipped->mStatus |= uCharacter::StatusBoardable;
    TestMech* dug = place<TestMech>(uCharacter::kItemLine, {0.0f, 0.0f, 30.0f}, 1);
    dug->mStatus |= uCharacter::StatusBoardable;
    dug->mItemDigCnt = 1;
    // Lying 50 up, it is still reported at 40, because the distance is measured across the ground.
    TestMech* free = place<TestMech>(uCharacter::kItemLine, {0.0f, 50.0f, 40.0f}, 1);
    free->mStatus |= uCharacter::StatusBoardable;
    (void)locked;
    f32 distance = 0.0f;
    EXPECT_EQ(uCharacter::findNearestRideRigant(enemy, distance, false, false), free);
    EXPECT_EQ(distance, 40.0f);
    EXPECT_EQ(uCharacter::findNearestRideRigant(player, distance, false, false), skipped);
    EXPECT_EQ(uCharacter::findRigantInReach(player, 25.0f), skipped);
    EXPECT_EQ(uCharacter::findRigantInReach(player, 20.0f), nullptr);
    EXPECT_EQ(uCharacter::findRigantInReach(enemy, 100.0f), free);
}

TEST_F(WeaponTest, theAnchorsRopePullsItsHolderThroughTheMoveWhileLocked) {
    TestFighter* holder = running({0.0f, 0.0f, 0.0f});
    holder->mGroup = uCharacter::GroupHuman;
    EXPECT_EQ(holder->getAnchorWeapon(), nullptr);
    EXPECT_TRUE(holder->isAnchorFree());
    // Not the identity, so the w of 1 expected after the call must have been written by it.
    ZeQuaternion quat(0.0f, 1.0f, 0.0f, 0.0f);
    holder->getAnchorQuat(quat);
    EXPECT_EQ(quat.w, 1.0f) << "the identity";

    TestWeapon* plain = ground({}, 1);
    holder->equipWeapon(plain, 0);
    TestAnchor* anchor = place<TestAnchor>(uCharacter::kItemLine, {}, 2);
    cWeaponParam record{};
    // The record's number is what marks a weapon as the anchor. The plain weapon in slot 0 is
    // passed over and the one in slot 1 is found.
    record.Wep_Id = uWeapon::kAnchorParam;
    anchor->mpParam = &record;
    anchor->mAnchorQuat = ZeQuaternion(0.0f, 0.0f, 1.0f, 0.0f);
    holder->equipWeapon(anchor, 1);
    ASSERT_EQ(holder->getAnchorWeapon(), anchor);
    // Done after equipping, since equipping sets a parent and resets the position to zero. The
    // position of 300 is relative to the holder, and without a joint it is measured from the
    // holder itself.
    anchor->setParent(holder, -1);
    anchor->setPos({0.0f, 0.0f, 300.0f});  // thrown out
    EXPECT_EQ(holder->getAnchorLength(), 0.0f) << "neither out nor locked";
    anchor->mStatus |= uCharacter::StatusAnchorPull;
    EXPECT_TRUE(holder->isAnchorLocked());
    EXPECT_NEAR(holder->getAnchorLength(), 300.0f, 0.01f);
    holder->mAnchorLength = 300.0f;
    EXPECT_TRUE(holder->isAnchorFree());
    EXPECT_TRUE(nearVec(holder->getAnchorPull(), ZeVector3(), 0.0f)) << "the rope is long enough";
    // With the anchor 300 out and this length at 400, the pull is the difference of 100 along the
    // line to the anchor, here straight along z.
    holder->mAnchorLength = 400.0f;
    EXPECT_FALSE(holder->isAnchorFree());
    EXPECT_TRUE(nearVec(holder->getAnchorPull(), ZeVector3(0.0f, 0.0f, 100.0f), 0.01f));
    ZeVector3 position;
    holder->getAnchorPos(position);
    EXPECT_TRUE(nearVec(position, ZeVector3(0.0f, 0.0f, 300.0f), 0.0f));
    holder->getAnchorQuat(quat);
    EXPECT_EQ(quat.z, 1.0f);
    uCharacter::getWp00Quat(anchor, quat);
    EXPECT_EQ(quat.z, 1.0f);

    // The move adds the pull while the holder's bit 23 is set.
    holder->integrateMove();
    EXPECT_NEAR(holder->getPos().z, 0.0f, 0.01f);
    // The bit set earlier was the weapon's. The holder's own bit decides whether the move adds the
    // pull, so the first move leaves z at 0 and this one brings it to 100.
    holder->mStatus |= uCharacter::StatusAnchorPull;
    holder->integrateMove();
    EXPECT_NEAR(holder->getPos().z, 100.0f, 0.01f);
}

TEST_F(WeaponTest, slotsPastSevenDoNothing) {
    TestHuman* human = place<TestHuman>(sBattle::kCharacterLine, {});
    TestWeapon* weapon = ground({}, 1);
    // The first number past the slots, the next one, the 255 that the search takes as no slot, and
    // the largest u32, which would wrap round if a slot number were added to before being
    // compared.
    for (u32 slot : {8u, 9u, 255u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(slot);
        human->equipWeapon(weapon, slot);
        human->changeWeapon(weapon, slot, false);
        human->releaseWeapon(slot, true);
        human->dropWeaponSlot(slot);
        human->clearMultiLock(slot);
        EXPECT_FALSE(human->isSameWeapon(slot, weapon));
        EXPECT_FALSE(uCharacter::canPickFromSlot(human, weapon, slot));
        EXPECT_FALSE(weapon->isHeldWeapon(slot));
    }
    EXPECT_EQ(weapon->getParent(), nullptr);
    EXPECT_EQ(weapon->getMoveLine(), uCharacter::kItemLine);
    for (uCharacter* held : human->mpWp)
        EXPECT_EQ(held, nullptr);
    human->mpWepJointTable = nullptr;
    human->equipWeapon(weapon, 3);
    EXPECT_EQ(weapon->getParentNo(), -1) << "no table";
}

TEST_F(WeaponTest, addBulletsTakesAwayOrAddsWithinTheRecordsLimits) {
    // Taking 3 from 5 of 10 leaves 2 of 7, but an unlimited total of -1 and an enemy's total stay
    // as they are, and taking more than is loaded changes nothing. Adding 5 to 4 fills the load
    // only to 6 while the total grows to 15; from 18 the total stops at its limit of 20. At the
    // limit, or with a limit of -1, adding is refused.
    const struct {
        const char* mName;
        s16 mNum, mMax;
        s16 mTotalLimit;
        u8 mControl;
        s16 mAdd;
        bool mIsDone;
        s16 mNumAfter, mMaxAfter;
    } cases[] = {
        {"take", 5, 10, 20, 1, -3, true, 2, 7},
        {"take more than held", 2, 10, 20, 1, -3, false, 2, 10},
        {"take with an unlimited total", 5, -1, 20, 1, -3, true, 2, -1},
        {"take from an enemy's", 5, 10, 20, 3, -3, true, 2, 10},
        {"add within the load", 4, 10, 20, 1, 5, true, 6, 15},
        {"add up to the total", 1, 18, 20, 1, 5, true, 6, 20},
        {"add at the total", 1, 20, 20, 1, 5, false, 1, 20},
        {"add without a total", 1, 10, -1, 1, 5, false, 1, 10},
    };
    for (const auto& row : cases) {
        // Made on the stack and not entered with the unit manager: addBullets works on the
        // weapon's own counters and record alone.
        TestWeapon weapon;
        weapon.mParam.BulletReload = 6;
        weapon.mParam.BulletMax = row.mTotalLimit;
        weapon.mpParam = &weapon.mParam;
        weapon.mBulletNum = row.mNum;
        weapon.mBulletMax = row.mMax;
        weapon.mControlStatus = row.mControl;
        EXPECT_EQ(weapon.addBullets(row.mAdd), row.mIsDone) << row.mName;
        EXPECT_EQ(weapon.mBulletNum, row.mNumAfter) << row.mName;
        EXPECT_EQ(weapon.mBulletMax, row.mMaxAfter) << row.mName;
    }
    // Without a record the readers answer with fixed values, 0 for the byte and -1 for the table
    // entry, instead of following the null pointer.
    TestWeapon bare;
    EXPECT_FALSE(bare.addBullets(1)) << "no record";
    EXPECT_FALSE(bare.canAddBullets());
    EXPECT_EQ(bare.getParamByte23(), 0);
    EXPECT_EQ(bare.getSubTableEntry(0), -1);
}

}  // namespace
