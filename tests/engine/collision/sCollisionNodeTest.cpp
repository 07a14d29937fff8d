/*
 * Tests the pass in which sCollision finds contacts between nodes. Targets enter lists through
 * requestNode, searches enter through addContact with a callback and a value, move runs the pass,
 * and beginFrame drops the entries for the next one. The small tests check exact events, range
 * sizes and array limits. The crowd tests run the same nodes through two settings, threaded
 * against serial or grid against full scan, and demand equal results. Shapes keeps nodes and
 * geometry alive throughout, and EventLog collects what the callbacks report.
 */
#include "FwTestMain.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "ZeRandom.h"
#include "sCollision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

using Node = sCollision::Node;

/// Shapes and nodes that outlive the contact pass.
struct Shapes {
    Node* sphere(const ZeVector3& c, f32 r) {
        auto* shape = new ZeGeomSphere;
        shape->mSphere = sphereAt(c, r);
        return add(shape);
    }
    Node* capsule(const ZeVector3& a, const ZeVector3& b, f32 r) {
        auto* shape = new ZeGeomCapsule;
        shape->mCapsule = ZeCapsule(a, b, r);
        return add(shape);
    }
    Node* aabb(const ZeVector3& lo, const ZeVector3& hi) {
        auto* shape = new ZeGeomAABB;
        shape->mAABB = ZeAabb(lo, hi);
        return add(shape);
    }
    Node* obb(const ZeVector3& centre, const ZeVector3& half) {
        auto* shape = new ZeGeomOBB;
        // The fixed rotation keeps the box off the axes, so it is a real oriented box. Its centre
        // goes into row 3 of the matrix.
        ZeMatrix m;
        m.setRotationXYZ({0.3f, 0.5f, 0.1f});
        m.setRow(3, centre, 1.0f);
        shape->mOBB = ZeObb(half, m);
        return add(shape);
    }
    // A null shape is accepted and gives a node without geometry. Both vectors hold pointers, so a
    // returned node stays valid while more are added.
    Node* add(ZeGeometry* shape) {
        mShapes.emplace_back(shape);
        mNodes.push_back(std::make_unique<Node>(shape));
        return mNodes.back().get();
    }

    // Members are destroyed in reverse order, so the nodes go before the shapes they point to.
    std::vector<std::unique_ptr<ZeGeometry>> mShapes;
    std::vector<std::unique_ptr<Node>> mNodes;
};

struct Event {
    u32 mEvent;
    const Node* mpNode;
    const Node* mpOther;
    f32 mDepth;
    u32 mValue;
};

/// Every event of a pass, from any thread.
struct EventLog {
    // The log comes back as the untyped object given to addContact. The lock is needed because job
    // threads may report at the same time. The depth is copied out here, and a null contact counts
    // as depth 0.
    static void record(void* object, u32 event, Node* node, Node* other, ZeContact* contact, u32 value) {
        auto& log = *static_cast<EventLog*>(object);
        std::lock_guard<std::mutex> guard(log.mLock);
        log.mEvents.push_back({event, node, other, contact ? contact->dist : 0.0f, value});
    }
    // Reads without the lock, so call it only after move has returned.
    std::vector<u32> kinds() const {
        std::vector<u32> out;
        for (const Event& e : mEvents)
            out.push_back(e.mEvent);
        return out;
    }

    std::mutex mLock;
    std::vector<Event> mEvents;
};

}  // namespace

TEST(CollisionNodes, aNewSystemHasEightListsAndListZeroIsSized) {
    sCollision system;
    ASSERT_EQ(system.getNodeListNum(), 8u);
    EXPECT_EQ(system.getNodeList(0)->getTotalSize(), 128u);
    EXPECT_EQ(system.getNodeList(0)->getRequestSize(), 64u);
    EXPECT_EQ(system.getNodeList(1)->getTotalSize(), 0u);
    ZePropertyList entries;
    system.registerProperties(entries);
    ZeProperty* lists = entries.find("NodeList");
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->getCount(), 8u);
    // Changing the count replaces the lists, so list 0 loses its initial size as well.
    lists->setCount(3);
    EXPECT_EQ(system.getNodeListNum(), 3u);
    EXPECT_EQ(system.getNodeList(0)->getTotalSize(), 0u);
    entries.clear();

    Shapes shapes;
    Node* node = shapes.sphere({}, 1);
    // A new node's group is its own address, so no two live nodes share one unless it is set by
    // hand.
    EXPECT_EQ(node->mGroup, reinterpret_cast<uintptr_t>(node));
    // Mask bits of lists that do not exist are ignored; list 0 has no room now.
    EXPECT_TRUE(sCollision::requestNode(node, 0x80));
    // Bit 7 names a list that is gone and has no effect; bit 0 names list 0, whose size is now 0,
    // so the request fails.
    EXPECT_FALSE(sCollision::requestNode(node, 0x81));
}

