#pragma once
// The game's physics world: each stage's static physics data with its materials, and the two extra bodies
// one boss rides on.
#include "sHavok.h"

class rHkCollision;
class rHkMaterial;
class uModel;

class sVelderHavok : public sHavok {
    ZE_CLASS(sVelderHavok, sHavok)
public:
    static constexpr s32 kExtraUserData = 13;
    static constexpr f32 kExtraMass = 500.0f;

    sVelderHavok() = default;
    /// Removes the extra bodies that are set.
    ~sVelderHavok() override;

    void destroyWorld() override;

    /// Makes sure a world exists and is active; any mode but 1 then loads the current stage's data.
    void loadStageCollision(s32 mode);
    /// Removes the stage bodies and releases both stage resources.
    void clearStageCollision();
    /// Clears the stage, then takes both resources (adding a reference to each) and loads the collision.
    void setStageCollision(rHkCollision* collision, rHkMaterial* material);
    /// The stage data name of the current mission stage ("havokdata\havs131", ...).
    static void getStageName(char* name, u32 size);

    /// Two keyframed spheres at the model's joints 0 and 51; either both or neither.
    void createExtraBodies(const uModel* model);
    /// Drives the extra bodies to their joint points and the model's rotation.
    void updateExtraBodies(const uModel* model);
    void removeExtraBodies();

    cResource* getStageCollision() const { return mpStageCollision; }
    cResource* getStageMaterial() const { return mpStageMaterial; }

    cPhysicsBody* mpExtraBody[2] = {};

private:
    /// Loads the collision resource's pack and takes the material resource's table.
    void applyStageResources();
};
