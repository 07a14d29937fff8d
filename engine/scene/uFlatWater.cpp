#include "uFlatWater.h"

#include <cmath>

ZE_CLASS_DEFINE(uFlatWater, cUnit, Unit)

f32 uFlatWater::getWaveHeight() const {
    return std::sin(mTimer * mFrequency * 6.2831855f) * mAmplitude + mBaseHeight;
}
