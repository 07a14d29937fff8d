/*
 * Packs camera tracks into a binary list image and checks that image byte by byte, through load
 * and save round trips and against damaged files. Cameras from makeCamera() go into the slots of
 * an rCameraListXml, rebuild() packs the slots into the image, and getCut() and native saving read
 * that image; rCameraList loads the same bytes without the editable slots. A new camera carries
 * one reference owned by the test, which hands it over with putCamera() or releases it. The last
 * two tests go through sResource and real files in a scratch folder.
 */
#include "rCameraList.h"
#include "ModelTestSupport.h"
#include "ZeFile.h"
#include "ZeFileStream.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "rCameraListXml.h"
#include "rCameraXml.h"
#include "sResource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

/// A track of `frames` frames whose values are `seed` + frame + a fraction per component.
rCameraXml* makeCamera(const char* path, u32 frames, f32 seed) {
    auto* camera = new rCameraXml;
    camera->setPath(path);
    camera->mFrameNum = frames;
    camera->mFovType = u32(seed);
    camera->mAspect = 1.5f + seed;
    // mFrameNum does not size the arrays: each has its own length and must be resized before the
    // setters index into it.
    camera->resizePos(frames);
    camera->resizeTarget(frames);
    camera->resizeQuat(frames);
    camera->resizeFov(frames);
    for (u32 f = 0; f < frames; ++f) {
        // Seed 7, frame 1 gives v = 8, a position of (8, 8.25, 8.5) and an FOV of 48. The
        // fractions are eighths, which floats hold exactly here, so the tests can compare with
        // EXPECT_EQ.
        const f32 v = seed + f32(f);
        camera->setPos({v, v + 0.25f, v + 0.5f}, f);
        camera->setTarget({-v, -v - 0.25f, -v - 0.5f}, f);
        camera->setQuat({v + 0.125f, v + 0.375f, v + 0.625f, v + 0.875f}, f);
        camera->setFov(40.0f + v, f);
    }
    return camera;
}

/// Puts a camera into a slot; the list keeps the only reference.
void putCamera(rCameraListXml& list, u32 slot, rCameraXml* camera) {
    // setCamera() adds a reference (1 to 2) and release() then drops the caller's (back to 1). In
    // the other order the camera would be gone before the slot took it.
    list.mCameraList[slot].setCamera(camera);
    camera->release();
}

/// The cut holds the track `makeCamera` made from `seed`.
void expectTrack(const rCameraList::Cut* cut, u32 frames, f32 seed) {
    // A failed ASSERT leaves only this helper: null is not dereferenced, and the calling test
    // carries on.
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->mFrameNum, frames);
    EXPECT_EQ(cut->mFovType, u32(seed));
    EXPECT_EQ(cut->mAspect, 1.5f + seed);
    for (u32 f = 0; f < frames; ++f) {
        SCOPED_TRACE(f);
        const f32 v = seed + f32(f);
        EXPECT_EQ(cut->mpPos[f].y, v + 0.25f);
        EXPECT_EQ(cut->mpTarget[f].z, -v - 0.5f);
        EXPECT_EQ(cut->mpQuat[f].x, v + 0.125f);
        EXPECT_EQ(cut->mpQuat[f].w, v + 0.875f);
        EXPECT_EQ(cut->mpFov[f], 40.0f + v);
    }
}

class CameraListTest : public ResourceHeapTest {};

/// A two-slot file: slot 0 empty, slot 1's record at 16 with two frames, its arrays at 44, 68, 92, 124.
std::string smallFile() {
    // Two frames take 24 bytes of positions, 24 of targets, 32 of quaternions and 8 of FOVs, so
    // the arrays that start at 44 end at exactly 132. With no spare bytes at the end, an array
    // that grows or moves back a little already leaves the file.
    std::string bytes(132, '\0');
    putValue<u32>(bytes, 0, rCameraList::kMagic);
    putValue<u16>(bytes, 4, 1);
    putValue<u16>(bytes, 6, 2);
    // The slot table begins at 8 with four bytes per slot. Slot 0's entry stays 0, which marks it
    // as empty.
    putValue<u32>(bytes, 12, 16);
    putValue<u32>(bytes, 16, 2);
    putValue<f32>(bytes, 24, 1.0f);
    const u32 arrays[4] = {44, 68, 92, 124};
    for (u32 i = 0; i < 4; ++i)
        putValue<u32>(bytes, 28 + 4 * i, arrays[i]);
    putValue<f32>(bytes, 128, 55.0f);
    return bytes;
}

