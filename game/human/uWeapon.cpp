#include "uWeapon.h"

#include <algorithm>

ZE_CLASS_DEFINE(uWeapon, uCharacter, Unit)
ZE_CLASS_DEFINE(uWp00, uWeapon, Unit)

bool uWeapon::addBullets(s16 n) {
    if (n < 0) {
        if (mBulletNum < -n)
            return false;
        mBulletNum = s16(mBulletNum + n);
        if (mBulletMax > 0 && mControlStatus != ControlEnemy)
            mBulletMax = s16(mBulletMax + n);
        return true;
    }
    if (!mpParam || mpParam->mTotalLimit < 0 || mBulletMax >= mpParam->mTotalLimit)
        return false;
    mBulletNum = s16(std::min<s32>(mBulletNum + n, mpParam->mLoadMax));
    mBulletMax = s16(std::min<s32>(mBulletMax + n, mpParam->mTotalLimit));
    return true;
}
