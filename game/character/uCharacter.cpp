#include "uCharacter.h"
#include "uCloth.h"

ZE_CLASS_DEFINE(uCharacter, uHavokModel, Unit)

uCharacter::~uCharacter() { delete mpCloth; }

void uCharacter::createCloth() {
    if (mpCloth)
        return;
    mpCloth = new uCloth();
    mpCloth->setModel(this);
}

void uCharacter::clothCall(rCloth* cloth) {
    if (mpCloth)
        mpCloth->setInfoFile(cloth);
}

void uCharacter::applyObjAdjWeight() {
    for (u32 i = 0; cObjAdj::Node* node = mObjAdj.getNode(i); ++i)
        node->mWeight = mWeight;
}