TEST_F(CameraListTest, aNativeListOfSlots3And10HasTheFileLayoutAndReadsBackByteForByte) {
    rCameraListXml list;
    putCamera(list, 3, makeCamera("camera\\a", 2, 7.0f));
    putCamera(list, 10, makeCamera("camera\\b", 3, 20.0f));
    list.rebuild();
    const std::string bytes = saveBytes(list, true);

    // Header 8, table 256 * 4, two records of 28, and 44 bytes per frame for 2 + 3 frames: 1308.
    // The records come first, at 1032 and 1060, then slot 3's arrays from 1088 and slot 10's from
    // 1176.
    ASSERT_EQ(bytes.size(), 8u + 1024u + 2u * 28u + 44u * 5u);
    EXPECT_EQ(getValue<u32>(bytes, 0), 0x004D434Cu);
    EXPECT_EQ(getValue<u16>(bytes, 4), 1u);
    EXPECT_EQ(getValue<u16>(bytes, 6), 256u);
    for (u32 i = 0; i < 256; ++i)
        EXPECT_EQ(getValue<u32>(bytes, 8 + 4 * i), i == 3 ? 1032u : i == 10 ? 1060u : 0u) << i;
    // Records: F, FOV type, aspect, then the position, target, quaternion and FOV arrays.
    const u32 slot3[7] = {2, 7, 0, 1088, 1112, 1136, 1168};
    const u32 slot10[7] = {3, 20, 0, 1176, 1212, 1248, 1296};
    for (u32 k = 0; k < 7; ++k) {
        // Word 2 is the aspect, a float, so it is compared separately at 1040: 1.5 + 7 = 8.5.
        if (k == 2)
            continue;
        EXPECT_EQ(getValue<u32>(bytes, 1032 + 4 * k), slot3[k]) << k;
        EXPECT_EQ(getValue<u32>(bytes, 1060 + 4 * k), slot10[k]) << k;
    }
    EXPECT_EQ(getValue<f32>(bytes, 1040), 8.5f);
    EXPECT_EQ(getValue<f32>(bytes, 1088), 7.0f);
    EXPECT_EQ(getValue<f32>(bytes, 1296 + 8), 62.0f);

    rCameraList loaded;
    ASSERT_TRUE(loadBytes(loaded, bytes));
    EXPECT_EQ(loaded.getSlotNum(), 256u);
    // The list that built the image and the one that loaded it must answer alike, with null both
    // for an unused slot and for index 256, one past the table.
    for (const rCameraList* source :
         {static_cast<const rCameraList*>(&list), static_cast<const rCameraList*>(&loaded)}) {
        expectTrack(source->getCut(3), 2, 7.0f);
        expectTrack(source->getCut(10), 3, 20.0f);
        EXPECT_EQ(source->getCut(4), nullptr);
        EXPECT_EQ(source->getCut(256), nullptr);
    }
    EXPECT_EQ(saveBytes(loaded), bytes);
    loaded.unload();
    EXPECT_FALSE(loaded.hasImage());
    EXPECT_EQ(loaded.getCut(3), nullptr);
}

TEST_F(CameraListTest, eachCameraAdds28And44BytesPerFrameAndEmptyTracksHaveEmptyArrays) {
    rCameraListXml empty;
    empty.rebuild();
    const size_t base = saveBytes(empty, true).size();
    EXPECT_EQ(base, 1032u);
    for (const u32 frames : {0u, 1u, 7u}) {
        SCOPED_TRACE(frames);
        rCameraListXml list;
        putCamera(list, 0, makeCamera("camera\\a", frames, 1.0f));
        putCamera(list, 255, makeCamera("camera\\b", 1, 2.0f));
        list.rebuild();
        const std::string bytes = saveBytes(list, true);
        EXPECT_EQ(bytes.size(), base + 28 + 44 * frames + 28 + 44);
        if (frames == 0) {
            // The four arrays of an empty track lie where the next slot's arrays begin.
            for (u32 k = 3; k < 7; ++k)
                EXPECT_EQ(getValue<u32>(bytes, 1032 + 4 * k), 1032u + 56u) << k;
        }
        rCameraList loaded;
        ASSERT_TRUE(loadBytes(loaded, bytes));
        // An empty track is not an empty slot: its cut exists and reports 0 frames, where an
        // unused slot gives null.
        EXPECT_EQ(loaded.getCut(0)->mFrameNum, frames);
        EXPECT_EQ(saveBytes(loaded), bytes);
    }
}

