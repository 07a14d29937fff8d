#pragma once
// Small helpers of the renderers' device files.

/// Releases a COM interface and clears the pointer; null is ignored.
template <class T>
void comRelease(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}
