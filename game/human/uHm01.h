#pragma once
// The plain soldier models: 01 to 03 on the shared motion set, 01 and 03 with their machine gun, and 06,
// 08 and 09 with the bare character step.
#include "uHuman.h"

class uHm01 : public uHuman {
    ZE_CLASS(uHm01, uHuman)
public:
    uHm01();
    ~uHm01() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};

class uHm02 : public uHuman {
    ZE_CLASS(uHm02, uHuman)
public:
    uHm02();
    ~uHm02() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};

class uHm03 : public uHuman {
    ZE_CLASS(uHm03, uHuman)
public:
    uHm03();
    ~uHm03() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};

class uHm06 : public uHuman {
    ZE_CLASS(uHm06, uHuman)
public:
    uHm06();
    ~uHm06() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// The pending request and the mode's handler, nothing else.
    void update() override;

    static cResMan sResMan;
};

class uHm08 : public uHuman {
    ZE_CLASS(uHm08, uHuman)
public:
    uHm08();
    ~uHm08() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;

    static cResMan sResMan;
};

class uHm09 : public uHuman {
    ZE_CLASS(uHm09, uHuman)
public:
    uHm09();
    ~uHm09() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;

    static cResMan sResMan;
};