TEST(CollisionNodes, requestsGetContactEventsThenTheEndOfTheStep) {
    sCollision system;
    // With one thread the events arrive in a fixed order, which the exact comparison below relies
    // on.
    system.mMultiThreaded = false;
    system.setNodeListSize(0x3, 8, 8, 0x10000);
    Shapes shapes;
    EventLog log;
    Node* sphere = shapes.sphere({0, 0, 0}, 2);
    Node* capsule = shapes.capsule({3, -5, 0}, {3, 5, 0}, 2);
    Node* alone = shapes.sphere({50, 0, 0}, 1);
    Node* sibling = shapes.sphere({0, 1, 0}, 2);
    // The sibling overlaps the sphere, their centres being 1 apart with radii of 2, so only the
    // shared group keeps them from meeting.
    sibling->mGroup = sphere->mGroup;
    Node* box = shapes.aabb({-1, -1, 10}, {1, 1, 12});
    Node* turned = shapes.obb({0, 0, 11}, {1, 1, 1});
    Node* ball = shapes.sphere({0, 0, 13.5f}, 2);
    // The lone sphere is left out here: a node can search without being a target itself.
    for (Node* target : {sphere, capsule, sibling, box, turned, ball})
        ASSERT_TRUE(sCollision::requestNode(target, 1));
    sCollision::Collider* work = system.getThreadWork();
    ASSERT_NE(work, nullptr);  // without a main system the caller is the main thread
    EXPECT_EQ(work->mIndex, 0);
    system.addContact(work, sphere, 1, &log, EventLog::record, 7);
    system.addContact(work, alone, 1, &log, EventLog::record, 8);
    system.addContact(work, box, 1, &log, EventLog::record, 9);
    system.addContact(work, turned, 1, &log, EventLog::record, 10);
    system.move();

    // The sphere touches the capsule only: it never meets itself or its sibling. The lone sphere gets
    // only its end. The box meets the ball through its nearest point; boxes never meet boxes.
    const std::vector<u32> expected = {0, 1, 0, 1, 0, 1, 2, 2, 2, 2};
    // Kind 0 comes for each contact, then kind 1 once when a request had any, and kind 2 once per
    // request after all the contacts. Three requests have one contact each and the fourth none,
    // which gives three pairs and four ends.
    ASSERT_EQ(log.kinds(), expected);
    EXPECT_EQ(log.mEvents[0].mpNode, sphere);
    EXPECT_EQ(log.mEvents[0].mpOther, capsule);
    // The capsule's axis is 3 from the sphere's centre and the radii add up to 4, so the depth is
    // 1.
    EXPECT_NEAR(log.mEvents[0].mDepth, 1.0f, 1e-5f);
    EXPECT_EQ(log.mEvents[0].mValue, 7u);
    EXPECT_EQ(log.mEvents[1].mpOther, nullptr);
    EXPECT_EQ(log.mEvents[2].mpNode, box);
    EXPECT_EQ(log.mEvents[2].mpOther, ball);
    // The ball's centre at z = 13.5 is 1.5 above the box's top at 12, which leaves 0.5 of its
    // radius of 2 inside.
    EXPECT_NEAR(log.mEvents[2].mDepth, 0.5f, 1e-5f);
    EXPECT_EQ(log.mEvents[4].mpNode, turned);
    EXPECT_EQ(log.mEvents[4].mpOther, ball);
    EXPECT_EQ(log.mEvents[7].mpNode, alone);
    EXPECT_EQ(log.mEvents[7].mValue, 8u);
    // The pass also writes each target's box: the sphere reaches 0 - 2, the capsule 5 + 2.
    EXPECT_EQ(sphere->mBBox.min.x, -2.0f);
    EXPECT_EQ(capsule->mBBox.max.y, 7.0f);

    log.mEvents.clear();
    // Without new requests after this call, the second move has nothing to report, not even end
    // events.
    system.beginFrame();
    system.move();
    EXPECT_TRUE(log.mEvents.empty());
}

