/*
 * Checks how an editable cloth definition is packed into records and how the XML text and the
 * compiled file carry them. Chains are added to an rClothXml, build packs them, and the records
 * are read through getChain, either from the definition itself or from an rCloth loaded from the
 * compiled bytes. Saved forms are loaded back and compared record by record, and damaged compiled
 * files must leave no chains. The tool events are reached by name through a property list.
 */
#include "FwTestMain.h"
#include "ModelTestSupport.h"
#include "ZeProperty.h"
#include "rClothXml.h"

#include <vector>

namespace {

using ChainInfo = rCloth::ChainInfo;
using ConstraintInfo = rCloth::ConstraintInfo;

/// Appends a chain with `joints` joint numbers (100, 101, ...) and `constraints` constraints whose
/// fields grow with their position.
rClothXml::Chain& addChain(rClothXml& cloth, u32 joints, u32 constraints) {
    // The new chain is picked up as the last entry of mChains. The returned reference is good for
    // as long as that chain exists, so it must not be used after the list is cleared.
    cloth.appendChain();
    auto* chain = zeCast<rClothXml::Chain>(cloth.mChains.get(cloth.mChains.getLength() - 1));
    for (u32 j = 0; j < joints; ++j)
        chain->mIndexList.add(new rClothXml::Index(100 + j));
    for (u32 c = 0; c < constraints; ++c) {
        auto* constraint = new rClothXml::Constraint;
        constraint->mIndex = 0x100 + c;  // only the low byte is kept
        constraint->mType = c + 1;
        constraint->mTargetJnt = c + 2;
        constraint->mAxis = c + 3;
        constraint->mMin = ZeVector3(-1.0f - f32(c), -2, -3);
        constraint->mMax = ZeVector3(1, 2, 3.5f + f32(c));
        constraint->mPower = 0.25f * f32(c + 1);
        chain->mConstraintList.add(constraint);
    }
    return *chain;
}

/// A definition with chains of 0, 1, 2 and 3 joints and varied fields.
void fillDefinition(rClothXml& cloth) {
    // The order and the joint and constraint counts matter beyond this function: the damaged-file
    // test pokes at fixed offsets in the last chain. Changing a count here moves that chain.
    rClothXml::Chain& first = addChain(cloth, 0, 0);
    first.mName = ZeText("empty");
    rClothXml::Chain& second = addChain(cloth, 1, 2);
    second.mName = ZeText("hair");
    second.mChainType = 3;
    second.mAxis = 2;
    second.mApplyWpos = true;
    second.mBlendRate = 0.5f;
    second.mGravity = -2.0f;
    second.mTailLength = 12.0f;
    second.mIteration = 7;
    addChain(cloth, 2, 1).mGravity = 9.5f;
    addChain(cloth, 3, 3).mAxis = 5;
}

// The length follows from the record's own counts. The bytes include the gap between joints and
// constraints, so two records with equal fields but different fill compare unequal.
std::string recordBytes(const rCloth& cloth, u32 index) {
    const ChainInfo* chain = cloth.getChain(index);
    return std::string(reinterpret_cast<const char*>(chain),
                       rCloth::getRecordSize(chain->mJointNum, chain->mConstraintNum));
}

// The list is emptied first so that the name cannot match an entry left by another object. Use the
// returned entry before the next call with the same list, which clears it.
ZeProperty* findEntry(ZePropertyList& list, ZeObject& object, const char* name) {
    list.clear();
    object.registerProperties(list);
    return list.find(name);
}

using Cloth = ResourceHeapTest;

}  // namespace

TEST(ClothRecords, theConstraintsStartAtTheFirstMultipleOf16AfterTheJoints) {
    // The joints end at 24 + 4 * joints, and that is rounded up to 16: 2 joints end exactly at 32
    // and stay there, 3 end at 36 and go to 48, 7 end at 52 and go to 64. A constraint adds 32
    // bytes, so 6 joints and 2 constraints take 48 + 64 = 112.
    const struct {
        u32 mJoints;
        u32 mConstraints;
        u32 mOffset;
        u32 mSize;
    } cases[] = {{0, 0, 32, 32}, {1, 0, 32, 32},  {2, 1, 32, 64},
                 {3, 0, 48, 48}, {6, 2, 48, 112}, {7, 0, 64, 64}};
    for (const auto& c : cases) {
        EXPECT_EQ(rCloth::getConstraintOffset(c.mJoints), c.mOffset) << c.mJoints << " joints";
        EXPECT_EQ(rCloth::getRecordSize(c.mJoints, c.mConstraints), c.mSize) << c.mJoints << " joints";
    }
}

