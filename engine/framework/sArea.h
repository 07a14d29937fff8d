#pragma once
// Area manager: the area tree built from the class registry and the stack of live areas, one per level.
#include "ZeText.h"
#include "cSystem.h"

class cArea;

class sArea : public cSystem {
    ZE_CLASS(sArea, cSystem)
public:
    static constexpr u32 kAreaInfoMax = 512;
    static constexpr u32 kLevelMax = 8;

    /// One node of the area tree.
    class AreaInfo : public ZeObject {
        ZE_CLASS(AreaInfo, ZeObject)
    public:
        AreaInfo() = default;
        ~AreaInfo() override = default;

        const char* getName() const { return mName.c_str(); }
        const ZeClassInfo* getClass() const { return mpClass; }
        AreaInfo* getParent() const { return mpParent; }
        AreaInfo* getChild() const { return mpChild; }
        AreaInfo* getNext() const { return mpNext; }
        AreaInfo* getPrev() const { return mpPrev; }

    private:
        friend class sArea;

        ZeText mName;  // "AreaRoot" for the root
        const ZeClassInfo* mpClass = nullptr;
        AreaInfo* mpParent = nullptr;
        AreaInfo* mpChild = nullptr;  // first child
        AreaInfo* mpNext = nullptr;   // next sibling
        AreaInfo* mpPrev = nullptr;
    };

    /// Builds the area tree from every creatable class derived from cArea.
    sArea();
    ~sArea() override;

    void registerProperties(ZePropertyList& list) override;
    /// Ends and deletes every live area, top level last, and drops a pending request.
    void cleanup() override;
    /// Starts and moves the live areas, then carries out a pending jump once the top area has started.
    void move() override;
    /// The tool menu's "AreaJump" page: "Reload" and the area tree as pages and jump events.
    void registerSystemMenu(ZePropertyList& list) override;

    /// Ends and deletes every live area, then creates the same classes again at the same levels.
    virtual void reload();
    /// Asks for a jump to the area class `area`; `move` carries it out.
    virtual void setRequest(const ZeClassInfo* area);

    /// The node of class `area`; an unused node is taken for a class that has none.
    AreaInfo* findAreaInfo(const ZeClassInfo* area);
    const AreaInfo& getRoot() const { return mAreaInfo[0]; }
    u32 getAreaInfoNum() const { return mAreaInfoNum; }
    u32 getAreaPt() const { return mAreaPt; }
    cArea* getArea(u32 level) const { return level < kLevelMax ? mpArea[level] : nullptr; }
    const ZeClassInfo* getRequest() const { return mpRequest; }

    /// The area manager; set by the constructor, cleared by the destructor.
    static sArea* spInstance;

private:
    void addClassTree(const ZeClassInfo* record);
    void jump(const ZeClassInfo* area);
    /// Ends and deletes the live areas from the top down to level `level`.
    void deleteAreas(u32 level);
    /// Creates `area` at `level`; false when its class makes no instance.
    bool createArea(u32 level, const ZeClassInfo* area);
    void addMenuNodes(ZePropertyList& list, const AreaInfo& parent);

    AreaInfo mAreaInfo[kAreaInfoMax];
    u32 mAreaInfoNum = 0;  // nodes in use
    u32 mAreaPt = 0;       // live areas in the stack
    const ZeClassInfo* mpRequest = nullptr;
    cArea* mpArea[kLevelMax] = {};  // level 0 first
};
