#pragma once
// The breakable props on the shared device: the game's main object with a physics world over a floor, a
// data folder whose files the project's writers fill at the paths a member names, members placed with
// their controller and brain, a frame stepper, and read-outs of the world's bodies and the object data
// sent.
#include "CharacterTestSupport.h"
#include "CollisionTestSupport.h"
#include "HumanFiles.h"
#include "ModelTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "SeRequestSupport.h"
#include "SetDataBuilder.h"
#include "SoundBuilder.h"
#include "SoundSystemSupport.h"
#include "StagePack.h"
#include "UnitLineSupport.h"
#include "ZeMemoryStream.h"
#include "aVelderGame.h"
#include "cFreezeLook.h"
#include "cHit.h"
#include "cHitParam.h"
#include "cHitUniqueID.h"
#include "cLayoutResource.h"
#include "cObjSetControl.h"
#include "cObjSetRecord.h"
#include "cPlayer.h"
#include "rEffectSetDataList.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "rHavokVehicleData.h"
#include "rHavokVertexLayout.h"
#include "rHit.h"
#include "rMotion.h"
#include "rObjAdj.h"
#include "rSoundPackage.h"
#include "rSoundRequest.h"
#include "rTexture.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sNetwork.h"
#include "sSoundNVoice.h"
#include "sUnit.h"
#include "sVelderCollision.h"
#include "sVelderEffect.h"
#include "sVelderSound.h"
#include "uCtrlOm.h"
#include "uCtrlPlayer.h"
#include "uOm.h"
#include "uVelderEffectUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The action a unit asked for last: the high byte of its action request.
inline u8 requestedAction(const uCharacter& unit) { return u8(unit.mActReqNo >> 8); }