TEST_F(Cloth, buildPacksEachChainIntoOneRecord) {
    rClothXml cloth;
    EXPECT_EQ(cloth.getAttr(), 0x0Eu);
    EXPECT_STREQ(cloth.getExtension(), "cdf.xml");
    rClothXml::Chain& chain = addChain(cloth, 1, 2);
    // Type 17, axis 9 and iteration 0x105 are too large for their packed fields and come back as
    // 1, 1 and 5. The mBits value 0x91 has three bits set, one each for type 1, axis 1 and the
    // flag.
    chain.mChainType = 17;
    chain.mAxis = 9;
    chain.mApplyWpos = true;
    chain.mIteration = 0x105;
    chain.mBlendRate = 0.75f;
    addChain(cloth, 0, 0);
    ASSERT_TRUE(cloth.build(cloth));
    ASSERT_EQ(cloth.getChainNum(), 2u);

    const ChainInfo& record = *cloth.getChain(0);
    EXPECT_EQ(record.getType(), 1u);
    EXPECT_EQ(record.getAxis(), 1u);
    EXPECT_TRUE(record.isApplyWpos());
    EXPECT_EQ(record.mBits, 0x91);
    EXPECT_EQ(record.mJointNum, 1);
    EXPECT_EQ(record.mConstraintNum, 2);
    EXPECT_EQ(record.mIteration, 5);
    EXPECT_EQ(record.mBlendRate, 0.75f);
    EXPECT_EQ(record.mGravity, 1.0f);
    EXPECT_EQ(record.mTailLength, 8.0f);
    // Offsets count from the start of the record. The single joint fills bytes 24 to 27 and the
    // constraints start at 32, which leaves the four gap bytes at 28 checked below.
    EXPECT_EQ(record.mJointOffset, 24u);
    EXPECT_EQ(record.mConstraintOffset, 32u);
    EXPECT_EQ(record.getJoints()[0], 100u);
    const std::string bytes = recordBytes(cloth, 0);
    EXPECT_EQ(bytes.substr(28, 4), std::string(4, '\x24'));  // the gap keeps the fill
    const ConstraintInfo& second = record.getConstraints()[1];
    // The second constraint was given 0x101, whose low byte is 1. Its minimum x is -1 - 1 = -2,
    // its maximum z is 3.5 + 1 = 4.5 and its power is 0.25 * 2 = 0.5.
    EXPECT_EQ(second.mIndex, 1);
    EXPECT_EQ(second.mType, 2);
    EXPECT_EQ(second.mTargetJnt, 3);
    EXPECT_EQ(second.mAxis, 4);
    EXPECT_EQ(second.mMin[0], -2.0f);
    EXPECT_EQ(second.mMax[2], 4.5f);
    EXPECT_EQ(second.mPower, 0.5f);

    const ChainInfo& empty = *cloth.getChain(1);
    EXPECT_EQ(empty.mConstraintOffset, 32u);
    EXPECT_EQ(empty.mBits, 0);
    EXPECT_EQ(empty.mIteration, 4);

    // Building from an empty list succeeds and replaces the two earlier records, so `chain`,
    // `record` and `empty` must not be read past this point.
    cloth.mChains.clear();
    ASSERT_TRUE(cloth.build(cloth));
    EXPECT_EQ(cloth.getChainNum(), 0u);
}

