/*
 * Checks how sets of distance curves are baked into lookup tables, evaluated, and saved and loaded
 * in native and XML form. Tests build curve files in memory, hang them on numbered entries of a
 * set, bake it, and compare values worked out by hand. The fixture keeps one reference to its
 * curve files and the entries keep their own, so both must be gone before the heap check at the
 * end. Damaged native files must fail to load and leave the earlier tables answering.
 */
#include "rSoundCurveSet.h"
#include "SoundTestSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundCurveXml.h"
#include "sResource.h"

#include <cstring>

namespace {

using Kind = rSoundCurveSet::Kind;

// By default the value falls from 1 at distance 0 to 0 at distance 1000. The first number of a
// point is a fraction of the maximum distance, not a distance: 0.5 with a maximum of 200 lies at
// 100.
struct CurveSpec {
    f32 mMaxDistance = 1000.0f;
    f32 mMinValue = 1.0f;
    f32 mMaxValue = 0.0f;
    std::vector<std::pair<f32, f32>> mPoints;
};

// Points are appended to those the curve already has, so a curve is filled once.
void fill(rSoundCurveXml::Curve& curve, const CurveSpec& spec) {
    curve.mMaxDistance = spec.mMaxDistance;
    curve.mMinValue = spec.mMinValue;
    curve.mMaxValue = spec.mMaxValue;
    for (const auto& [distance, value] : spec.mPoints) {
        auto* element = new rSoundCurveXml::Element;
        element->mDistance = distance;
        element->mValue = value;
        curve.mElements.add(element);
    }
}

/// A curve file whose first curve follows `spec`.
rSoundCurveXml* makeCurve(const CurveSpec& spec) {
    auto* curve = new rSoundCurveXml;
    fill(*curve->getCurve(0), spec);
    return curve;
}

/// Adds an entry; its curves are given per kind (null: none). The entry takes its own references.
void addEntry(rSoundCurveSetXml& set, u32 id, rSoundCurveXml* volume, rSoundCurveXml* reverb = nullptr,
              rSoundCurveXml* lfe = nullptr) {
    // The set's list takes the entry. It deletes it only with auto-delete on, which is why the
    // tests switch that on before adding.
    auto* entry = new rSoundCurveSetXml::BasicCurves;
    entry->mID = id;
    entry->setCurve(rSoundCurveSet::KindVolume, volume);
    entry->setCurve(rSoundCurveSet::KindReverbSend, reverb);
    entry->setCurve(rSoundCurveSet::KindLFE, lfe);
    set.mCurveLists.add(entry);
}

class SoundCurveSet : public SoundHeapTest {
protected:
    /// Curves released at the end; entries hold their own references.
    rSoundCurveXml* curve(const CurveSpec& spec) {
        mCurves.push_back(makeCurve(spec));
        return mCurves.back();
    }
    void TearDown() override {
        // The sets are locals of the test bodies and are gone by now, so these are the last
        // references of the fixture's curves. They have to go before the base class measures the
        // heaps.
        for (rSoundCurveXml* c : mCurves)
            c->release();
        SoundHeapTest::TearDown();
    }
    std::vector<rSoundCurveXml*> mCurves;
};

TEST_F(SoundCurveSet, evaluationFollowsTheBakedCurves) {
    rSoundCurveSetXml set;
    set.mCurveLists.setAutoDelete(true);
    EXPECT_EQ(set.getVolume(0, 10.0f), 1.0f);  // nothing loaded
    rSoundCurveXml* line = curve({200.0f, 1.0f, 0.0f, {}});
    rSoundCurveXml* bent = curve({200.0f, 1.0f, 0.0f, {{0.5f, 0.2f}}});
    // From 0.5 at the start to 1.0 at 100, through 0.5 at 25 and 0.9 at 75. At 90 the value is 0.9
    // + 0.1 * (0.9 - 0.75) / (1 - 0.75) = 0.96.
    rSoundCurveXml* lifted = curve({100.0f, 0.5f, 1.0f, {{0.25f, 0.5f}, {0.75f, 0.9f}}});
    addEntry(set, 0, line, bent, lifted);
    // Number 1 is left out on purpose, to make a gap in the table.
    addEntry(set, 2, nullptr, line);
    set.bake();

    const struct {
        Kind mKind;
        u32 mId;
        f32 mDistance;
        f32 mExpected;
    } cases[] = {
        {rSoundCurveSet::KindVolume, 0, 0.0f, 1.0f},
        {rSoundCurveSet::KindVolume, 0, 50.0f, 0.75f},  // a curve without points is one straight line
        {rSoundCurveSet::KindVolume, 0, 200.0f, 0.0f},  // the end value at the maximum distance
        {rSoundCurveSet::KindVolume, 0, 5000.0f, 0.0f},
        {rSoundCurveSet::KindReverbSend, 0, 100.0f, 0.2f},  // the point at t passes over: its own value
        {rSoundCurveSet::KindReverbSend, 0, 150.0f, 0.1f},
        {rSoundCurveSet::KindReverbSend, 0, 50.0f, 0.6f},
        {rSoundCurveSet::KindLFE, 0, 25.0f,
         0.5f},  // the second point equals the start value but lies further
        {rSoundCurveSet::KindLFE, 0, 50.0f, 0.7f},
        {rSoundCurveSet::KindLFE, 0, 90.0f, 0.96f},
        {rSoundCurveSet::KindVolume, 1, 50.0f, 1.0f},  // a number no entry uses
        {rSoundCurveSet::KindVolume, 2, 50.0f, 1.0f},  // no curve of the kind
        {rSoundCurveSet::KindReverbSend, 2, 50.0f, 0.75f},
        {rSoundCurveSet::KindVolume, 3, 50.0f, 1.0f},  // past the entries
        {rSoundCurveSet::KindVolume, 0xFFFFFFFF, 50.0f, 1.0f},
    };
    // The bent curve shows the interpolation: at 50 of 200 the fraction is 0.25, halfway from the
    // start value 1.0 to the point (0.5, 0.2), which gives 0.6.
    for (const auto& c : cases)
        EXPECT_NEAR(set.evaluate(c.mKind, c.mId, c.mDistance), c.mExpected, 1e-6f)
            << "kind " << c.mKind << " id " << c.mId << " at " << c.mDistance;
    EXPECT_EQ(set.getLFE(0, 25.0f), set.evaluate(rSoundCurveSet::KindLFE, 0, 25.0f));
    // The table is indexed by entry number, so numbers 0 and 2 need three places. The unused place
    // 1 is marked with -1 and answers 1.0 like a missing curve.
    EXPECT_EQ(set.getEntryNum(), 3u);
    EXPECT_EQ(set.getCurveNum(), 3u);  // the line used twice is baked once
    EXPECT_EQ(set.getEntry(1).mNumber, -1);
}

TEST_F(SoundCurveSet, bakingDropsPointsThatMoveNothingAndMergesEntriesKindByKind) {
    // Points: at fraction 0 with the start value (dropped); 0.0005 of 1000 units = 0.5 units with the same
    // value (dropped); the same fraction with another value (kept); then two units further (kept).
    rSoundCurveXml* a =
        curve({1000.0f, 1.0f, 0.0f, {{0.0f, 1.0f}, {0.0005f, 1.0f}, {0.0005f, 0.5f}, {0.0025f, 0.5f}}});
    rSoundCurveXml* b = curve({10.0f, 0.0f, 1.0f, {}});
    rSoundCurveXml* c = curve({20.0f, 0.0f, 1.0f, {}});
    rSoundCurveSetXml set;
    set.mCurveLists.setAutoDelete(true);
    // Both entries carry number 99, so they share one place in the table. Each kind is taken from
    // the later entry unless it has no curve of that kind.
    addEntry(set, 99, a, b);
    addEntry(set, 99, c, nullptr, a);
    set.bake();
    // The highest number decides the size: 99 gives 100 places, of which 0 to 98 are gaps.
    ASSERT_EQ(set.getEntryNum(), 100u);
    for (u32 id = 0; id < 99; ++id)
        EXPECT_EQ(set.getVolume(id, 5.0f), 1.0f) << id;
    EXPECT_FLOAT_EQ(set.getVolume(99, 10.0f), 0.5f);     // c: the later entry wins its volume
    EXPECT_FLOAT_EQ(set.getReverbSend(99, 5.0f), 0.5f);  // b: only the earlier entry has one
    // The distance 0.25 is the fraction 0.00025, halfway from the start value 1.0 to the first
    // kept point (0.0005, 0.5), hence 0.75. Without that point the result would be very close to
    // 1.
    EXPECT_FLOAT_EQ(set.getLFE(99, 0.25f), 0.75f);       // a: only the later entry has one
    ASSERT_EQ(set.getCurveNum(), 3u);
    // Record 0 is the curve with the maximum distance 1000. It was replaced as the volume but is
    // still in use for the LFE kind.
    const auto& record = set.getCurve(0);
    ASSERT_EQ(record.mPointNum, 2u);
    EXPECT_FLOAT_EQ(set.getPoints(0)[0].mValue, 0.5f);
    EXPECT_FLOAT_EQ(set.getPoints(0)[1].mFraction, 0.0025f);
    EXPECT_EQ(record.mMaxDistance, 1000.0f);
}

TEST_F(SoundCurveSet, theFourthCurveStandsInOnlyWhileEnabled) {
    rSoundCurveXml* file = curve({100.0f, 1.0f, 0.0f, {}});
    // The fourth curve rises where the first one falls, so at 25 of 100 the two answer 0.25 and
    // 0.75 and cannot be confused.
    fill(*file->getCurve(3), {100.0f, 0.0f, 1.0f, {}});
    rSoundCurveSetXml set;
    set.mCurveLists.setAutoDelete(true);
    addEntry(set, 0, file);
    set.bake();
    EXPECT_FLOAT_EQ(set.getVolume(0, 25.0f), 0.75f);
    file->getCurve(3)->mEnable = true;
    // The tables are baked again after the switch, and the new ones must answer from the fourth
    // curve.
    set.bake();
    EXPECT_FLOAT_EQ(set.getVolume(0, 25.0f), 0.25f);
    // An empty list leaves the tables as they were.
    set.mCurveLists.clear();
    set.bake();
    EXPECT_FLOAT_EQ(set.getVolume(0, 25.0f), 0.25f);
}

TEST_F(SoundCurveSet, nativeFilesRoundTripAndBadOnesKeepTheEarlierTables) {
    rSoundCurveSetXml baked;
    baked.mCurveLists.setAutoDelete(true);
    addEntry(baked, 1, curve({100.0f, 1.0f, 0.0f, {{0.3f, 0.4f}}}), nullptr, curve({50.0f, 0.2f, 0.8f, {}}));
    baked.bake();
    std::string good = savedBy<rSoundCurveSet>(baked);
    // A 16-byte header, two 8-byte entries (number 1 needs places 0 and 1), two 4-byte record
    // offsets, then the curves: 16 bytes each plus 8 for a point, so 24 and 16. In all 80 bytes.
    ASSERT_EQ(good.size(), 16u + 2 * 8 + 2 * 4 + 24 + 16);
    EXPECT_EQ(good.substr(0, 4), "SCST");

    rSoundCurveSet loaded;
    ASSERT_TRUE(loadBytes(loaded, good));
    // The distances sit on and around the places where the result changes: the point at 30, the
    // second curve's end at 50, the first one's end at 100, and one far past both.
    for (f32 d : {0.0f, 10.0f, 30.0f, 31.0f, 49.0f, 50.0f, 99.0f, 100.0f, 400.0f}) {
        for (u32 kind = 0; kind < rSoundCurveSet::KindNum; ++kind)
            EXPECT_EQ(loaded.evaluate(kind, 1, d), baked.evaluate(kind, 1, d)) << kind << " at " << d;
    }
    EXPECT_EQ(savedBy<rSoundCurveSet>(loaded), good);

    // The record offsets start at byte 32 and the first record at byte 40. Its first word is the
    // point count: four points would need 16 + 4 * 8 = 48 bytes and end at 88, past the 80 of the
    // file. The curve index case writes 2, one more than the last valid index of two curves.
    const u32 offsets = 16 + 2 * 8;
    const struct {
        const char* mWhat;
        u32 mOffset;
        u32 mValue;
    } cases[] = {
        {"magic", 0, 0x54534354},
        {"version 2", 4, 2},
        {"version 4", 4, 4},
        {"entry count in the billions", 8, 2000000000u},
        {"curve count in the billions", 12, 2000000000u},
        {"curve index past the curve count", 16 + 8 + 2, 0xFFFF0002u},
        {"record offset past the file", offsets, 0x10000},
        {"record offset misaligned", offsets, offsets + 8 + 2},
        {"point count past the file", offsets + 8, 4},
    };
    for (const auto& c : cases) {
        // Every case starts from the good bytes, so that only one field is wrong at a time.
        std::string bytes = good;
        setU32(bytes, c.mOffset, c.mValue);
        // The loader reports to standard output. The message is captured because it must name the
        // byte where loading failed.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.mWhat;
        const std::string message = testing::internal::GetCapturedStdout();
        EXPECT_NE(message.find("at byte"), std::string::npos) << c.mWhat;
        // The same object goes through all the cases, so this also shows that no failed load
        // touched its tables. 30 of 100 is exactly the point (0.3, 0.4).
        EXPECT_FLOAT_EQ(loaded.getVolume(1, 30.0f), 0.4f) << c.mWhat << ": the earlier tables answer";
    }
    testing::internal::CaptureStdout();
    // Each proper prefix must fail, from no bytes at all to one byte short. The full length is
    // left out because it loads.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string bytes = good.substr(0, cut);
        EXPECT_FALSE(loadBytes(loaded, bytes)) << "cut at " << cut;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(loaded.getLFE(1, 25.0f), 0.5f);
}

class SoundCurveDocument : public SoundResourceTest {};

TEST_F(SoundCurveDocument, aCurveSetDocumentNamesItsCurveFilesAndBakesOnLoad) {
    for (const auto& [name, spec] :
         {std::pair<const char*, CurveSpec>{"curve\\near", {10.0f, 1.0f, 0.0f, {{0.5f, 0.8f}}}},
          std::pair<const char*, CurveSpec>{"curve\\far", {500.0f, 0.5f, 0.1f, {}}}}) {
        rSoundCurveXml* file = makeCurve(spec);
        ZeMemoryStream out;
        ASSERT_TRUE(file->save(out));
        // The curve files go to the resource folder, not the native one, as they are XML.
        writeData(name, "scv.xml", std::string(reinterpret_cast<const char*>(out.getBuffer()), out.tell()),
                  false);
        file->release();
    }
    auto get = [this](const char* name) {
        return static_cast<rSoundCurveXml*>(mpManager->getResource(&rSoundCurveXml::sClassRecord, name, 1));
    };
    std::string document;
    // Only the two saved strings outlive the block below. The set and its references end with it,
    // so what is loaded later has to find its curves through the paths in the document.
    std::string native;
    {
        rSoundCurveXml* nearCurve = get("curve\\near");
        rSoundCurveXml* farCurve = get("curve\\far");
        ASSERT_NE(nearCurve, nullptr);
        ASSERT_NE(farCurve, nullptr);
        EXPECT_FLOAT_EQ(nearCurve->getEffectiveCurve()->getPoint(0)->mValue, 0.8f);
        rSoundCurveSetXml set;
        set.mCurveLists.setAutoDelete(true);
        addEntry(set, 3, nearCurve, farCurve, nearCurve);
        // The entries hold references of their own by now, so the ones from getResource can go
        // before the set is baked and saved.
        nearCurve->release();
        farCurve->release();
        set.bake();
        ZeMemoryStream out;
        ASSERT_TRUE(set.save(out));
        document.assign(reinterpret_cast<const char*>(out.getBuffer()), out.tell());
        ZeMemoryStream nativeOut;
        ASSERT_TRUE(set.saveNative(nativeOut));
        native.assign(reinterpret_cast<const char*>(nativeOut.getBuffer()), nativeOut.tell());
    }
    EXPECT_NE(document.find("path=\"curve\\far\""), std::string::npos);

    rSoundCurveSetXml fromDocument;
    // No bake() follows: loading the document has to fill the tables by itself, or the comparison
    // below would fail.
    ASSERT_TRUE(loadBytes(fromDocument, document));
    rSoundCurveSet fromNative;
    ASSERT_TRUE(loadBytes(fromNative, native));
    for (f32 d : {0.0f, 2.5f, 5.0f, 7.5f, 10.0f, 100.0f, 499.0f, 500.0f})
        for (u32 kind = 0; kind < rSoundCurveSet::KindNum; ++kind)
            EXPECT_EQ(fromDocument.evaluate(kind, 3, d), fromNative.evaluate(kind, 3, d))
                << kind << " at " << d;
    // Near: 7.5 of 10 lies halfway from the point (0.5, 0.8) to the end value 0, which gives 0.4.
    // Far: 250 of 500 lies halfway from 0.5 to 0.1, which gives 0.3.
    EXPECT_FLOAT_EQ(fromNative.getVolume(3, 7.5f), 0.4f);
    EXPECT_FLOAT_EQ(fromNative.getReverbSend(3, 250.0f), 0.3f);
    // The near curve serves two kinds of the entry but is stored once.
    EXPECT_EQ(fromNative.getCurveNum(), 2u);
    EXPECT_TRUE(fromDocument.mCurveLists.isAutoDelete());
}

}  // namespace
