#pragma once
// The team egg of the online egg matches.
#include "uWeapon.h"

class rTexture;

class uWp64 : public uWeapon {
    ZE_CLASS(uWp64, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];
    /// Hit nodes 3 and 4: local, online and other records each.
    static const cHitParamRecord kAttack[6];
    static constexpr u32 kItemCarry = 5;  // item message: a player carried the egg home
    /// Home-check states.
    enum HomeCheck : u32 { HomeResting = 0, HomeMoved = 1, HomeCarried = 10 };

    uWp64();
    ~uWp64() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onNetCreate() override;
    void applyMaterial(cTrans* ctx, cMaterial* material) override;
    void updateFree() override;
    void onDrop() override;
    void updateFreeHook() override;
    void onEquip() override;
    void updateHeldIdle() override;
    void receiveItemState(u32 kind, f32 x, f32 y, f32 z, s32 status, u32 packed) override;
    void playSoundHookA() override { playClassSe(0); }
    void playSoundHookB() override { playClassSe(1); }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kAttack, enable, mode); }
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    bool ejectsOnReload() const override { return true; }
    bool isTeamEgg() const override { return true; }
    void requestDelivery() override { mTakeReq = 1; }

    /// The team of user work word 0: 1 or 2, 0 for neither.
    u32 getTeam() const;
    /// The texture bound to the model's base map for the egg's team; null when it is not loaded.
    rTexture* getTeamTexture() const { return mpTeamTex[getTeam()]; }
    /// The team's effect: 0x50001B7, 0x50001B8, 0x50001C1 for neither.
    u32 getTeamEffect() const;
    /// Player `player` brought the egg home: the carry counters, the messages and `mIsCarried`.
    void notifyCarry(u32 player);

    static cResMan sResMan;

    u8 mTakeReq = 0;  // a delivery is pending
    u8 mIsCarried = 0;
    rTexture* mpTeamTex[3] = {};  // from the resource set; not owned
    u32 mTeamFxCnt = 0;
    f32 mKeepTime = 0.0f;  // frames lying online
    u32 mHomeCheck = HomeResting;
    ZeVector3 mRestPos;
    ZeVector3 mRefPos;
    ZeVector3 mHomePos;
    u32 mHomeStep = 0;
    u8 mIsAltForm = 0;  // the egg in its other form: a pick-up change keeps the reserve

private:
    void requestTeamEffect(u32 synchro);
};
