#pragma once
// The particle lists of the effect units: records linked through mpPrev and mpNext between a head and a
// tail.

/// Puts `p` at the end of the list, linked back to the old tail; its forward link is the caller's.
template <class T>
void effectLinkLast(T*& head, T*& tail, T* p) {
    p->mpPrev = tail;
    (tail ? tail->mpNext : head) = p;
    tail = p;
}

/// Takes `p` out of the list; its own links stay.
template <class T>
void effectUnlink(T*& head, T*& tail, T* p) {
    (p->mpPrev ? p->mpPrev->mpNext : head) = p->mpNext;
    (p->mpNext ? p->mpNext->mpPrev : tail) = p->mpPrev;
}
