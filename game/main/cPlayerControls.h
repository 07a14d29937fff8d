#pragma once
// What a player slot, the main object's systems and the online layer ask of a slot's player controller and
// game camera. Defined with the controllers (game/character), without a virtual call: the slot's character is
// asked every frame.
#include "ZeTypes.h"

struct ZeVector3;
class cUnit;
class uCharacter;
class uCtrlCamera;
class uCtrlPlayer;

class cPlayerControls {
public:
    // The player controller.
    /// A new player controller of player `plNo`, on no move line yet; null when none is made.
    static uCtrlPlayer* createPlayer(s32 plNo);
    static cUnit* getUnit(uCtrlPlayer* controller);
    static const cUnit* getUnit(const uCtrlPlayer* controller);
    static uCharacter* getChar(const uCtrlPlayer& controller);
    /// The pilot while the character is a mech.
    static uCharacter* getSubChar(const uCtrlPlayer& controller);
    /// The characters and their weapons made from the slot's record, their think bound.
    static void makeCharacters(uCtrlPlayer& controller);
    /// Kills and forgets both characters.
    static void killCharacters(uCtrlPlayer& controller);
    /// The character starts hidden.
    static void setHiddenStart(uCtrlPlayer& controller);
    /// The frames the dead player still waits before respawning.
    static f32 getDeathTimer(const uCtrlPlayer& controller);
    static bool isLightOn(const uCtrlPlayer& controller);
    /// The player's machine left the session: a missing or puppet character is ended.
    static void stopForLeftPlayer(uCtrlPlayer& controller);
    /// `unit` as a player controller when it is one; null otherwise.
    static const uCtrlPlayer* asPlayer(const cUnit* unit);
    /// Whether the player's machine left the session.
    static bool isSessionLeft(const uCtrlPlayer& controller);
    /// Whether the dead player waits to be reborn.
    static bool isRebornWaiting(const uCtrlPlayer& controller);

    // The game camera.
    /// A new game camera of player `plNo` with its camera unit and in control, on no move line yet.
    static uCtrlCamera* createCamera(s32 plNo);
    static cUnit* getUnit(uCtrlCamera* camera);
    /// The camera follows `character`.
    static void pointAt(uCtrlCamera& camera, uCharacter* character);
    /// The camera unit's eye and target positions; the zero vector without a camera unit.
    static void getEye(const uCtrlCamera& camera, ZeVector3& out);
    static void getTarget(const uCtrlCamera& camera, ZeVector3& out);
    /// The unit under the player's aim; null for none.
    static cUnit* getAimedUnit(const uCtrlCamera& camera);
    /// The effect throttles' distance scale.
    static f32 getDistanceFactor(const uCtrlCamera& camera);
    /// Shakes the camera along `vector` for `frames`, its phase reset; a zero vector and time stop it.
    static void addQuake(uCtrlCamera& camera, const ZeVector3& vector, f32 scale, f32 frames);
};
