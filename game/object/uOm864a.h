#pragma once
// The glass windows of four (uOm864a) and eight (uOm864b) panes.
#include "uOmBases.h"

class uOm864a : public uOm86XX {
    ZE_CLASS(uOm864a, uOm86XX)
public:
    uOm864a() = default;
    ~uOm864a() override = default;
};

class uOm864b : public uOm86XX {
    ZE_CLASS(uOm864b, uOm86XX)
public:
    uOm864b() = default;
    ~uOm864b() override = default;
};
