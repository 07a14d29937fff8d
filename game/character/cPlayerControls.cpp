/*
 * Forwards calls and field reads to the player's controller and to its camera, which are passed in
 * as arguments. Controllers and cameras are created here and handed back to the caller; the other
 * functions work on an object that already exists. Characters are made and started in one call and
 * dropped in another, after which the controller holds no pointer to them.
 */
#include "cPlayerControls.h"

#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"

namespace {

// Takes the pointer by reference so the owner's field is cleared too. uCharacter::kill() ignores a
// fixed unit, yet the pointer is dropped even then.
void killAndForget(uCharacter*& character) {
    if (character)
        character->kill();
    character = nullptr;
}

}  // namespace

uCtrlPlayer* cPlayerControls::createPlayer(s32 plNo) {
    auto* controller = zeCast<uCtrlPlayer>(uControl::create(uControl::TypePlayer));
    // A failed creation or cast gives null, which is returned to the caller. The number is stored
    // as s8, so it must lie within -128 to 127.
    if (controller)
        controller->mPlNo = s8(plNo);
    return controller;
}

cUnit* cPlayerControls::getUnit(uCtrlPlayer* controller) { return controller; }

const cUnit* cPlayerControls::getUnit(const uCtrlPlayer* controller) { return controller; }

uCharacter* cPlayerControls::getChar(const uCtrlPlayer& controller) { return controller.mpChar; }

uCharacter* cPlayerControls::getSubChar(const uCtrlPlayer& controller) { return controller.mpSubChar; }

void cPlayerControls::makeCharacters(uCtrlPlayer& controller) {
    // The characters are created before start() runs on the controller; keep this order.
    controller.createCharacters(false, nullptr, nullptr);
    controller.start();
}

void cPlayerControls::killCharacters(uCtrlPlayer& controller) {
    killAndForget(controller.mpChar);
    killAndForget(controller.mpSubChar);
}

void cPlayerControls::setHiddenStart(uCtrlPlayer& controller) { controller.mIsHiddenStart = 1; }

f32 cPlayerControls::getDeathTimer(const uCtrlPlayer& controller) { return controller.mDeathTimer; }

bool cPlayerControls::isLightOn(const uCtrlPlayer& controller) { return controller.mIsLightOn != 0; }

void cPlayerControls::stopForLeftPlayer(uCtrlPlayer& controller) { controller.stopForLeftPlayer(); }

const uCtrlPlayer* cPlayerControls::asPlayer(const cUnit* unit) { return zeCast<uCtrlPlayer>(unit); }

bool cPlayerControls::isSessionLeft(const uCtrlPlayer& controller) { return controller.mIsSessionLeft != 0; }

bool cPlayerControls::isRebornWaiting(const uCtrlPlayer& controller) { return controller.mIsRebornWaiting; }

uCtrlCamera* cPlayerControls::createCamera(s32 plNo) {
    auto* camera = new uCtrlCamera(plNo);
    if (camera) {
        // The camera is created before control is switched on.
        camera->createCamera();
        camera->mControl = 1;
    }
    return camera;
}

cUnit* cPlayerControls::getUnit(uCtrlCamera* camera) { return camera; }

void cPlayerControls::pointAt(uCtrlCamera& camera, uCharacter* character) {
    camera.setupForChar(character, 255, 0.0f);
}

void cPlayerControls::getEye(const uCtrlCamera& camera, ZeVector3& out) { camera.getCameraPos(out); }

void cPlayerControls::getTarget(const uCtrlCamera& camera, ZeVector3& out) { camera.getTargetPos(out); }

cUnit* cPlayerControls::getAimedUnit(const uCtrlCamera& camera) { return camera.mpFireUnit; }

f32 cPlayerControls::getDistanceFactor(const uCtrlCamera& camera) { return camera.mDistanceFactor; }

void cPlayerControls::addQuake(uCtrlCamera& camera, const ZeVector3& vector, f32 scale, f32 frames) {
    camera.addQuake(vector, scale, frames, true);
}
