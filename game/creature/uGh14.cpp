#include "uGh14.h"
#include "GameMath.h"

ZE_CLASS_DEFINE_EX(uGh14, uGh05, Unit, 0x03140000, 0)
ZE_CLASS_DEFINE_EX(uGh24, uGh14, Unit, 0x03240000, 0)

cResMan uGh14::sResMan14;
cResMan uGh24::sResMan24;

bool uGh14::requestResources() { return sResMan14.create(0) && sResMan14.setModel("model\\gh\\gh14\\gh14"); }

void uGh14::releaseResources() { sResMan14.release(); }

void uGh14::onAttackContact(cHitTree::Node* attack, cHitTree::Node* damage, cUnit* victim) {
    uGh05::onAttackContact(attack, damage, victim);
    auto* host = zeCast<uCharacter>(victim);
    if (!host || !damage)
        return;
    mpHost = host;
    mHostJoint = damage->mJnt0 < 0 ? 0 : u8(damage->mJnt0);
    const ZeMatrix* joint = host->getWorldMatrix(mHostJoint);
    mLatchOfs = joint ? transformPoint(getPos(), inverse(*joint)) : ZeVector3();
    mIsContact = 1;
}

bool uGh24::requestResources() { return sResMan24.create(0) && sResMan24.setModel("model\\gh\\gh24\\gh24"); }

void uGh24::releaseResources() { sResMan24.release(); }