TEST(CollisionNodes, requestsAreCutIntoOneRangePerThread) {
    FwTestMain main;
    main.setFrameThreads(8);
    sCollision system;
    system.setNodeListSize(0x6, 4, 32, 0);
    Shapes shapes;
    Node* node = shapes.sphere({}, 1);
    struct Case {
        u32 mRequests;
        std::vector<u32> mCounts;
    };
    // The counts fit a range size of requests divided by the 8 threads, rounded down but at least
    // 1. For 21 requests that is 2, so ten ranges of 2 and one of 1; for 3 requests it is 1.
    const Case cases[] = {
        {3, {1, 1, 1}}, {20, std::vector<u32>(10, 2)}, {21, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}}};
    for (const Case& c : cases) {
        system.beginFrame();
        for (u32 i = 0; i < c.mRequests; ++i)
            system.addContact(system.getThreadWork(), node, 0x4, nullptr, nullptr, 0);
        system.move();
        std::vector<u32> counts;
        u32 next = 0;
        for (u32 r = 0; r < system.getRangeNum(); ++r) {
            EXPECT_EQ(system.getRange(r).mList, 2u);
            // Ranges must follow each other without gap or overlap, or a request would be skipped
            // or handled twice.
            EXPECT_EQ(system.getRange(r).mFirst, next);
            next += system.getRange(r).mCount;
            counts.push_back(system.getRange(r).mCount);
        }
        EXPECT_EQ(counts, c.mCounts) << c.mRequests << " requests";
    }
}

TEST(CollisionNodes, eachThreadFillsItsOwnTargetArray) {
    FwTestMain main;
    if (main.getJobThreadNum() < 2)
        GTEST_SKIP() << "one processor: no job thread";
    main.setFrameThreads(2);
    main.setStaticJobScheduling(true);
    sCollision system;
    // The size of 3 holds for each thread's array, not for the list as a whole, as the tries below
    // show.
    system.setNodeListSize(0x1, 3, 0, 0);
    Shapes shapes;
    Node* node = shapes.sphere({}, 1);
    // Three entries fill the main thread's array; the fourth fails there.
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(sCollision::requestNode(node, 1));
    EXPECT_FALSE(sCollision::requestNode(node, 1));
    struct Try {
        Node* mpNode = nullptr;
        // Starts at a value that matches neither expected slot, so a job that never ran is
        // noticed.
        s32 mSlot = -2;
        bool mIsTaken = false;
    } tries[2] = {{node}, {node}};
    // Static scheduling: the first job runs on the main thread, the second on job thread 1.
    for (Try& t : tries) {
        // The job gets only a pointer to its entry, so the array must live until runJobs returns.
        main.addJob(&t, [](void* object, uintptr_t, uintptr_t) {
            auto& t = *static_cast<Try*>(object);
            t.mSlot = sMain::spInstance->getJobIndex();
            t.mIsTaken = sCollision::requestNode(t.mpNode, 1);
        });
    }
    main.runJobs(sMain::JobPlain);
    EXPECT_EQ(tries[0].mSlot, 0);
    EXPECT_FALSE(tries[0].mIsTaken);
    EXPECT_EQ(tries[1].mSlot, 1);
    EXPECT_TRUE(tries[1].mIsTaken);
    // The second argument selects the slot: job thread 1 has its one entry even though the main
    // thread's array is full.
    EXPECT_EQ(system.getNodeList(0)->getNodeNum(1), 1u);
}

