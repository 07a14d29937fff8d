/*
 * Fills an sScrEditData object's unit, collision and layout slots, then checks by reference counts
 * that cleanup and destruction let go of what was stored. The first test hands the layout over
 * through setLayout, which uses up a reference the caller added. The second goes through the
 * published property, which adds a reference itself.
 */
#include "sScrEditData.h"
#include "cUnit.h"
#include "rHkCollision.h"
#include "rScrEditData.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlacedUnit : public cUnit {};

}  // namespace

TEST(ScrEditData, slotsStoreAndReplaceAndCleanupReleasesTheLayoutOnce) {
    auto resources = std::make_unique<sResource>();
    auto edit = std::make_unique<sScrEditData>();
    EXPECT_EQ(sScrEditData::spInstance, edit.get());

    auto* layout = static_cast<rScrEditData*>(
        resources->createFromEntry(&rScrEditData::sClassRecord, "edit\\layout", 0, 2));
    ASSERT_NE(layout, nullptr);
    // The count becomes 2: one reference stays with the test and one goes with setLayout, so
    // cleanup must bring it back to 1.
    layout->addRef();
    edit->setLayout(layout);
    ZePropertyList list;
    edit->registerProperties(list);
    ASSERT_NE(list.find("mpLayout"), nullptr);

    PlacedUnit first;
    PlacedUnit second;
    auto* collision = reinterpret_cast<rCollision*>(&second);
    edit->setEditData(0, &first);
    edit->setEditData(31, &first);
    edit->setEditData(0, &second);  // replaces; the first unit is left alone
    edit->setEditCollision(5, collision);
    edit->setEditData(32, &first);
    edit->setEditCollision(32, collision);
    // As a u32, -1 is 4294967295. Together with index 32 it tries both ends of the range past slot
    // 31, and neither write may land.
    edit->setEditData(u32(-1), &first);
    EXPECT_EQ(edit->mpEditData[0], &second);
    EXPECT_EQ(edit->mpEditData[31], &first);
    EXPECT_EQ(edit->mpEditCollision[5], collision);
    u32 used = 0;
    for (u32 i = 0; i < sScrEditData::kSlotNum; ++i)
        used += (edit->mpEditData[i] ? 1 : 0) + (edit->mpEditCollision[i] ? 1 : 0);
    // Units in slots 0 and 31 plus the collision in slot 5 make 3.
    EXPECT_EQ(used, 3u);

    edit->cleanup();
    EXPECT_EQ(edit->mpLayout, nullptr);
    EXPECT_EQ(layout->getRefCount(), 1);
    for (u32 i = 0; i < sScrEditData::kSlotNum; ++i) {
        EXPECT_EQ(edit->mpEditData[i], nullptr);
        EXPECT_EQ(edit->mpEditCollision[i], nullptr);
    }
    // Destruction cleans up again: a second layout goes once too.
    layout->addRef();
    edit->setLayout(layout);
    edit.reset();
    EXPECT_EQ(sScrEditData::spInstance, nullptr);
    EXPECT_EQ(layout->getRefCount(), 1);
    resources->release(layout);
}

TEST(ScrEditData, theLayoutPropertyHoldsAReferenceOfItsOwnAndOnlyAnEditLayout) {
    auto resources = std::make_unique<sResource>();
    auto edit = std::make_unique<sScrEditData>();
    cResource* layout = resources->createFromEntry(&rScrEditData::sClassRecord, "edit\\layout", 0, 2);
    cResource* other = resources->createFromEntry(&rHkCollision::sClassRecord, "edit\\other", 0, 2);
    ZePropertyList list;
    edit->registerProperties(list);
    ZeProperty* entry = list.find("mpLayout");
    ASSERT_NE(entry, nullptr);
    entry->setPointer(layout);
    EXPECT_EQ(edit->getLayout(), layout);
    EXPECT_EQ(layout->getRefCount(), 2);
    // A resource of another class clears the property: the held layout falls from 2 references to
    // 1, and the refused one stays at 1.
    entry->setPointer(other);
    EXPECT_EQ(edit->getLayout(), nullptr);
    EXPECT_EQ(layout->getRefCount(), 1);
    EXPECT_EQ(other->getRefCount(), 1);
    resources->release(other);
    resources->release(layout);
}