TEST_F(CameraListTest, savingWithoutAnImageOrBeyondTheWritersReferencesFailsAndWritesNothing) {
    rCameraList list;
    ZeMemoryStream out;
    EXPECT_FALSE(list.save(out));
    EXPECT_EQ(out.tell(), 0u);
    rCameraListXml xml;
    // saveNative() does not build the image itself, so a list that was never rebuilt fails like
    // one that was never loaded.
    EXPECT_FALSE(xml.saveNative(out));
    EXPECT_EQ(out.tell(), 0u);

    // Every slot names one empty record; five references per used slot must fit in 4,096.
    for (const u32 slots : {819u, 820u}) {
        // 819 * 5 = 4095 fits and 820 * 5 = 4100 does not.
        SCOPED_TRACE(slots);
        // The record directly follows the table, and its empty arrays start at the very end of the
        // file, which load accepts for zero frames.
        const u32 record = 8 + 4 * slots;
        std::string bytes(record + 28, '\0');
        putValue<u32>(bytes, 0, rCameraList::kMagic);
        putValue<u16>(bytes, 4, 1);
        putValue<u16>(bytes, 6, u16(slots));
        for (u32 i = 0; i < slots; ++i)
            putValue<u32>(bytes, 8 + 4 * i, record);
        for (u32 k = 3; k < 7; ++k)
            putValue<u32>(bytes, record + 4 * k, record + 28);
        rCameraList shared;
        ASSERT_TRUE(loadBytes(shared, bytes));
        ZeMemoryStream copy;
        EXPECT_EQ(shared.save(copy), slots == 819);
        // Sharing is lost on saving: each slot gets its own record, so 819 slots take 3284 + 28 *
        // 819 = 26216 bytes. A refused save leaves the stream at 0.
        EXPECT_EQ(copy.tell(), slots == 819 ? record + 28 * slots : 0u);
    }
}

TEST_F(CameraListTest, slotsNameThemselvesAfterTheirCamerasFileName) {
    rCameraListXml list;
    rCameraListXml::CameraInfo& slot = list.mCameraList[5];
    rCameraXml* first = makeCamera("stage\\camera\\cam_0010", 4, 0.0f);
    rCameraXml* second = makeCamera("cam_0011.part.two", 1, 0.0f);

    slot.setCamera(first);
    EXPECT_STREQ(slot.mName.c_str(), "cam_0010");
    EXPECT_EQ(first->getRefCount(), 2);
    // Setting the camera already held must not leave an extra reference.
    slot.setCamera(first);
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_STREQ(slot.mName.c_str(), "cam_0010");

    ZePropertyList entries;
    slot.registerProperties(entries);
    EXPECT_EQ(entries.find("FrameNum")->getU32(), 4u);
    EXPECT_EQ(entries.find("FrameNum")->getFlags(), 0x83);
    // Replacing drops the old camera's reference but keeps the name, since only an empty name is
    // filled in.
    slot.setCamera(second);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_STREQ(slot.mName.c_str(), "cam_0010");
    // Null clears the name too, so the next camera can name the slot again. FrameNum then reads 0
    // through the entry registered earlier: the entry looks at the slot and does not hold a copy.
    slot.setCamera(nullptr);
    EXPECT_EQ(second->getRefCount(), 1);
    EXPECT_EQ(slot.mName.length(), 0u);
    EXPECT_EQ(entries.find("FrameNum")->getU32(), 0u);
    slot.setCamera(second);
    // The name stops at the first dot of cam_0011.part.two.
    EXPECT_STREQ(slot.mName.c_str(), "cam_0011");

    // A resource of another class set through the property counts as none.
    rCameraList other;
    entries.find("mpCamera")->setPointer(&other);
    EXPECT_EQ(slot.getCamera(), nullptr);
    EXPECT_EQ(other.getRefCount(), 1);
    first->release();
    second->release();
}