TEST(CollisionNodes, jobThreadsFindTheContactsOfTheCallingThread) {
    FwTestMain main;
    main.setFrameThreads(4);
    sCollision system;
    system.setNodeListSize(0xF, 600, 300, 0);
    Shapes shapes;
    // The fixed seed gives the same crowd on each run.
    ZeRandom random(5150);
    auto coordinate = [&] { return (random.nextFloat() - 0.5f) * 200.0f; };
    std::vector<Node*> nodes;
    for (u32 i = 0; i < 500; ++i) {
        const ZeVector3 c(coordinate(), coordinate(), coordinate());
        switch (i % 4) {
        case 0:
            nodes.push_back(shapes.sphere(c, 3 + random.nextFloat() * 8));
            break;
        case 1:
            nodes.push_back(
                shapes.capsule(c, c + ZeVector3(coordinate(), coordinate(), coordinate()) * 0.1f, 3));
            break;
        case 2:
            nodes.push_back(shapes.aabb(c, c + ZeVector3(8, 8, 8)));
            break;
        default:
            nodes.push_back(shapes.obb(c, {4, 2, 6}));
            break;
        }
        // The index stands in for the node when contacts are sorted and compared.
        nodes.back()->mData = i;
    }
    auto pass = [&](bool threaded) {
        EventLog log;
        system.mMultiThreaded = threaded;
        system.beginFrame();
        for (u32 i = 0; i < nodes.size(); ++i) {
            // The list follows from the same i % 4 as the shape, so each list holds one kind of
            // target, while the searches below cover all four.
            sCollision::requestNode(nodes[i], 1u << (i % 4));
            if (i % 3 == 0)
                system.addContact(system.getThreadWork(), nodes[i], 0xF, &log, EventLog::record, i);
        }
        system.move();
        std::vector<std::tuple<u32, u32, u32, f32>> contacts;
        for (const Event& e : log.mEvents)
            contacts.emplace_back(e.mEvent, e.mValue, e.mpOther ? e.mpOther->mData : ~0u, e.mDepth);
        // Threads report in varying order, so both results are sorted before they are compared.
        std::sort(contacts.begin(), contacts.end());
        return contacts;
    };
    const auto alone = pass(false);
    const auto threaded = pass(true);
    // Guards against two empty results passing as equal.
    EXPECT_GT(std::count_if(alone.begin(), alone.end(), [](const auto& c) { return std::get<0>(c) == 0; }),
              20);
    EXPECT_EQ(threaded, alone);
    EXPECT_GT(system.getRangeNum(), 4u);
}

