// Camera lists: the binary "LCM" file read, walked and written again (first byte even), or a camera track
// document read and built into a list that is written and read back (first byte odd).
#include "ZeMemoryStream.h"
#include "rCameraList.h"
#include "rCameraListXml.h"
#include "rCameraXml.h"

#include <cstddef>
#include <cstdint>

namespace {

/// Reads every frame of every cut; returns the bytes a save would write.
u64 walk(const rCameraList& list) {
    volatile f32 sum = 0.0f;
    u64 bytes = 8 + 4 * u64(list.getSlotNum());
    for (u32 i = 0; i <= list.getSlotNum(); ++i) {
        if (const rCameraList::Cut* cut = list.getCut(i)) {
            bytes += 28 + 44 * u64(cut->mFrameNum);
            for (u32 f = 0; f < cut->mFrameNum; ++f)
                sum = sum + cut->mpPos[f].x + cut->mpTarget[f].y + cut->mpQuat[f].w + cut->mpFov[f];
        }
    }
    return bytes;
}

/// Slots may share one record, so a small file can stand for a large one: those are not written.
void saveAndLoad(rCameraList& list, size_t inputSize) {
    if (walk(list) > 16 * u64(inputSize) + 65536)
        return;
    ZeMemoryStream out;
    if (!list.save(out))
        return;
    ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    rCameraList copy;
    if (copy.load(in))
        walk(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    ZeMemoryStream stream(const_cast<uint8_t*>(data + 1), u32(size - 1), ZeMemoryStream::AccessRead);
    if ((data[0] & 1) == 0) {
        rCameraList list;
        if (list.load(stream))
            saveAndLoad(list, size);
        return 0;
    }
    auto* camera = new rCameraXml;
    camera->load(stream);
    // Frame counts far beyond what the document holds would only test the allocator.
    if (camera->mFrameNum > 4096)
        camera->mFrameNum = 4096;
    rCameraListXml list;
    list.mCameraList[7].setCamera(camera);
    camera->release();
    list.rebuild();
    saveAndLoad(list, size);
    return 0;
}
