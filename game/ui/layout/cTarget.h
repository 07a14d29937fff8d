#pragma once
// Target markers: a list of markers, each owned by an id, that wait a delay, then show for a number of
// frames and free themselves; a marker's place lives in the space of a matrix it refers to.
#include "ZeMatrix.h"
#include "ZeObject.h"

class cTrans;

class cTarget : public ZeObject {
    ZE_CLASS(cTarget, ZeObject)
public:
    class Node : public ZeObject {
        ZE_CLASS(Node, ZeObject)
    public:
        /// `mFlags` bits; 0 is a free marker.
        enum Flag : u16 { FlagUsed = 0x4, FlagVisible = 0x8, FlagMarkA = 0x10, FlagMarkB = 0x20 };

        Node() = default;
        ~Node() override = default;

        virtual void setId(u16 id) { mId = id; }
        virtual void setFlags(u16 flags) { mFlags = flags; }
        virtual void setDelay(u16 delay) { mDelay = delay; }
        virtual void setTime(u16 time) { mTime = time; }
        virtual void setTimeMax(u16 time) { mTimeMax = time; }
        virtual void setWordA(u16 word) { mWordA = word; }
        virtual void setWordB(u16 word) { mWordB = word; }
        virtual void setPos(const ZeVector3& pos) { mPos = pos; }
        virtual void setMatrix(const ZeMatrix* matrix) { mpMatrix = matrix; }
        virtual void setNext(Node* next) { mpNext = next; }
        virtual u16 getId() const { return mId; }
        virtual u16 getFlags() const { return mFlags; }
        virtual u16 getDelay() const { return mDelay; }
        virtual u16 getTime() const { return mTime; }
        virtual u16 getTimeMax() const { return mTimeMax; }
        virtual u16 getWordA() const { return mWordA; }
        virtual u16 getWordB() const { return mWordB; }
        virtual void getPos(ZeVector3& pos) const { pos = mPos; }
        virtual const ZeMatrix* getMatrix() const { return mpMatrix; }
        virtual Node* getNext() const { return mpNext; }

    private:
        u16 mId = 0;  // matched as a signed 16-bit value
        u16 mFlags = 0;
        u16 mDelay = 0;    // frames before the marker shows
        u16 mTime = 0;     // frames left while shown
        u16 mTimeMax = 0;  // the shown time as given
        u16 mWordA = 0;
        u16 mWordB = 0;
        ZeVector3 mPos;                      // in the matrix's space
        const ZeMatrix* mpMatrix = nullptr;  // not owned
        Node* mpNext = nullptr;
    };

    /// A list holding one free marker.
    cTarget();
    /// Deletes every marker.
    ~cTarget() override;

    /// Ages every marker in use: its delay counts down, then it shows, then its shown time counts down and
    /// frees it.
    virtual void update();
    /// The screen points of the shown markers through the context's projection; none is kept.
    virtual void project(cTrans* context);
    /// Takes the first free marker; false when none is free.
    virtual bool add(const ZeVector3& pos, u16 delay, u16 time, u16 flags, s16 id, const ZeMatrix* matrix);
    virtual void setPos(const ZeVector3& pos, s16 id);
    virtual void markA(s16 id);
    virtual void markB(s16 id);
    /// Frees every marker of the id.
    virtual void remove(s16 id);
    virtual Node* find(s16 id) const;
    /// A cleared marker linked at the end; null when memory runs out.
    virtual Node* append();
    virtual Node* findFree() const;
    /// Deletes every marker; the list is then empty.
    virtual void clear();

    u32 getNodeNum() const { return mNodeNum; }
    Node* getFirst() const { return mpFirst; }

private:
    template <class F>
    void forEachOf(s16 id, F visit);

    u32 mNodeNum = 0;
    Node* mpFirst = nullptr;
};
