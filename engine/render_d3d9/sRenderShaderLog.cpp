// The Direct3D 9 renderer's shader log, read at device creation.
#include "ZeFile.h"
#include "ZeMemory.h"
#include "cShaderLog.h"
#include "sRender.h"

void sRender::loadShaderLog() {
    zeFreeAndClear(mpShaderLog);
    mShaderLogSize = 0;
    mIsWarmUpDone = 0;
    mWarmUpDrawn = 0;
    char path[ZeFile::kPathMax];
    cShaderLog::makePath(path, sizeof(path));
    mpShaderLog = cShaderLog::load(path, mShaderLogSize);
}