TEST(CollisionNodes, theTargetGridFindsWhatEveryTargetScanFinds) {
    struct Crowd {
        const char* mName;
        u32 mNodes;
        f32 mSpread;        // of the centres on x and z
        u32 mHuge;          // every mHuge-th node is a hundred times as wide (0: none)
        bool mIsOnLattice;  // boxes start and end on multiples of 4: on cell borders, touching each other
        bool mHasOdd;       // a few nodes without a shape, of a shape the pass never meets, or not finite
    };
    const Crowd crowds[] = {
        {"a mixed crowd", 600, 400.0f, 0, false, false},
        {"a dense crowd", 400, 60.0f, 0, false, false},
        {"huge shapes among small ones", 500, 500.0f, 37, false, false},
        {"boxes on the cell borders", 400, 80.0f, 0, true, false},
        {"nodes without a usable shape", 500, 300.0f, 53, false, true},
    };
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.mName);
        sCollision system;
        system.mMultiThreaded = false;
        system.setNodeListSize(0x3, crowd.mNodes, crowd.mNodes, 0);
        Shapes shapes;
        // The seed depends on the crowd's size and spread, for example 600 + 400 = 1000, so each
        // crowd can be repeated.
        ZeRandom random(crowd.mNodes + u32(crowd.mSpread));
        auto spread = [&] { return (random.nextFloat() - 0.5f) * crowd.mSpread; };
        auto onLattice = [&](f32 v) { return crowd.mIsOnLattice ? std::round(v / 4.0f) * 4.0f : v; };
        std::vector<Node*> nodes;
        for (u32 i = 0; i < crowd.mNodes; ++i) {
            // Heights spread over a tenth of the width, which keeps the crowd flat and dense
            // enough to touch.
            const ZeVector3 c(onLattice(spread()), onLattice(spread() * 0.1f), onLattice(spread()));
            const f32 size = (crowd.mHuge && i % crowd.mHuge == 0 ? 100.0f : 1.0f) *
                             (crowd.mIsOnLattice ? 4.0f : 2.0f + random.nextFloat() * 6.0f);
            // On the lattice: boxes and spheres whose boxes span one lattice step.
            const u32 kind = crowd.mIsOnLattice ? 2 * (i % 2) : i % 4;
            // A sphere of radius 2 around c + 2 has a box from c to c + 4, with its faces on
            // lattice lines like those of the boxes.
            const ZeVector3 middle = crowd.mIsOnLattice ? c + ZeVector3(2, 2, 2) : c;
            // Every 41st node is odd, and i % 3 picks how: node 0 has no shape, node 41 a centre
            // that is not a number, node 82 a plane.
            if (crowd.mHasOdd && i % 41 == 0) {
                nodes.push_back(i % 3 == 0   ? shapes.add(nullptr)
                                : i % 3 == 1 ? shapes.add(new ZeGeomPlane)
                                             : shapes.sphere({NAN, 0, 0}, size));
            } else if (kind == 0) {
                nodes.push_back(shapes.sphere(middle, crowd.mIsOnLattice ? 2.0f : size));
            } else if (kind == 1) {
                nodes.push_back(shapes.capsule(c, c + ZeVector3(spread(), spread(), spread()) * 0.05f, size));
            } else if (kind == 2) {
                nodes.push_back(shapes.aabb(c, c + ZeVector3(size, size, size)));
            } else {
                nodes.push_back(shapes.obb(c, ZeVector3(size, size * 0.5f, size * 1.5f)));
            }
            // Neighbours in the list now and then share a group.
            if (i % 7 == 1)
                nodes.back()->mGroup = nodes[i - 1]->mGroup;
        }
        auto pass = [&](bool isGridUsed) {
            system.mUseTargetGrid = isGridUsed;
            EventLog log;
            system.beginFrame();
            for (u32 i = 0; i < nodes.size(); ++i) {
                // Even nodes go to list 0 and odd ones to list 1, while searches look in both.
                // Nodes without a usable shape must be accepted too.
                EXPECT_TRUE(sCollision::requestNode(nodes[i], 1u << (i % 2)));
                if (i % 3 != 2)
                    system.addContact(system.getThreadWork(), nodes[i], 0x3, &log, EventLog::record, i);
            }
            system.move();
            // Makes sure the switch took effect; otherwise the test could compare a scan with
            // itself.
            EXPECT_EQ(system.getNodeList(0)->isTargetGridBuilt(), isGridUsed);
            std::vector<std::tuple<u32, u32, const Node*, f32>> events;
            for (const Event& e : log.mEvents)
                events.emplace_back(e.mEvent, e.mValue, e.mpOther, e.mDepth);
            return events;
        };
        const auto scanned = pass(false);
        const auto found = pass(true);
        EXPECT_GT(
            std::count_if(scanned.begin(), scanned.end(), [](const auto& e) { return std::get<0>(e) == 0; }),
            50);
        // Nothing is sorted here: the grid must report the same contacts in the same order as the
        // scan. An event with a depth that is not a number would fail too, since it never equals
        // itself.
        EXPECT_EQ(found, scanned);
    }
}

