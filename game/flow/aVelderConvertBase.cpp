/*
 * Gives a family of development areas a shared start and end: a view camera made on entry, and
 * every unit killed on exit. Derived areas add a clear colour, release resident data first, or
 * leave at once for the front end.
 */
#include "aVelderConvertBase.h"

#include "aVelderGrid.h"
#include "sAreaManager.h"
#include "sShader.h"
#include "sUnit.h"
#include "uFreeCamera.h"

ZE_CLASS_DEFINE(aVelderConvertBase, cAreaBase, Area)
ZE_CLASS_DEFINE(aVelderConvertEtc, aVelderConvertBase, Area)
ZE_CLASS_DEFINE(aVelderConvertEffect, aVelderConvertBase, Area)
ZE_CLASS_DEFINE(aVelderConvertModel, aVelderConvertBase, Area)
ZE_CLASS_DEFINE(aVelderConvertArchive, aVelderConvertBase, Area)
ZE_CLASS_DEFINE(aVelderConvertEventArcMake, aVelderConvertBase, Area)

namespace {

constexpr u32 kFrontEndArea = 2;

void releaseResident() {
    if (sAreaManager* areas = sAreaManager::getInstance())
        areas->releaseResident();
}

}  // namespace

bool aVelderConvertBase::initPhase() {
    mpCamera = aVelderGrid::createViewCamera();
    // False means no camera could be made.
    return mpCamera != nullptr;
}

bool aVelderConvertBase::exitPhase() {
    mRno &= ~0xFFu;
    if (sUnit::spInstance)
        sUnit::spInstance->killAll();
    if (mpCamera)
        mpCamera->kill();
    mpCamera = nullptr;
    return true;
}

bool aVelderConvertBase::initWithClearColor(u32 colour) {
    if (sShader::spInstance)
        sShader::spInstance->setClearColor(colour);
    // The qualified call matters: overriding `initPhase` methods call this helper, so a virtual
    // call would come straight back and recurse without end.
    return aVelderConvertBase::initPhase();
}

bool aVelderConvertEtc::mainPhase() {
    // Asks for the front end from the first frame.
    if (sAreaBase::spInstance)
        sAreaBase::spInstance->jump(kFrontEndArea);
    return aVelderConvertBase::mainPhase();
}

bool aVelderConvertEffect::initPhase() {
    // Resident data is released before the camera is created.
    releaseResident();
    return initWithClearColor(0xFF32320A);
}

bool aVelderConvertModel::initPhase() {
    releaseResident();
    return initWithClearColor(0xFF0A320A);
}
