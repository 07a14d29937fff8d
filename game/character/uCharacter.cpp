#include "uCharacter.h"

ZE_CLASS_DEFINE(uCharacter, uHavokModel, Unit)

uCharacter::ClothFactory uCharacter::spClothFactory = nullptr;

void uCharacter::createCloth() {
    if (!mpClothHolder && spClothFactory)
        mpClothHolder = spClothFactory(*this);
}

void uCharacter::clothCall(rCloth* cloth) {
    if (mpClothHolder)
        mpClothHolder->setCloth(cloth);
}

void uCharacter::applyObjAdjWeight() {
    for (u32 i = 0; cObjAdj::Node* node = mObjAdj.getNode(i); ++i)
        node->mWeight = mWeight;
}
