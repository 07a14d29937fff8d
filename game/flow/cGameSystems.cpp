/*
 * Creates the game-side systems by kind and forwards a few calls to the network, rating and
 * area-set singletons. tickNetwork uses the network and rule singletons without a null test, so
 * isNetworkReady has to hold before it runs.
 */
#include "cGameSystems.h"

#include "RatingSystem.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sAreaSet.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sPathFind.h"
#include "sVelderNetwork.h"
#include "vdNet.h"

cSystem* cGameSystems::create(Kind kind) {
    switch (kind) {
    case KindAreaManager:
        return new sAreaManager();
    case KindPathFind:
        return new sPathFind();
    case KindItemManager:
        return new sItemManager();
    case KindNetRuleMediator:
        return new sNetRuleMediator();
    case KindNetwork:
        return new sVelderNetwork();
    case KindAreaHit:
        return new sAreaHit();
    case KindAreaSet:
        return new sAreaSet();
    }
    // A value outside the listed kinds gives null.
    return nullptr;
}

bool cGameSystems::isNetworkReady() {
    return sNetwork::spInstance && sNetRuleMediator::spInstance && sAreaBase::spInstance;
}

void cGameSystems::tickNetwork() {
    vdNet::userTaskPump();
    sNetwork* network = sNetwork::spInstance;
    // The error test comes first, so pump() is skipped while an error stands. A host that left is
    // passed over without being recorded.
    if (!network->isErrorOccured() && vdNet::pump() == -1) {
        const s32 code = vdNet::getErrorCode();
        if (code != vdNet::kErrorHostLeft)
            network->recordNetError(code);
    }
    network->move();
    sNetRuleMediator::spInstance->move();
}

s32 cGameSystems::queryRatingSystem() { return queryGamesRatingSystem(); }

void cGameSystems::fixContinueSets() {
    if (sAreaSet::spInstance)
        sAreaSet::spInstance->fixContinueSets();
}