TEST_F(CameraListTest, resizedArraysStartZeroedAndShortArraysRebuildWithZeros) {
    rCameraXml* camera = makeCamera("camera\\a", 3, 5.0f);
    ZePropertyList entries;
    camera->registerProperties(entries);
    ZeProperty* pos = entries.find("mPos");
    EXPECT_EQ(pos->getFlags(), 0xA0);
    EXPECT_EQ(pos->getCount(), 3u);
    // setCount() discards the old positions instead of keeping the first three, and leaves
    // mFrameNum alone.
    pos->setCount(5);
    EXPECT_EQ(camera->mFrameNum, 3u);
    EXPECT_EQ(camera->getPosNum(), 5u);
    for (u32 f = 0; f < 5; ++f)
        EXPECT_EQ(camera->getPos(f).x, 0.0f) << f;
    camera->setPos({1.0f, 2.0f, 3.0f}, 1);
    entries.find("mTarget")->setCount(1);
    // Four frames now face 5 positions, 1 target, 3 quaternions and 3 FOVs. rebuild() goes by the
    // frame count: it takes the first four positions and fills the missing entries of the other
    // arrays with zeros.
    camera->mFrameNum = 4;

    rCameraListXml list;
    putCamera(list, 0, camera);
    list.rebuild();
    const rCameraList::Cut* cut = list.getCut(0);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->mFrameNum, 4u);
    EXPECT_EQ(cut->mpPos[1].z, 3.0f);
    EXPECT_EQ(cut->mpTarget[0].x, 0.0f);
    EXPECT_EQ(cut->mpTarget[3].x, 0.0f);
    EXPECT_EQ(cut->mpQuat[2].x, 7.125f);
    EXPECT_EQ(cut->mpQuat[3].w, 0.0f);
    EXPECT_EQ(cut->mpFov[3], 0.0f);
}

TEST_F(CameraListTest, loadRejectsWhatLiesOutsideTheFileAndKeepsNoImage) {
    const std::string valid = smallFile();
    {
        rCameraList list;
        ASSERT_TRUE(loadBytes(list, valid));
        EXPECT_EQ(list.getCut(0), nullptr);
        ASSERT_NE(list.getCut(1), nullptr);
        EXPECT_EQ(list.getCut(1)->mpFov[1], 55.0f);
    }
    // Each case patches one field of the 132-byte file. 40 slots need 8 + 160 = 168 bytes, a
    // record at 120 would end at 148, and a third frame takes the FOVs to 124 + 12 = 136. The huge
    // frame counts catch sizes computed in 32 bits, where 0x40000000 * 12 wraps to 0 and
    // 0x15555556 * 12 wraps to 8.
    const struct {
        const char* name;
        u32 offset;
        u32 value;
        u32 size;  // 2 or 4 bytes
        bool loads;
    } cases[] = {
        {"wrong magic", 0, 0x004D4341, 4, false},
        {"version 2", 4, 2, 2, false},
        {"no slots", 6, 0, 2, true},
        {"slot table past the end", 6, 40, 2, false},
        {"record past the end", 12, 120, 4, false},
        {"record far past the end", 12, 0xFFFFFFF0u, 4, false},
        {"misaligned record", 12, 18, 4, false},
        {"positions past the end", 28, 116, 4, false},
        {"misaligned targets", 32, 70, 4, false},
        {"quaternions past the end", 36, 104, 4, false},
        {"one frame too many", 16, 3, 4, false},
        {"frames beyond any file", 16, 0x40000000u, 4, false},
        {"frames wrapping 32 bits", 16, 0x15555556u, 4, false},
    };
    const u32 before = heapUsed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = valid;
        if (c.size == 2)
            putValue<u16>(bytes, c.offset, u16(c.value));
        else
            putValue<u32>(bytes, c.offset, c.value);
        rCameraList list;
        EXPECT_EQ(loadBytes(list, bytes), c.loads);
        EXPECT_EQ(list.hasImage(), c.loads);
        // This holds for the file with no slots as well: it loads, but index 1 lies past its
        // table.
        EXPECT_EQ(list.getCut(1), nullptr);
        // The list is still alive here, so its image has to be freed before the heap is compared.
        list.unload();
        EXPECT_EQ(heapUsed(), before);
    }
    // Every cut short of the whole file fails.
    for (size_t size = 0; size < valid.size(); ++size) {
        rCameraList list;
        EXPECT_FALSE(loadBytes(list, valid.substr(0, size))) << size;
        EXPECT_FALSE(list.hasImage()) << size;
    }
    EXPECT_EQ(heapUsed(), before);
}

