/*
 * Builds directional curve files in memory and prepares the heaps and scratch folder that sound
 * tests run in. The fixtures stack: the resource fixture first installs the checked heaps and then
 * creates its manager, and tearing down goes the other way round, so the heap check comes last and
 * counts whatever the manager left behind.
 */
#include "SoundTestSupport.h"

#include "ZeFile.h"
#include "rSoundDirectionalCurveXml.h"
#include "sResource.h"

// The caller owns the returned file and gives it up with release(). Points are added in the order
// given, without sorting.
rSoundDirectionalCurveXml* makeDirectional(f32 zero, f32 pi, const std::vector<std::pair<f32, f32>>& points) {
    auto* file = new rSoundDirectionalCurveXml;
    rSoundDirectionalCurveXml::Curve& curve = *file->getCurve(0);
    curve.mZeroRadianValue = zero;
    curve.mPiRadianValue = pi;
    for (const auto& [angle, value] : points) {
        auto* element = new rSoundDirectionalCurveXml::Element;
        element->mAngle = angle;
        element->mValue = value;
        curve.mElements.add(element);
    }
    return file;
}

void SoundHeapTest::SetUp() {
    mpOldResource = zeGetSlot(ZeHeapSlot::Resource);
    mpOldTemp = zeGetSlot(ZeHeapSlot::Temp);
    zeSetSlot(ZeHeapSlot::Resource, &mResourceHeap);
    zeSetSlot(ZeHeapSlot::Temp, &mTempHeap);
}

void SoundHeapTest::TearDown() {
    zeSetSlot(ZeHeapSlot::Resource, mpOldResource);
    zeSetSlot(ZeHeapSlot::Temp, mpOldTemp);
    // EXPECT rather than ASSERT, so that a leak in one heap does not hide one in the other.
    EXPECT_EQ(mResourceHeap.getUsedSize(), 0u) << "the \"Resource\" heap leaked";
    EXPECT_EQ(mTempHeap.getUsedSize(), 0u) << "the \"Temp\" heap leaked";
}

void SoundResourceTest::SetUp() {
    SoundHeapTest::SetUp();
    mStartDirectory = ZeFile::getStartDirectory();
    ZeFile::createDirectory((mFolder.path().string() + "\\nativePC\\").c_str());
    ZeFile::createDirectory((mFolder.path().string() + "\\resource\\").c_str());
    mpManager = new sResource;
    mpManager->setRootDirectory(mFolder.path().string().c_str());
}

void SoundResourceTest::TearDown() {
    delete mpManager;
    mpManager = nullptr;
    ZeFile::setCurrentDirectory(mStartDirectory.c_str());
    // This must follow the manager's deletion, since the base class expects both heaps to be
    // empty.
    SoundHeapTest::TearDown();
}

void SoundResourceTest::writeData(const std::string& name, const std::string& ext, const std::string& bytes,
                                  bool native) {
    const std::string path =
        mFolder.path().string() + (native ? "\\nativePC\\" : "\\resource\\") + name + "." + ext;
    ZeFile::createDirectory(path.c_str());
    ZeFile file(path.c_str(), ZeFile::ModeWrite);
    file.write(bytes.data(), u32(bytes.size()));
}
