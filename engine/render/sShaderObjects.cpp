// The object table of joint matrices: spans of blocks in rows, the three buffers and their frames.
#include "sShader.h"

#include "ZeMemory.h"
#include "cRenderCamera.h"
#include "sMain.h"

#include <cstring>

// Hands out runs of blocks in rows of a matrix table and manages the buffers behind them. A span
// is a packed u32 that stays valid across frames, because the row masks record ownership
// separately from the buffers. openObjectFrame must run before getObjectSpan can return a pointer,
// and closeObjectFrame ends that access. The row masks and the per-frame written bits are changed
// under the system lock when spans are taken, freed or fetched.
u32 sShader::allocObjectSpan(u32 matrixNum) {
    u32 blocks = (matrixNum + 3) / 4;
    if (blocks == kObjectBlockNum + 1 && matrixNum <= 85)
        blocks = kObjectBlockNum;
    if (blocks == 0 || blocks > kObjectBlockNum)
        return kObjectNoSpan;
    const u32 bits = (1u << blocks) - 1;
    constexpr u32 kFull = (1u << kObjectBlockNum) - 1;
    cSystemLock lock(*this);
    for (u32 row = 0; row < kObjectRowNum; ++row) {
        if (mObjectRowMask[row] == kFull)
            continue;
        for (u32 first = 0; first + blocks <= kObjectBlockNum; ++first) {
            // First fit: the run slides up one block at a time until none of its bits are taken.
            if ((mObjectRowMask[row] & bits << first) == 0) {
                mObjectRowMask[row] |= bits << first;
                // Row 3, first block 2 and 5 blocks pack to 0x05002003.
                return row | first << 12 | blocks << 24;
            }
        }
    }
    return kObjectNoSpan;
}

void sShader::freeObjectSpan(u32 span) {
    if (span == kObjectNoSpan)
        return;
    const u32 row = span & 0xFFF, first = (span >> 12) & 0xFFF, blocks = span >> 24;
    if (row >= kObjectRowNum || blocks == 0 || first + blocks > kObjectBlockNum)
        return;
    cSystemLock lock(*this);
    mObjectRowMask[row] &= ~(((1u << blocks) - 1) << first);
}

void* sShader::getObjectSpan(u32 span) {
    if (span == kObjectNoSpan || !mpObjectWrite)
        return nullptr;
    const u32 row = span & 0xFFF, first = (span >> 12) & 0xFFF;
    if (row >= kObjectRowNum || first >= kObjectBlockNum)
        return nullptr;
    const u32 bit = 1u << first;
    {
        // Test and set share one lock, so only one caller per frame gets the pointer; later calls
        // get null until openObjectFrame clears the bits. The first block's bit stands for the
        // whole span.
        cSystemLock lock(*this);
        if (mObjectWritten[row] & bit)
            return nullptr;
        mObjectWritten[row] |= bit;
    }
    return mpObjectWrite + row * mObjectStride + first * kObjectBlockBytes;
}

void sShader::allocObjectBuffers() {
    for (f32*& buffer : mpObjectBuffer) {
        buffer = static_cast<f32*>(zeAlloc(ZeHeapSlot::System, kObjectRowNum * kObjectRowBytes, 32));
        std::memset(buffer, 0, kObjectRowNum * kObjectRowBytes);
    }
}

void sShader::freeObjectBuffers() {
    for (f32*& buffer : mpObjectBuffer) {
        zeFreeAndClear(buffer);
    }
    // Drops the write and read pointers, which would otherwise dangle into the freed buffers.
    closeObjectFrame();
}

bool sShader::isObjectTablePaused() {
    const sMain* main = sMain::spInstance;
    // A pause with a pending step frame does not count as paused.
    return (main && main->isPause() && main->getStepFrame() == 0) ||
           (cRenderCamera::spInstance && cRenderCamera::spInstance->mPause);
}

void sShader::openObjectFrame(bool paused) {
    // Must come before the pointers are taken, since the roles follow the array index: 0 is
    // written, 1 is read.
    rotateObjectRoles(mpObjectBuffer, paused);
    mpObjectWrite = reinterpret_cast<u8*>(mpObjectBuffer[0]);
    mpObjectRead = reinterpret_cast<const u8*>(mpObjectBuffer[1]);
    mObjectStride = kObjectRowBytes;
    std::memset(mObjectWritten, 0, sizeof(mObjectWritten));
}

void sShader::blendObjectRows() {
    const f32 blend = cRenderCamera::spInstance ? cRenderCamera::spInstance->mWorldBlurRate : 0.0f;
    if (blend <= 0.0f || !mpObjectWrite)
        return;
    constexpr u32 kRowFloats = kObjectRowBytes / 4;
    for (u32 row = 0; row < kObjectRowNum; ++row) {
        if (!mObjectRowMask[row])
            continue;
        auto* current = reinterpret_cast<f32*>(mpObjectWrite + row * kObjectRowBytes);
        const auto* previous = reinterpret_cast<const f32*>(mpObjectRead + row * kObjectRowBytes);
        // With blend 0.25, previous 8 and current 4 give 8 * 0.25 + 4 * 0.75 = 5. The whole row is
        // mixed, free blocks included.
        for (u32 i = 0; i < kRowFloats; ++i)
            current[i] = previous[i] * blend + current[i] * (1.0f - blend);
    }
}

void sShader::closeObjectFrame() {
    mpObjectWrite = nullptr;
    mpObjectRead = nullptr;
    mObjectStride = 0;
}
