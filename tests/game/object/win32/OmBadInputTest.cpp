/*
 * Places breakable props with user words outside their ranges, layouts that do not fit, models
 * with too few joints or no files at all, and checks what they still build. A test writes just the
 * files its props need, places the prop, runs frames and, where a break is wanted, calls
 * requestAction(4, 0). The results are read from bodyNum(), the prop's own members and the units
 * on the spawn line. Counts are taken after the prop has settled or before it exists, depending on
 * whether its own body should be included.
 */
#include "../OmTestRig.h"
#include "cTrans.h"
#include "cTransTexture.h"
#include "rHavokVehicleData.h"
#include "rTexture.h"
#include "sShaderNames.h"
#include "uOm860b.h"
#include "uOm860d.h"
#include "uOm862e.h"
#include "uOm862f.h"
#include "uOm8638.h"
#include "uOm8643.h"
#include "uOm8647.h"
#include "uOm8652.h"
#include "uOm8657.h"
#include "uOmBases.h"

#include <cstring>

class OmBadInputTest : public OmTestRig {};

TEST_F(OmBadInputTest, valuesOutOfTheirRangesMakeNothingAndTheMembersKeepTheirPose) {
    // The tank's size from user word 0: values outside 1-4 leave it unscaled.
    for (const u32 size : {0u, 5u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        writeModel("model\\om\\om8635\\om8635");
        writeCollision("collision\\om\\om8635\\om8635", 3);
        writeSound("OM\\OM_8635\\OM_8635", 15);
        writeSound("MT\\MT_METAL\\MT_METAL", 1);
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8635_00", {20.0f, 20.0f, 20.0f}, 5.0f);
        writeEffects({285, 287, 286, 288});
        uOm8635* tank = place<uOm8635>({});
        // 0 and 5 lie directly either side of the range 1-4, and 0xFFFFFFFF would be -1 to a
        // signed comparison, passing a check of the upper bound alone.
        tank->mUserWork[0] = size;
        frame(2);
        ASSERT_TRUE(isOnLine(tank));
        EXPECT_EQ(tank->getScale(), ZeVector3(1.0f, 1.0f, 1.0f));
        tank->kill();
        frame(2);
    }

    // A collapse layout longer than the prop's 11 body slots makes no bodies.
    writeModel("model\\om\\om860b\\om860b", 12);
    writeCollision("collision\\om\\om860b\\om860b");
    writeMotion("motion\\om\\om860b\\om860b");
    writeChainLayout("model\\om\\om860b\\om860b", 12);
    uOm860b* chain = place<uOm860b>({0.0f, 300.0f, 0.0f});
    frame(2);
    ASSERT_TRUE(isOnLine(chain));
    // Counted once the prop stands, so that a body it holds before the collapse does not pass for
    // one made by it.
    const u32 before = bodyNum();
    chain->requestAction(4, 0);
    frame(3);
    EXPECT_EQ(bodyNum(), before);
    // With no bodies to follow, the collapse must leave the prop exactly where it was placed.
    EXPECT_EQ(chain->getPos(), ZeVector3(0.0f, 300.0f, 0.0f));

    // A car whose data has no wheels gets no vehicle and drives nothing.
    writeModel("model\\om\\om860d\\om860d", 5);
    writeCollision("collision\\om\\om860d\\om860d");
    writeHull("tool\\Havok\\Vertex\\om860d");
    rHavokVehicleData data;
    // The model, collision and hull are all there, so the wheel count is the only reason for the
    // vehicle to be refused.
    data.mNumWheels = 0;
    writeDocument("tool\\Havok\\Vehicle\\om860d", data);
    uOm860d* car = place<uOm860d>({500.0f, 80.0f, 0.0f});
    frame(3);
    ASSERT_TRUE(isOnLine(car));
    EXPECT_EQ(car->mpVehicle, nullptr);
}

TEST_F(OmBadInputTest, lookWordsAboveTheirTablesDrawTheFallbackAndTheBreakStillEnds) {
    writeSound("OM\\OM_8657\\OM_8657", 13);
    writeModel("model\\om\\om8657\\om8659", 8, false);
    writeCollision("collision\\om\\om8659\\om8659");
    for (u32 i = 1; i < 8; ++i)
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8659_0" + std::to_string(i), {10.0f, 10.0f, 10.0f},
                       2.0f);
    // Looks 1 to 3 have maps, so 4 is the first word value past them.
    for (const char* map : {"BM", "NM", "MM"}) {
        for (u32 v = 1; v <= 3; ++v)
            writeTexture(std::string("model\\om\\om8657\\om8657_") + map + "-0" + std::to_string(v), u8(v));
    }
    writeModel("model\\om\\om8667\\om8667", 4, false);
    writeCollision("collision\\om\\om8667\\om8667");
    writeSound("OM\\OM_8667\\OM_8667", 14);
    writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
    for (u32 i = 0; i < 4; ++i)
        writeBoxLayout("tool\\Havok\\LinkCollision\\om8667_0" + std::to_string(i), {10.0f, 10.0f, 10.0f},
                       2.0f);
    // Two rows of nine maps, numbered 0 to 8: a = 3 writes BM-03 and BM-13. The first word value
    // past them is 9.
    for (u32 a = 0; a < 9; ++a) {
        writeTexture("model\\om\\om8667\\om8667_BM-0" + std::to_string(a), u8(10 + a));
        writeTexture("model\\om\\om8667\\om8667_BM-1" + std::to_string(a), u8(100 + a));
    }
    writeEffects({238, 321});
    // Backing store for the context's commands; the context keeps using it, so it has to outlive
    // trans.
    std::vector<u8> memory(0x20000, 0);
    auto trans = std::make_unique<cTrans>();
    trans->setCommandMemory(memory.data(), u32(memory.size()), memory.data(), nullptr, nullptr, 0, 0, nullptr,
                            nullptr, 0, 0);
    // Applies the prop's material 0 to the context and returns what then sits in the albedo slot,
    // so two looks can be compared as plain values. It is generic because the rock and the
    // concrete are different classes.
    auto albedo = [&](auto& prop) {
        trans->resetScene(2, 0);
        prop.applyMaterial(trans.get(), prop.getMaterial(0));
        return trans->getSlot(CvSamplerAlbedoMap);
    };
    // Each prop gets the first value past its table, then the lowest and the highest value that
    // would be negative if the word were read as signed.
    const struct {
        bool mIsRock;
        u32 mWord;
        u32 mValue;
    } cases[] = {
        {false, 1, 4}, {false, 1, 0x80000000u}, {false, 1, 0xFFFFFFFFu},
        {true, 2, 9},  {true, 2, 0x80000000u},  {true, 2, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mIsRock << " word " << c.mWord << " = " << c.mValue);
        uOm8667* rock = c.mIsRock ? place<uOm8667>({0.0f, 300.0f, 0.0f}) : nullptr;
        uOm8659* concrete = c.mIsRock ? nullptr : place<uOm8659>({0.0f, 300.0f, 0.0f});
        // Exactly one of the two pointers is set. The typed ones are kept for albedo(), while this
        // base pointer serves the steps both props share.
        uOm86XX* prop = rock ? static_cast<uOm86XX*>(rock) : concrete;
        frame(2);
        ASSERT_TRUE(isOnLine(prop));
        // Word 0: the model's own, or the rock's entry 0.
        const uintptr_t fallback = rock ? albedo(*rock) : albedo(*concrete);
        prop->mUserWork[c.mWord] = c.mValue;
        // The word is changed on a live prop after the fallback was read, so both readings come
        // from the same object and differ only in the word.
        EXPECT_EQ(rock ? albedo(*rock) : albedo(*concrete), fallback);
        prop->requestAction(4, 0);
        frame(205);
        // The prop may be deleted by now; its address is only looked for on the line.
        EXPECT_FALSE(isOnLine(prop)) << "the break ends as with a value in range";
        takeEffects();
    }
    // The context goes first because it points into the memory. Swapping with an empty vector
    // frees the storage at once, which clear() would not do.
    trans.reset();  // both on the main object's heaps
    std::vector<u8>().swap(memory);
}

