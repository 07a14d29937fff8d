/*
 * Moves a caller's buffer to or from a stream in one call that must transfer every byte.
 */
#include "rSaveData.h"

#include "ZeStream.h"

ZE_CLASS_DEFINE(rSaveData, cResource, Resource)

bool rSaveData::load(ZeStream& stream) {
    return mpBuffer && mBufferSize && stream.read(mpBuffer, mBufferSize) == mBufferSize;
}

bool rSaveData::save(ZeStream& stream) {
    return mpBuffer && mBufferSize && stream.write(mpBuffer, mBufferSize) == mBufferSize;
}
