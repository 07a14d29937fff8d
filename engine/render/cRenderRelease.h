#pragma once
// Gives a device object's reference back through the renderer, so that recorded commands keep it alive
// until they ran; without a renderer the object is deleted. The pointer is cleared.
#include "sRender.h"

template <class T>
void releaseElement(T*& element) {
    if (!element)
        return;
    if (sRender::spInstance)
        sRender::spInstance->releaseElement(element);
    else
        delete element;
    element = nullptr;
}

/// As `releaseElement`, but without a renderer nothing is given back.
template <class T>
void releaseElementToRenderer(T*& element) {
    if (element && sRender::spInstance)
        sRender::spInstance->releaseElement(element);
    element = nullptr;
}