TEST_F(OmBadInputTest, modelsWithoutTheJointsATableNamesSkipThosePieces) {
    // The big tower with joints 0-9 only: bodies for pieces 1-9, none for the rest.
    writeModel("model\\om\\om8643\\om8643", 10, false);
    writeCollision("collision\\om\\om8643\\om8643", 6);
    // All 61 piece layouts are written, so a piece without a body can only be missing for want of
    // its joint.
    for (u32 i = 1; i <= 61; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "tool\\Havok\\LinkCollision\\om8643-%02u", i);
        writeBoxLayout(path, {4.0f, 4.0f, 4.0f}, 2.0f);
    }
    writeBoxLayout("tool\\Havok\\LinkCollision\\om8643", {40.0f, 200.0f, 40.0f}, 50.0f);
    writeSound("MT\\MT_HAVOK_YAGURA\\MT_HAVOK_YAGURA", 1);
    writeEffects({211, 0x0400012B});
    uOm8643* tower = place<uOm8643>({0.0f, 300.0f, 0.0f});
    tower->mUserWork[1] = 0xFFFFFFFF;
    frame(2);
    ASSERT_TRUE(isOnLine(tower));
    tower->requestAction(4, 0);
    frame(2);
    // Piece 9 is the last with a joint and must have a body; from piece 10 on the pointers must
    // stay null.
    for (u32 i = 1; i < uOm8643::kPieceNum; ++i)
        EXPECT_EQ(tower->mpPieceBody[i] != nullptr, i < 10) << i;
    takeEffects(17);

    // The rock with joints 0-4 only: of its fragments only the one of joint 4.
    writeModel("model\\om\\om8638\\om8638", 5, false);
    writeCollision("collision\\om\\om8638\\om8638");
    writeSound("OM\\OM_8638\\OM_8638", 13);
    // Every fragment has its layout, which leaves the five joints of the model as the only limit.
    for (const char* name : {"31", "32", "34", "47", "38", "41", "42", "43", "44", "45", "46"})
        writeBoxLayout(std::string("tool\\Havok\\LinkCollision\\om8638_") + name, {4.0f, 4.0f, 4.0f}, 2.0f);
    writeSound("MT\\MT_ROCK\\MT_ROCK", 1);
    writeEffects({245, 246});
    uOm8638* rock = place<uOm8638>({500.0f, 300.0f, 0.0f});
    frame(2);
    ASSERT_TRUE(isOnLine(rock));
    rock->requestAction(4, 0);
    frame(2);
    u32 fragments = 0;
    // Fragments are units of the rock's own class. The rock itself stands on the object line, so
    // it is not counted with them.
    for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext())
        fragments += zeCast<uOm8638>(u) ? 1 : 0;
    EXPECT_EQ(fragments, 1u);

    // The falling rock with joint 0 only: its loose pieces, none at joints.
    writeModel("model\\om\\om862e\\om862e", 1);
    writeCollision("collision\\om\\om862e\\om862e", 7);
    for (const char* name : {"om862e", "om862e_m0", "om862e_m1", "om862e_m2", "om862e_m3", "om862e_s0"})
        writeBoxLayout(std::string("tool\\Havok\\LinkCollision\\") + name, {10.0f, 10.0f, 10.0f}, 5.0f);
    writeTexture("model\\om\\om862e\\om8633_BM-00", 40);
    writeSound("OM\\OM_8633\\OM_8633", 13);
    writeSound("MT\\MT_HAVOK_ROCK\\MT_HAVOK_ROCK", 1);
    writeEffects({0x0500010D, 0x0500010B, 0x0500010C, 0x040000C2});
    uOm862e* whole = place<uOm862e>({-500.0f, 300.0f, 0.0f});
    // This word makes the rock fall by itself, so no action is requested as for the props above.
    whole->mUserWork[2] = uOm862e::WorkFallNow;
    frame(2);
    ASSERT_TRUE(isOnLine(whole));
    frame(3);
    u32 pieces = 0;
    for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
        const auto* piece = zeCast<uOm862e>(u);
        // Kinds from 9 up are the loose pieces; a lower kind on the line, or a unit of another
        // class, adds nothing.
        pieces += piece && piece->getKind() >= 9 ? 1 : 0;
    }
    EXPECT_TRUE(whole->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_EQ(pieces, 4u) << "the four loose fragments";
}