/// Whether two points agree within `eps` on every axis.
inline bool closeTo(const ZeVector3& a, const ZeVector3& b, f32 eps = 1e-3f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

/// An effect file of one line-trail element of at most 8 particles, the file the tests write at the paths of
/// the effect ids their units request.
inline std::string lineTrailEffectList() {
    effect_file::BlockDesc block;
    block.mType = 4;
    block.mBytes = {{ElementParam::kParticleMax, 8}};
    effect_file::ListDesc desc;
    desc.mSets.push_back({effect_file::elementBlock(block), -1, -1, {}});
    return effect_file::buildSetDataList(desc);
}

class OmTestRig : public ModelUnitTest {
protected:
    static constexpr u32 kObjectLine = 15;
    static constexpr u32 kControlLine = 4;
    // Where the object-set spawner puts a recorded member without a line of its own, and its controller.
    static constexpr u32 kSpawnLine = 13;
    static constexpr u32 kSpawnControlLine = 11;

    /// A unit of class `T` with a hit set of `nodes` nodes and its contact attack node `attack`, to strike
    /// the props with.
    template <class T>
    static void makeStriker(std::unique_ptr<T>& striker, cHitTree::Node*& attack, u32 nodes = 1) {
        striker = std::make_unique<T>();
        ASSERT_TRUE(striker->mHit.init(striker.get(), nodes, false));
        attack = striker->mHit.addNode(cHitTree::Node::TypeContact, 0);
        ASSERT_NE(attack, nullptr);
    }

    /// `attack`'s record lands on `node` of `target` through the hit path as a new hit, the node's damage
    /// count and the target's damage mark cleared first.
    static void landHit(cHitTree::Node* attack, cHitTree::Node* node, uOm& target) {
        attack->mUniqueID = cHitUniqueID::newId();
        node->getDmgParam()->mNum = 0;
        target.mHit.mpDmgInfo->Flag = false;
        ASSERT_TRUE(cHit::applyDamage(attack, node, attack->getAtckParam(), target.getPos()));
        cHit::notifyHit(attack, node);
    }

    void SetUp() override {
        ModelUnitTest::SetUp();
        mpMain.reset(makeCharacterMain());
        mpMain->getResource()->setRootDirectory(mFolder.path().string().c_str());
        aVelderGame::mMissionStageNo = 0;
        sAreaManager::getInstance()->move();
        cPlayer::resetAll();
        sDvdQueue::spInstance->mArchiveAllMode = false;  // effect files are read loose
        mpStage = std::make_unique<StagePack>();
        ASSERT_TRUE(sHavok::spInstance->loadPhysicsData(mpStage->mImage.data(), u32(mpStage->mImage.size())));
        // The freeze and carbon maps that every character looks up as it is made, held as the game's
        // characters hold them: a map missing from the folder is a search of the disk for each one made.
        for (const char* name : cFreezeLook::kMapNames) {
            writeTexture(name, 0x80);
            cResource* map =
                mpMain->getResource()->getResource(&rTexture::sClassRecord, name, sResource::RequestLoad);
            ASSERT_NE(map, nullptr) << name;
            mHeld.push_back(map);
        }
    }
    void TearDown() override {
        takeEffects();  // before their owners go
        takeEffects(uOm::kEffectLine);
        for (u32 line : {kControlLine, kSpawnControlLine, kObjectLine, kSpawnLine})
            clearLine(line);
        sNetwork::spInstance->mNetFlags = 0;
        sVelderSound::spInstance->stopAllSe();
        sVelderSound::spInstance->move();
        for (cResource* held : mHeld)
            held->release();
        std::vector<cResource*>().swap(mHeld);  // its storage is on the main object's heaps
        std::string().swap(mTone);
        sHavok::spInstance->destroyWorld();
        mpStage.reset();  // the world read it in place
        mpRender->cleanup();
        mpMain.reset();
        sResource::spInstance = mpResources;
        ModelUnitTest::TearDown();
        sApp::spMainWindow = nullptr;
    }

    /// A model of `jointNum` joints at "<name>.mod": a chain, each 10 above the one before, or loose joints
    /// of the model 10 apart along x; its light group `lightGroup`.
    void writeModel(const std::string& name, u32 jointNum = 1, bool isChain = true, u32 lightGroup = 0) {
        std::vector<u8> parents;
        std::vector<ZeVector3> offsets;
        for (u32 j = 0; j < jointNum; ++j) {
            parents.push_back(isChain && j > 0 ? u8(j - 1) : u8(0xFF));
            offsets.push_back(!isChain ? ZeVector3(10.0f * f32(j), 0.0f, 0.0f)
                              : j == 0 ? ZeVector3()
                                       : ZeVector3(0.0f, 10.0f, 0.0f));
        }
        writeJointModel(name, parents, offsets, lightGroup);
    }
    /// A model at "<name>.mod" whose joint j hangs under joint `parents[j]` (0xFF: none) at `offsets[j]`
    /// from it, with light group `lightGroup`; joint j answers to the number `firstNumber` + j.
    void writeJointModel(const std::string& name, const std::vector<u8>& parents,
                         const std::vector<ZeVector3>& offsets, u32 lightGroup = 0, u8 firstNumber = 0) {
        const u32 jointNum = u32(parents.size());
        ModelDesc d;
        d.mLightGroup = lightGroup;
        for (u32 j = 0; j < jointNum; ++j) {
            const u8 number = u8(firstNumber + j);
            d.mJoints.push_back(modelJoint(number, parents[j], 0xFF, offsets[j], 1.0f, 1.0f));
            ZeMatrix local = ZeMatrix::identity();
            local.setRow(3, offsets[j], 1.0f);
            d.mLocal.push_back(local);
            d.mInverse.push_back(ZeMatrix::identity());
            d.mJointMap[number] = u8(j);
        }
        addPaletteAndPrimitive(d, 0x1234ABCD);
        writeFile(name, "mod", buildModel(d));
    }
    /// Push-apart and hit data of `nodeNum` nodes each at "<name>.oba" and "<name>.hit".
    void writeCollision(const std::string& name, u32 nodeNum = 1) {
        rObjAdj adjust;
        adjust.resizeNodes(nodeNum);
        writeFile(name, "oba", saveBytes(adjust));
        rHit hit;
        hit.resizeNodes(nodeNum);
        writeFile(name, "hit", saveBytes(hit));
    }
    /// A link-collision layout of one box whose half extents are 0.8 × `size`, of mass `mass`.
    void writeBoxLayout(const std::string& name, const ZeVector3& size, f32 mass) {
        cLayoutResourceXml<rHavokLinkCollisionLayout> layout;
        ASSERT_TRUE(layout.resizeInfo(1));
        rHavokLinkCollisionLayout::LayoutInfo& box = *layout.getInfo(0);
        box.mShape = rHavokLinkCollisionLayout::ShapeBox;
        box.mSize = size;
        box.mWeight = mass;
        writeFile(name, rHavokLinkCollisionLayout::kForm.mpExtension, saveBytes(layout, true));
    }
    /// A link-collision layout whose one entry has no shape, of which no body can be made.
    void writeShapelessLayout(const std::string& name) {
        cLayoutResourceXml<rHavokLinkCollisionLayout> layout;
        ASSERT_TRUE(layout.resizeInfo(1));
        layout.getInfo(0)->mShape = 0;
        writeFile(name, rHavokLinkCollisionLayout::kForm.mpExtension, saveBytes(layout, true));
    }
    /// `count` small box layouts of `mass` named by the printf `pattern` with the piece number.
    void writePieces(const char* pattern, u32 count, f32 mass = 1.0f) {
        char name[256];
        for (u32 i = 0; i < count; ++i) {
            std::snprintf(name, sizeof(name), pattern, i);
            writeBoxLayout(name, {2.0f, 2.0f, 2.0f}, mass);
        }
    }
    /// The stage pack as the physics data "<name>.hkx" and again as each of `copies`, with an empty
    /// material table at "<name>.hkm".
    void writeStagePhysics(const char* name, std::initializer_list<const char*> copies = {}) {
        const StagePack pack;
        const std::string image(pack.mImage.begin(), pack.mImage.end());
        writeFile(name, "hkx", image);
        for (const char* copy : copies)
            writeFile(copy, "hkx", image);
        writeFile(name, "hkm", std::string(16, '\0'));
    }

    /// One looping motion of 30 frames at "<name>.lmt".
    void writeMotion(const std::string& name) { writeFile(name, "lmt", motion_file::buildLmt({{}})); }
    /// A motion list at "<name>.lmt" whose slots numbered in `gaits` hold looping 30-frame clips that move
    /// the root `step` forward (+z) every frame; slot 0, if not a gait, holds a clip standing still, and
    /// every other slot below the highest is empty.
    void writeGaitMotions(const std::string& name, std::initializer_list<u32> gaits, f32 step) {
        constexpr u32 kFrameNum = 30;
        std::vector<ZeVector3> root;
        for (u32 f = 0; f < kFrameNum; ++f)
            root.push_back({0.0f, 0.0f, step * f32(f)});
        motion_file::TrackDesc track;
        track.mUsage = rMotion::UsageRootTranslation;
        track.mKeys = motion_file::samples(root);
        track.mEnd = {0.0f, 0.0f, step * f32(kFrameNum), 0.0f};
        std::vector<motion_file::EntryDesc> list(std::max(gaits) + 1);
        for (motion_file::EntryDesc& entry : list) {
            entry.mIsPresent = &entry == &list[0];
            entry.mBaseTrans = {0.0f, 0.0f, 0.0f};
        }
        for (u32 gait : gaits) {
            motion_file::EntryDesc& entry = list[gait];
            entry.mIsPresent = true;
            entry.mFrameNum = kFrameNum;
            entry.mBaseTrans = {0.0f, 0.0f, step * f32(kFrameNum)};
            entry.mTracks = {track};
        }
        writeFile(name, "lmt", motion_file::buildLmt(list));
    }
    /// A constraint layout of `count` boxes on joints 0 to count - 1, each held to the one before by a
    /// ball socket.
    void writeChainLayout(const std::string& name, u32 count) {
        using Entry = rHavokConstraintLayout::LayoutInfo;
        cLayoutResourceXml<rHavokConstraintLayout> layout;
        ASSERT_TRUE(layout.resizeInfo(count));
        for (u32 i = 0; i < count; ++i) {
            Entry e;
            e.mShape = rHavokConstraintLayout::ShapeBox;
            e.mReference = s8(i);
            e.mSize = {4.0f, 4.0f, 4.0f};
            e.mMass = 1.0f;
            e.mFriction = 0.5f;
            e.mLinearDamping = 0.1f;
            e.mAngularDamping = 0.05f;
            for (u32 k = 0; k < 8; ++k) {
                e.mReferenceList[k] = k == 0 ? s8(i) : -1;
                e.mParentList[k] = k == 0 ? s8(s32(i) - 1) : 0;
            }
            if (i > 0) {
                e.mConstraint = rHavokConstraintLayout::ConstraintBallSocket;
                e.mParent = s8(i - 1);
            }
            layout.setInfo(&e, i);
        }
        writeFile(name, rHavokConstraintLayout::kForm.mpExtension, saveBytes(layout, true));
    }

    /// "SoundN\se\<name>.srq" with requests 0 to count - 1 over one tone, loaded and held.
    rSoundRequest* writeSound(const std::string& name, u16 count) {
        const auto write = [this](const std::string& path, const char* extension, const std::string& bytes) {
            writeFile(path, extension, bytes);
        };
        return writeSeRequests(mpMain->getResource(), write, mTone, mHeld, name, count);
    }
    /// (request, number) of the voices the sound system started since the last call, sorted; then silence.
    static std::vector<std::pair<const cResource*, s32>> takeSounds() { return takeSeVoices(); }
    /// The live voices of sound `no` of `request` once the sound system has taken the frame's calls; they
    /// keep playing until the next `takeSounds`.
    static std::vector<const sSoundN::Voice*> voicesOf(const cResource* request, s32 no) {
        sVelderSound& sound = *sVelderSound::spInstance;
        sound.move();
        std::vector<const sSoundN::Voice*> found;
        const sSoundN& voices = *sound.getSoundN();
        for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
            const sSoundN::Voice& voice = voices.getSeVoice(v);
            if (voice.isAlive() && voice.mpRequest == request && voice.mRequestNo == no)
                found.push_back(&voice);
        }
        return found;
    }
    /// How many times sound `no` of `request` started since the last call, as `takeSounds` takes them.
    static u32 playCount(const cResource* request, s32 no) {
        u32 count = 0;
        for (const auto& [played, number] : takeSounds())
            count += played == request && number == no;
        return count;
    }
    /// The numbers of the sounds of `request` started since the last call, as `takeSounds` takes them.
    static std::vector<s32> playsOf(const cResource* request) {
        std::vector<s32> numbers;
        for (const auto& [played, no] : takeSounds()) {
            if (played == request)
                numbers.push_back(no);
        }
        return numbers;
    }

    /// The effect file of each id, of one line-trail element, loaded and held so that its requests spawn
    /// units.
    void writeEffects(std::initializer_list<u32> ids) {
        for (u32 id : ids) {
            const char* path = sVelderEffect::getFilePath(id);
            ASSERT_NE(path, nullptr) << id;
            writeFile(path, "esl", lineTrailEffectList());
            cResource* loaded = mpMain->getResource()->getResource(&rEffectSetDataList::sClassRecord, path,
                                                                   sResource::RequestLoad);
            ASSERT_NE(loaded, nullptr) << path;
            mHeld.push_back(loaded);
        }
    }
    /// The stage mesh of `b` as collision list `list`, kept for the rest of the test.
    void addStageMesh(const SbcBuilder& b, u32 list = 1) {
        mpMesh = std::make_unique<MeshRef>(loadMesh(b));
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), list, false), nullptr);
    }
    /// The collision lists cleared and the stage mesh gone, while the main object's heaps still live.
    void dropStageMesh() {
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
    }
    /// `character` as the local player's (slot 0 made when none is local) through the rig's live controller.
    void makeLocal(uCharacter* character) {
        cPlayer* slot = cPlayer::getLocal() ? cPlayer::getLocal() : cPlayer::activate(0);
        ASSERT_NE(slot, nullptr);
        mpControl = std::make_unique<uCtrlPlayer>();
        mpControl->mpChar = character;
        mpControl->setState(cUnit::StateAlive);
        slot->mpCtrlPl = mpControl.get();
    }
    /// The local player without a controller, and the rig's controller gone.
    void dropLocal() {
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlPl = nullptr;
        mpControl.reset();
    }
    /// The effect files of the humans' shared set, each once.
    void writeHumanSharedEffects() {
        std::vector<u32> written;
        for (u32 id : cHumanFiles::kSharedEffects) {
            if (std::find(written.begin(), written.end(), id) != written.end())
                continue;
            written.push_back(id);
            writeEffects({id});
        }
    }

    /// The file names of the effect units spawned on `line` since the last call, taken off it.
    static std::vector<std::string> takeEffects(u32 line = 0) {
        std::vector<std::string> files;
        while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit))
                files.push_back(edit->getUnitName());
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        return files;
    }
    /// The file name of effect `id`.
    static std::string effectFile(u32 id) {
        const std::string path = sVelderEffect::getFilePath(id);
        return path.substr(path.rfind('\\') + 1);
    }
    /// The file of effect `id` is among `files`.
    static bool has(const std::vector<std::string>& files, u32 id) {
        return std::find(files.begin(), files.end(), effectFile(id)) != files.end();
    }

    /// The document of `resource` among the resource files, as resource `name`.
    void writeDocument(const std::string& name, cResource& resource) {
        std::string path = "resource/" + name + "." + resource.getExtension();
        for (char& c : path) {
            if (c == '\\')
                c = '/';
        }
        const std::filesystem::path file = mFolder.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << saveBytes(resource);
    }
    /// A vertex layout of the first `count` corners of a box 200 × 60 × 400.
    void writeHull(const std::string& name, u32 count = 8) {
        rHavokVertexLayout hull;
        ASSERT_TRUE(hull.resizeInfo(count));
        for (u32 i = 0; i < count; ++i) {
            rHavokVertexLayout::LayoutInfo p;
            p.mInfo.mSetPos = {i & 1 ? 100.0f : -100.0f, i & 2 ? 30.0f : -30.0f, i & 4 ? 200.0f : -200.0f,
                               0.0f};
            hull.setInfo(&p, i);
        }
        writeDocument(name, hull);
    }

    /// A member placed on the object line at `position`, with the unit code of its class id; with a
    /// controller when `controlled`, which binds the member's brain.
    template <class T>
    T* place(const ZeVector3& position, bool controlled = false) {
        auto* object = new T;
        const u32 id = T::sClassRecord.getId();
        object->mGroup = u8(id >> 24);
        object->mId = u8(id >> 16);
        object->mType = u8(id >> 8);
        object->setPos(position);
        object->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kObjectLine, object));
        if (controlled) {
            auto* control = new uCtrlOm;
            control->mpChar = object;
            control->bindThink();
            EXPECT_TRUE(sUnit::spInstance->addUnit(kControlLine, control));
        }
        return object;
    }
    /// A `T` placed at `position` as the local player's character, under a new player controller that
    /// `control` keeps; null when there is no player slot.
    template <class T>
    T* placeLocalPlayer(const ZeVector3& position, std::unique_ptr<uCtrlPlayer>& control) {
        cPlayer* slot = cPlayer::activate(0);
        EXPECT_NE(slot, nullptr);
        if (!slot)
            return nullptr;
        auto* character = place<T>(position);
        auto* made = new uCtrlPlayer;
        made->mpChar = character;
        made->setState(cUnit::StateAlive);
        slot->mpCtrlPl = made;
        control.reset(made);
        return character;
    }
    /// A member spawned at `position` from an object-set record of its class id with a stage-object
    /// controller, as stage data spawns it (the controller binds the member's brain); null when nothing was
    /// made.
    template <class T>
    T* spawnFromRecord(const ZeVector3& position) {
        const u32 id = T::sClassRecord.getId();
        cObjSetRecord record;
        record.mEnabled = 1;
        record.mHasController = 1;
        record.mControllerType = u8(uCtrlOm::kClassId >> 16);
        record.mGroup = u8(id >> 24);
        record.mId = u8(id >> 16);
        record.mType = u8(id >> 8);
        record.mKind = u8(id);
        record.mPosition[0] = position.x;
        record.mPosition[1] = position.y;
        record.mPosition[2] = position.z;
        uCharacter* unit = nullptr;
        if (!spawnFromSetRecord(record, &unit) || !unit)
            return nullptr;
        unit->mUCharFlag0 |= uCharacter::Flag0NoCull;
        return zeCast<T>(unit);
    }
    /// The brain of `member`'s controller on the spawner's controller line; null without one.
    static const cThink* spawnedBrain(const uCharacter* member) {
        for (cUnit* u = sUnit::spInstance->getLine(kSpawnControlLine).getTop(); u; u = u->getNext()) {
            if (const auto* control = zeCast<uCtrlOm>(u); control && control->mpChar == member)
                return control->mpThink;
        }
        return nullptr;
    }
    /// One frame: the units, the physics world, the collision step, the post-move pass and the item
    /// manager's deliveries.
    /// Frames until `done` holds, at most `limit`; the frames run.
    template <class Done>
    u32 framesUntil(Done&& done, u32 limit) {
        u32 frames = 0;
        while (!done() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    void frame(u32 count = 1) {
        for (u32 i = 0; i < count; ++i) {
            sVelderCollision* collision = mpMain->getCollision();
            collision->beginFrame();
            sUnit::spInstance->move();
            sHavok::spInstance->move();
            collision->move();
            sUnit::spInstance->move3();
            sItemManager::spInstance->move();
        }
    }
    static u32 bodyNum() { return sHavok::spInstance->getWorld()->getBodyNum(); }
    static bool isOnLine(const cUnit* unit) { return movesOnLine(kObjectLine, unit); }
    static void setOnline(bool on) {
        sNetwork::spInstance->mNetFlags = on ? u32(sNetwork::NetFlagOnline) : 0u;
    }

    std::unique_ptr<CharacterMain> mpMain;
    std::unique_ptr<StagePack> mpStage;
    std::unique_ptr<MeshRef> mpMesh;         // the stage mesh of `addStageMesh`
    std::unique_ptr<uCtrlPlayer> mpControl;  // the local player's controller of `makeLocal`
    std::vector<cResource*> mHeld;
    std::string mTone;
};