TEST(CollisionNodes, jobThreadsGiveTheBoxesAndContactsOfTheSerialPassOnARandomCrowd) {
    FwTestMain main;
    main.setFrameThreads(4);
    main.setStaticJobScheduling(true);
    sCollision system;
    system.setNodeListSize(0xF, 1200, 600, 0);
    Shapes shapes;
    ZeRandom random(4242);
    auto spread = [&](f32 width) { return (random.nextFloat() - 0.5f) * width; };
    std::vector<Node*> nodes;
    for (u32 i = 0; i < 1200; ++i) {
        const ZeVector3 c(spread(300.0f), spread(20.0f), spread(300.0f));
        const f32 size = 2.0f + random.nextFloat() * 6.0f;
        switch (i % 4) {
        case 0:
            nodes.push_back(shapes.sphere(c, size));
            break;
        case 1:
            nodes.push_back(
                shapes.capsule(c, c + ZeVector3(spread(10.0f), spread(10.0f), spread(10.0f)), size));
            break;
        case 2:
            nodes.push_back(shapes.aabb(c, c + ZeVector3(size, size, size)));
            break;
        default:
            nodes.push_back(shapes.obb(c, ZeVector3(size, size * 0.5f, size * 1.5f)));
            break;
        }
    }
    // Every node is a target of list 1, so each slot's run there is cut into more than one box batch; some
    // are targets of other lists as well, and every third one asks for contacts in the lists it is in.
    struct Share {
        sCollision* mpSystem;
        const std::vector<Node*>* mpNodes;
        EventLog* mpLog;
        u32 mFirst;
        u32 mEnd;
        bool mIsReversed;
    };
    struct Pass {
        // Threads may mix the contacts of different requests, but within one request the order
        // must hold, so they are grouped by the request's value.
        std::map<u32, std::vector<std::tuple<u32, const Node*, f32>>> mContacts;  // by request, in order
        // Kept in order of arrival and compared unsorted, so end events must come in the same
        // order with and without threads.
        std::vector<u32> mEnds;                                                   // the requests of event 2
        std::vector<ZeAabb> mBoxes;
    };
    auto pass = [&](bool threaded, bool reversed) {
        EventLog log;
        system.mMultiThreaded = threaded;
        system.beginFrame();
        // Static jobs: each quarter of the crowd enters from a slot of its own.
        std::vector<Share> shares;
        for (u32 j = 0; j < 4; ++j)
            shares.push_back({&system, &nodes, &log, j * 300, (j + 1) * 300, reversed});
        // Addresses are handed out only after the vector is complete, since growing it would move
        // the shares.
        for (Share& share : shares) {
            main.addJob(&share, [](void* object, uintptr_t, uintptr_t) {
                const Share& share = *static_cast<Share*>(object);
                for (u32 i = share.mFirst; i < share.mEnd; ++i) {
                    const std::vector<Node*>& all = *share.mpNodes;
                    // Reversed, i = 0 takes node 1199. The mask and the value still follow i, so
                    // the same node gets other lists and another request value.
                    Node* node = all[share.mIsReversed ? all.size() - 1 - i : i];
                    // List 1 takes every node, i % 4 adds one list and each fifth index adds list
                    // 3. Index 0 gives 0xB, index 4 gives 0x3.
                    const u32 mask = 0x2 | (1u << (i % 4)) | (i % 5 == 0 ? 0x8 : 0);
                    sCollision::requestNode(node, mask);
                    if (i % 3 == 0)
                        share.mpSystem->addContact(share.mpSystem->getThreadWork(), node, mask, share.mpLog,
                                                   EventLog::record, i);
                }
            });
        }
        // The jobs must have filled the lists before move reads them.
        main.runJobs(sMain::JobPlain);
        // Clears the boxes left by the pass before, so those compared later must come from this
        // move.
        for (Node* node : nodes)
            node->mBBox = ZeAabb();
        system.move();
        Pass out;
        for (const Event& e : log.mEvents) {
            if (e.mEvent == sCollision::EventEnd)
                out.mEnds.push_back(e.mValue);
            else
                out.mContacts[e.mValue].emplace_back(e.mEvent, e.mpOther, e.mDepth);
        }
        for (const Node* node : nodes)
            out.mBoxes.push_back(node->mBBox);
        return out;
    };
    // Between the two, a serial pass over the crowd entered the other way round leaves every record of the
    // lists different from what the threaded pass must write.
    const Pass alone = pass(false, false);
    // The result is not needed; the pass is run for what it leaves in the lists.
    pass(false, true);
    const Pass threaded = pass(true, false);
    // Each slot entered 300 nodes in list 1. Were that no more than one batch, splitting a slot's
    // boxes between batches would go untested.
    for (u32 slot = 0; slot < 4; ++slot)
        ASSERT_GT(system.getNodeList(1)->getNodeNum(slot), sCollision::kBoxBatchSize) << "slot " << slot;
    EXPECT_GT(system.getRangeNum(), 4u);
    EXPECT_GT(alone.mContacts.size(), 100u);
    EXPECT_EQ(threaded.mContacts, alone.mContacts);
    EXPECT_EQ(threaded.mEnds, alone.mEnds);
    for (u32 i = 0; i < nodes.size(); ++i) {
        // The expected box is computed straight from the shape, so an error common to both passes
        // shows as well.
        const ZeAabb expected = getGeometryBox(nodes[i]->mpGeometry);
        for (const Pass* p : {&alone, &threaded}) {
            ASSERT_EQ(p->mBoxes[i].min, expected.min)
                << "node " << i << (p == &alone ? " alone" : " threaded");
            ASSERT_EQ(p->mBoxes[i].max, expected.max)
                << "node " << i << (p == &alone ? " alone" : " threaded");
        }
    }
}