TEST_F(OmBadInputTest, everyBreakablePropMissingItsFilesIsGoneAfterItsFirstFrameWithoutABody) {
    // Collects the classes by walking the class records depth first from uOm86XX with an explicit
    // stack, so a newly added prop is covered without being listed here. Abstract records are
    // passed over as they cannot be created, but their children are still visited.
    std::vector<const ZeClassInfo*> members;
    std::vector<const ZeClassInfo*> open = {&uOm86XX::sClassRecord};
    while (!open.empty()) {
        const ZeClassInfo* record = open.back();
        open.pop_back();
        // The test files' own props stand under the family too.
        if (!record->isAbstract() && std::strncmp(record->getName(), "uOm", 3) == 0)
            members.push_back(record);
        for (const ZeClassInfo* child = record->getFirstChild(); child; child = child->getNextSibling())
            open.push_back(child);
    }
    // An empty list would let the loop below pass without testing anything.
    ASSERT_GT(members.size(), 1u);
    const u32 before = bodyNum();
    for (const ZeClassInfo* record : members) {
        SCOPED_TRACE(record->getName());
        auto* object = static_cast<uOm*>(ZeClassInfo::dynamicCast(record->create(), &uOm::sClassRecord));
        ASSERT_NE(object, nullptr);
        const u32 id = record->getId();
        // The id is spread over three members from its top byte down: 0x01020300 would give group
        // 1, id 2 and type 3, with the lowest byte left out.
        object->mGroup = u8(id >> 24);
        object->mId = u8(id >> 16);
        object->mType = u8(id >> 8);
        // Without culling, a prop that has left its line has not done so for being out of view.
        object->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, object));
        // Built by hand because the class is known only through its record. The controller is
        // given its object before bindThink() and goes on a line of its own.
        auto* control = new uCtrlOm;
        control->mpChar = object;
        control->bindThink();
        ASSERT_TRUE(sUnit::spInstance->addUnit(kControlLine, control));
        frame(3);
        // The glass variants bind nothing and so stand without files.
        const bool bindsNothing =
            record != &uOm8647::sClassRecord && record->derivesFrom(&uOm8647::sClassRecord);
        EXPECT_EQ(isOnLine(object), bindsNothing);
        EXPECT_EQ(bodyNum(), before);
        // A survivor has to be removed here, or it would still be standing while the next class is
        // tested.
        if (bindsNothing) {
            object->kill();
            frame(2);
        }
    }
}
