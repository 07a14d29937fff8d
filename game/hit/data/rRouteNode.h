#pragma once
// A stage area's route graph: a header and an array of nodes, each a box with up to 15 weighted links to
// other nodes. The binary class ("route") is what the game loads; its twin ("route.xml") is the source.
#include "ZeVector.h"
#include "cResource.h"

/// One link of a node.
class nodeLink : public ZeObject {
    ZE_CLASS(nodeLink, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    f32 mFCost = 0.0f;  // route cost; also the corridor half-width of the nearest-node search
    u16 mLinkId = 0;    // node the link leads to
};

class nodeHead : public ZeObject {
    ZE_CLASS(nodeHead, ZeObject)
public:
    void registerProperties(ZePropertyList& list) override;

    u8 mVersion[4] = {};
    u32 mFileSize = 0;
    u32 mHeadSize = 0;
    u32 mNodeNum = 0;  // also the length of the node array
    u32 mBaseCode = 0;
    u32 mReserved[3] = {};  // not published; carried along by the conversion
};

class nodeData : public ZeObject {
    ZE_CLASS(nodeData, ZeObject)
public:
    static constexpr u32 kLinkNum = 16;
    static constexpr u32 kUsedLinkMax = 15;

    void registerProperties(ZePropertyList& list) override;
    /// Copies every field, published or not.
    void copyFrom(const nodeData& other);

    u32 mReserved = 0;  // not published
    ZeVector3 mMinPos;  // centimetres
    ZeVector3 mMaxPos;
    u16 mLinkNum = 0;           // links in use; at most 15 are read
    u16 mMyId = 0;              // the node's index
    u8 mHitFlag = 0;            // takes part in the graph only with bit 0 clear and bit 1 set
    u8 mReservedBytes[3] = {};  // not published
    u32 mAttribute = 0;
    nodeLink mNodeLink[kLinkNum];
};

class rRouteNode : public cResource {
    ZE_CLASS(rRouteNode, cResource)
public:
    static constexpr u16 kVersion = 2;

    rRouteNode();
    ~rRouteNode() override;

    const char* getExtension() const override { return "route"; }
    /// Reads a binary object file; false for a header count that differs from the nodes read or a used
    /// link leading outside the array.
    bool load(ZeStream& stream) override;
    /// The binary class writes nothing.
    bool save(ZeStream&) override { return true; }
    void unload() override { freeNodes(); }
    void registerProperties(ZePropertyList& list) override;

    /// Node `index`, or null at or past the count.
    nodeData* getNode(u32 index) const;
    u32 getNodeNum() const { return mRouteHead.mNodeNum; }
    /// Frees the nodes, then makes `num` default ones and sets the count; false for 0 or out of memory.
    bool resizeNodes(u32 num);
    /// Copies the box, the walk bits and the used links (at most 15) of `source` into node `index`, whose
    /// number becomes `index`; its attribute and unpublished fields stay.
    void setNode(const nodeData* source, u32 index);

    nodeHead mRouteHead;

protected:
    /// Checks the counts and links of what a load read; frees the nodes when they do not hold.
    bool checkLoaded();

private:
    nodeData* getHeldNode(u32 index) const;
    static u32 countHeldNodes(ZeObject* owner);
    static void setNodeCount(ZeObject* owner, u32 num);
    void freeNodes();

    nodeData* mpRouteData = nullptr;  // owned, from the "Resource" heap
    u32 mNodeAllocNum = 0;            // nodes in the array
};

class rRouteNodeXml : public rRouteNode {
    ZE_CLASS(rRouteNodeXml, rRouteNode)
public:
    rRouteNodeXml();

    const char* getExtension() const override { return "route.xml"; }
    /// The default document: header "RTD2" with one default node.
    bool create() override;
    bool load(ZeStream& stream) override;
    bool save(ZeStream& stream) override;
    /// Writes the binary form; false without nodes or when the writer fails.
    bool saveNative(ZeStream& stream) override;
};