TEST_F(Cloth, toolEventsEditTheChainsAndResetTheTail) {
    rClothXml cloth;
    ZePropertyList list;
    findEntry(list, cloth, "Append New Chain")->callEvent();
    ASSERT_EQ(cloth.mChains.getLength(), 1u);
    auto& chain = *zeCast<rClothXml::Chain>(cloth.mChains.get(0));
    EXPECT_EQ(chain.mIteration, 4u);
    EXPECT_EQ(chain.mBlendRate, 1.0f);

    auto joints = [&] {
        std::vector<u32> numbers;
        for (u32 i = 0; i < chain.mIndexList.getLength(); ++i)
            numbers.push_back(zeCast<rClothXml::Index>(chain.mIndexList.get(i))->mJntNo);
        return numbers;
    };
    struct Step {
        const char* mpEvent;
        u32 mFrom;
        u32 mTo;
        std::vector<u32> mJoints;
    };
    // The steps run in order on one chain, so an expected list includes what earlier steps left.
    // The range is inclusive: 5 to 7 adds three joints and 9 to 8 adds none. The last range must
    // add one joint and stop, although a 32-bit counter stepping past 0xFFFFFFFF returns to 0.
    const Step steps[] = {
        {"Append Indices", 5, 7, {5, 6, 7}},
        {"Append Indices", 9, 8, {5, 6, 7}},
        {"Append New Index", 0, 0, {5, 6, 7, 0}},
        {"Clear all Indices", 0, 0, {}},
        {"Append Indices", 0xFFFFFFFFu, 0xFFFFFFFFu, {0xFFFFFFFFu}},
    };
    for (const Step& step : steps) {
        chain.mFrom = step.mFrom;
        chain.mTo = step.mTo;
        // Set away from 8 so that the check after the event proves a reset. It holds even for the
        // range 9 to 8, which adds nothing.
        chain.mTailLength = 3.0f;
        findEntry(list, chain, step.mpEvent)->callEvent();
        EXPECT_EQ(joints(), step.mJoints) << step.mpEvent << " " << step.mFrom << "-" << step.mTo;
        EXPECT_EQ(chain.mTailLength, 8.0f) << step.mpEvent;
    }

    findEntry(list, chain, "Append New Constraint")->callEvent();
    ASSERT_EQ(chain.mConstraintList.getLength(), 1u);
    const auto& constraint = *zeCast<rClothXml::Constraint>(chain.mConstraintList.get(0));
    EXPECT_EQ(constraint.mMin.y, -180.0f);
    EXPECT_EQ(constraint.mMax.z, 180.0f);
    EXPECT_EQ(constraint.mPower, 0.0f);
    EXPECT_EQ(findEntry(list, chain, "mIndexNum")->getU32(), 1u);
    EXPECT_EQ(findEntry(list, chain, "mConstraintNum")->getU32(), 1u);
    list.clear();
}

TEST_F(Cloth, theResetEventTakesTheMainTimerAsTheStamp) {
    FwTestMain main;
    main.setFrameWait(true);
    main.move();
    rClothXml cloth;
    EXPECT_EQ(cloth.getStamp(), main.getTimer());
    main.advance(FwTestMain::kFrequency);
    main.move();
    // The stamp and the timer must differ before the event, or the final comparison would pass
    // even if the event did nothing.
    ASSERT_NE(main.getTimer(), cloth.getStamp());
    ZePropertyList list;
    findEntry(list, cloth, "reset")->callEvent();
    list.clear();
    EXPECT_EQ(cloth.getStamp(), main.getTimer());
}

