#pragma once
// The simple physics props: a model riding one rigid body (a sphere for uOm8603, its own link-collision
// shape righting itself for uOm8616), and uOm8600, which binds nothing and is gone on its first frame.
#include "uOmBases.h"

class rHavokLinkCollisionLayout;

class uOm8603 : public uOm86XX {
    ZE_CLASS(uOm8603, uOm86XX)
public:
    /// The family's screen adjuster: radius 1, height 1.
    uOm8603();
    ~uOm8603() override = default;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onHit(cHitTree::Node* /*node*/) override {}

    /// The initial values of the physics props: everything 0 but material 11.
    static const uOmInitParam kInitParam;
};

class uOm8616 : public uOm86XX {
    ZE_CLASS(uOm8616, uOm86XX)
public:
    /// The family's screen adjuster: radius 1, height 1.
    uOm8616();
    ~uOm8616() override;

    bool bindResources() override;
    void initRoutine() override;
    void update() override;
    void onHit(cHitTree::Node* /*node*/) override {}

    rHavokLinkCollisionLayout* mpLayout = nullptr;  // owned reference
};

class uOm8600 : public uOm86XX {
    ZE_CLASS(uOm8600, uOm86XX)
public:
    uOm8600() = default;
    ~uOm8600() override = default;

    bool bindResources() override { return false; }
    void update() override;
    void onHit(cHitTree::Node* /*node*/) override {}
};