TEST_F(CameraListTest, aCameraDocumentRoundTripsThroughTheXmlWriter) {
    rCameraXml* camera = makeCamera("camera\\a", 3, 2.0f);
    camera->mName.set("opening");
    const std::string document = saveBytes(*camera);
    EXPECT_NE(document.find("Camera"), std::string::npos);
    rCameraXml copy;
    ASSERT_TRUE(loadBytes(copy, document));
    EXPECT_STREQ(copy.mName.c_str(), "opening");
    EXPECT_EQ(copy.mFovType, 2u);
    EXPECT_EQ(copy.mAspect, 3.5f);
    ASSERT_EQ(copy.mFrameNum, 3u);
    for (u32 f = 0; f < 3; ++f) {
        EXPECT_EQ(copy.getPos(f).z, camera->getPos(f).z) << f;
        EXPECT_EQ(copy.getTarget(f).y, camera->getTarget(f).y) << f;
        EXPECT_EQ(copy.getQuat(f).w, camera->getQuat(f).w) << f;
        EXPECT_EQ(copy.getFov(f), camera->getFov(f)) << f;
    }
    camera->release();
}

/// A resource manager over a scratch folder.
class CameraListFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(mFolder.path() / "resource" / "camera");
        std::filesystem::create_directories(mFolder.path() / "nativePC");
        mpResources = new sResource;
        mpResources->setRootDirectory(mFolder.path().string().c_str());
    }
    // Restores the working directory saved when the fixture was constructed, so that a change made
    // during one test does not reach the next.
    void TearDown() override {
        delete mpResources;
        std::filesystem::current_path(mStart);
    }
    /// Saves the resource to its file under the resource folder.
    void saveFile(cResource& resource) {
        char path[512];
        mpResources->makePath(&resource, path, sizeof(path), false);
        ZeFile file;
        ASSERT_TRUE(file.open(path, ZeFile::ModeWrite));
        ZeFileStream stream(&file);
        EXPECT_TRUE(resource.save(stream));
        file.close();
    }

    std::filesystem::path mStart = std::filesystem::current_path();
    ZeTestFolder mFolder;
    sResource* mpResources = nullptr;
};

TEST_F(CameraListFilesTest, aCameraListDocumentRoundTripsWithItsCamerasReferencedByPath) {
    {
        // This block ends before the load below, so the list and cameras built here are gone and
        // the result of getResource() has to come from the files.
        rCameraListXml list;
        list.setPath("camera\\list");
        rCameraXml* a = makeCamera("camera\\cam_0003", 2, 3.0f);
        rCameraXml* b = makeCamera("camera\\cam_0010", 1, 10.0f);
        saveFile(*a);
        saveFile(*b);
        putCamera(list, 3, a);
        putCamera(list, 10, b);
        // A name set by hand must survive the round trip, although the camera's file name would
        // give cam_0010.
        list.mCameraList[10].mName.set("close-up");
        saveFile(list);
    }
    auto* list = zeCast<rCameraListXml>(
        mpResources->getResource(&rCameraListXml::sClassRecord, "camera\\list", sResource::RequestLoad));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->mCameraList[3].mName.c_str(), "cam_0003");
    EXPECT_STREQ(list->mCameraList[10].mName.c_str(), "close-up");
    ASSERT_NE(list->mCameraList[3].getCamera(), nullptr);
    EXPECT_STREQ(list->mCameraList[3].getCamera()->getPath(), "camera\\cam_0003");
    EXPECT_EQ(list->mCameraList[4].getCamera(), nullptr);
    // No rebuild() is called here: loading the document has to leave the image ready.
    expectTrack(list->getCut(3), 2, 3.0f);
    expectTrack(list->getCut(10), 1, 10.0f);
    list->release();
}

TEST_F(CameraListFilesTest, aMissingListFileRequestedWithTheCreateFlagIsAnEmptyList) {
    // The create flag turns a missing file into a loaded list with 256 empty slots and an image,
    // not a null result.
    cResource* resource = mpResources->getResource(&rCameraListXml::sClassRecord, "camera\\none",
                                                   sResource::RequestLoad | sResource::RequestCreate);
    auto* list = zeCast<rCameraListXml>(resource);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isLoaded());
    EXPECT_TRUE(list->hasImage());
    EXPECT_EQ(list->getSlotNum(), 256u);
    for (u32 i = 0; i < 256; ++i)
        EXPECT_EQ(list->getCut(i), nullptr) << i;
    EXPECT_EQ(
        mpResources->getResource(&rCameraListXml::sClassRecord, "camera\\none", sResource::RequestFindOnly),
        resource);
    // Two releases: one for the first request and one for the find, which returned the same
    // resource with a reference of its own.
    resource->release();
    resource->release();
}

}  // namespace
