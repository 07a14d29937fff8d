/*
 * Feeds a stage's static collision and materials to the physics world and keeps two extra spheres
 * following a model. The mission stage number and event flags pick a data name; the resources
 * found under it are held until clearStageCollision gives them back. The spheres live apart from
 * the stage data, so clearing a stage leaves them alone, while destroying the world removes them
 * first.
 */
#include "sVelderHavok.h"

#include "ZeError.h"
#include "cMissionStage.h"
#include "rHkCollision.h"
#include "rHkMaterial.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "uModel.h"

#include <cstdio>

ZE_CLASS_DEFINE(sVelderHavok, sHavok, System)

namespace {

struct ExtraPoint {
    s32 mJoint;
    ZeVector3 mOffset;
    f32 mRadius;
};
constexpr ExtraPoint kExtraPoint[2] = {{0, {0.0f, 484.0f, 0.0f}, 950.0f}, {51, {0.0f, 420.0f, 0.0f}, 500.0f}};

// Carries the fixed offset through the joint's current matrix, so the point follows the joint as
// the model animates.
ZeVector3 extraPoint(const uModel* model, u32 index) {
    ZeMatrix joint;
    return transformPoint(kExtraPoint[index].mOffset,
                          model->getJointMatrix(joint, kExtraPoint[index].mJoint));
}

}  // namespace

sVelderHavok::~sVelderHavok() { removeExtraBodies(); }

void sVelderHavok::destroyWorld() {
    removeExtraBodies();
    sHavok::destroyWorld();
}

// Stage 0x151 becomes 0x131 before the suffix is chosen, so it shares both that stage's data and
// its _2 variant. Stage 0x205 with the lowest bit of event word 4 set gives havokdata\havs205a.
void sVelderHavok::getStageName(char* name, u32 size) {
    u32 stage = cMissionStage::getStageNo();
    if (stage == 0x151)
        stage = 0x131;
    const sVelderMain* main = sVelderMain::getInstance();
    const char* suffix = "";
    if (main && stage == 0x131 && (main->mMissionEventFlag[7] & 0x40000000))
        suffix = "_2";
    else if (main && stage == 0x205 && (main->mMissionEventFlag[4] & 1))
        suffix = "a";
    std::snprintf(name, size, "havokdata\\havs%03x%s", stage, suffix);
}

void sVelderHavok::loadStageCollision(s32 mode) {
    createWorld();
    if (mode == 1)
        return;
    char name[64];
    getStageName(name, sizeof(name));
    mpStageCollision = velderLoadOptional(&rHkCollision::sClassRecord, name, sResource::RequestLoad);
    mpStageMaterial = velderLoadOptional(&rHkMaterial::sClassRecord, name, sResource::RequestLoad);
    applyStageResources();
}

void sVelderHavok::clearStageCollision() {
    // Bodies and material table go first, while the resources they came from are still held.
    removeStageBodies();
    setStageMaterials(nullptr, 0);
    if (sResource* resources = sResource::spInstance) {
        resources->release(mpStageCollision);
        resources->release(mpStageMaterial);
    }
    mpStageCollision = mpStageMaterial = nullptr;
}

void sVelderHavok::setStageCollision(rHkCollision* collision, rHkMaterial* material) {
    clearStageCollision();
    mpStageCollision = collision;
    mpStageMaterial = material;
    applyStageResources();
    if (collision)
        collision->addRef();
    if (material)
        material->addRef();
}

void sVelderHavok::applyStageResources() {
    if (auto* collision = zeCast<rHkCollision>(mpStageCollision)) {
        // A failed load is printed only when the pack names an error; the materials are applied
        // either way.
        if (!loadPhysicsData(collision->getData(), collision->getDataSize()) && getPackError())
            debugPrintf("%s.hkx: %s at offset %u\n", collision->getPath(), getPackError(),
                        getPackErrorOffset());
    }
    if (auto* material = zeCast<rHkMaterial>(mpStageMaterial))
        setStageMaterials(material->getWords(), material->getWordNum());
}

void sVelderHavok::createExtraBodies(const uModel* model) {
    if (!model)
        return;
    cPhysicsBody* made[2] = {};
    for (u32 i = 0; i < 2; ++i) {
        made[i] = createSphereBody(kExtraUserData, kExtraPoint[i].mRadius, kExtraMass, extraPoint(model, i),
                                   0, 0.1f, 0.05f, 0.5f, 0.4f);
        if (!made[i]) {
            // If the second sphere fails, the first is taken back and the members stay as they
            // were.
            removeBody(&made[0]);
            return;
        }
        setMotionType(1, made[i]);
    }
    mpExtraBody[0] = made[0];
    mpExtraBody[1] = made[1];
}

void sVelderHavok::updateExtraBodies(const uModel* model) {
    if (!model)
        return;
    for (u32 i = 0; i < 2; ++i) {
        if (mpExtraBody[i])
            keyframeBody(extraPoint(model, i), model->getQuat(), mpExtraBody[i]);
    }
}

void sVelderHavok::removeExtraBodies() {
    for (cPhysicsBody*& body : mpExtraBody)
        removeBody(&body);
}