TEST_F(Cloth, aDefinitionSavedAsXmlLoadsBackEqual) {
    rClothXml cloth;
    fillDefinition(cloth);
    ASSERT_TRUE(cloth.build(cloth));
    const std::string text = saveBytes(cloth);
    EXPECT_NE(text.find("Cloth Define"), std::string::npos);

    rClothXml loaded;
    // No build call follows: the load itself has to pack the records, as the chain count of 4
    // shows.
    ASSERT_TRUE(loadBytes(loaded, text));
    ASSERT_EQ(loaded.mChains.getLength(), 4u);
    ASSERT_EQ(loaded.getChainNum(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        const auto& a = *zeCast<rClothXml::Chain>(cloth.mChains.get(i));
        const auto* b = zeCast<rClothXml::Chain>(loaded.mChains.get(i));
        ASSERT_NE(b, nullptr) << "chain " << i;
        EXPECT_STREQ(b->mName.c_str(), a.mName.c_str()) << "chain " << i;
        EXPECT_EQ(recordBytes(loaded, i), recordBytes(cloth, i)) << "chain " << i;
    }
    EXPECT_EQ(saveBytes(loaded), text);

    // Loading the same text again must release the earlier chains and records, or the use would
    // grow.
    const u32 used = heapUsed();
    ASSERT_TRUE(loadBytes(loaded, text));
    EXPECT_EQ(heapUsed(), used);
    loaded.unload();
    EXPECT_EQ(loaded.mChains.getLength(), 0u);
    EXPECT_EQ(loaded.getChainNum(), 0u);
    EXPECT_FALSE(loadBytes(loaded, "<not a document"));
}

TEST_F(Cloth, theCompiledFileCarriesTheBuiltRecords) {
    rClothXml definition;
    fillDefinition(definition);
    ASSERT_TRUE(definition.build(definition));
    // With true as the second argument saveBytes gives the compiled file; without it, the XML text
    // used above.
    const std::string file = saveBytes(definition, true);
    EXPECT_EQ(file.substr(0, 4), std::string("CDF\x03", 4));
    EXPECT_EQ(getValue<u32>(file, 4), 4u);
    EXPECT_EQ(getValue<u32>(file, 8), 16u);
    EXPECT_EQ(getValue<u8>(file, 16 + 3), 0u);  // the first chain's joint count

    rCloth cloth;
    EXPECT_EQ(cloth.getAttr(), 0x12u);
    ASSERT_TRUE(loadBytes(cloth, file));
    EXPECT_EQ(cloth.getFirstChainOffset(), 16u);
    ASSERT_EQ(cloth.getChainNum(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        std::string built = recordBytes(definition, i);
        std::string loaded = recordBytes(cloth, i);
        // For 0, 1, 2 and 3 joints the gaps are 8, 4, 0 and 12 bytes. With 2 joints the gap
        // strings are empty and the checks on them pass trivially.
        const u32 jointEnd = 24 + 4 * cloth.getChain(i)->mJointNum;
        const u32 gap = cloth.getChain(i)->mConstraintOffset - jointEnd;
        EXPECT_EQ(built.substr(jointEnd, gap), std::string(gap, '\x24')) << "chain " << i;
        EXPECT_EQ(loaded.substr(jointEnd, gap), std::string(gap, '\0')) << "chain " << i;
        // A built record has 0x24 in its gap and a loaded one has zeros, so the gap is levelled
        // before the whole records are compared.
        built.replace(jointEnd, gap, gap, '\0');
        EXPECT_EQ(loaded, built) << "chain " << i;
    }
    EXPECT_EQ(saveBytes(cloth), file);
}

TEST_F(Cloth, badCompiledFilesFailAndKeepNoRecords) {
    rClothXml definition;
    fillDefinition(definition);
    ASSERT_TRUE(definition.build(definition));
    const std::string file = saveBytes(definition, true);
    // The last chain (3 joints, 3 constraints) starts at 224: its offsets at 0x12 and 0x16.
    const u32 last = 224;
    ASSERT_EQ(getValue<u8>(file, last + 3), 3u);
    const u32 before = heapUsed();
    rCloth cloth;
    for (size_t cut = 0; cut < file.size(); ++cut) {
        EXPECT_FALSE(loadBytes(cloth, file.substr(0, cut))) << "cut at " << cut;
        EXPECT_EQ(cloth.getChainNum(), 0u) << "cut at " << cut;
    }
    struct Edit {
        const char* mpWhat;
        u32 mOffset;
        u32 mValue;
        u32 mSize;
    };
    // The fourth member is how many low bytes of the value are written. With 3 joints the
    // constraints belong at 48, so 64 is aligned but too far and 40 is not a multiple of 16.
    // Raising the last chain's constraint count from 3 to 4 asks for 32 bytes beyond the end of
    // the file.
    const Edit edits[] = {
        {"version byte 2", 3, 2, 1},
        {"magic", 0, 'X', 1},
        {"chain count in the billions", 4, 0x40000000u, 4},
        {"joint offset 20", last + 0x12, 20, 4},
        {"constraint offset 64", last + 0x16, 64, 4},
        {"constraint offset 40", last + 0x16, 40, 4},
        {"constraint count past the end", last + 4, 4, 1},
    };
    for (const Edit& edit : edits) {
        std::string bytes = file;
        std::memcpy(bytes.data() + edit.mOffset, &edit.mValue, edit.mSize);
        EXPECT_FALSE(loadBytes(cloth, bytes)) << edit.mpWhat;
        EXPECT_EQ(cloth.getChainNum(), 0u) << edit.mpWhat;
    }
    EXPECT_EQ(heapUsed(), before);
}
