// Pointer fields registered where their class is only declared: this file never sees the definition of
// SerCounted (the object-format tests' counted class), yet its fields take only objects of that class.
#include "ZeMemoryStream.h"
#include "ZeObject.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class SerCounted;
extern s32 gSerLive;

namespace {

/// The object a pointer field holds, as the readers stored it: a SerCounted's pointer is its object's.
ZeObject* objectOf(SerCounted* const& field) {
    ZeObject* object = nullptr;
    std::memcpy(&object, &field, sizeof(object));
    return object;
}

}  // namespace

/// A field and an accessor pair of pointers to a class it only declares; it deletes what they hold.
class SerDeclared : public ZeObject {
    ZE_CLASS(SerDeclared, ZeObject)
public:
    ~SerDeclared() override {
        delete objectOf(mpField);
        delete objectOf(mpItem);
    }
    void registerProperties(ZePropertyList& list) override {
        ZeObject::registerProperties(list);
        list.add(ZeProperty("mpField", ZeProperty::TypeClassRef, 0, this, &mpField));
        list.add(ZeProperty("Item", ZeProperty::TypeClassRef, 0, this,
                            zePropertyGetter<&SerDeclared::getItem>,
                            zePropertySetter<&SerDeclared::setItem>));
    }
    SerCounted* getItem() const { return mpItem; }
    void setItem(SerCounted* item) { mpItem = item; }

    SerCounted* mpField = nullptr;
    SerCounted* mpItem = nullptr;
};

ZE_CLASS_DEFINE(SerDeclared, ZeObject, Default)

TEST(ObjectFormats, pointersToAClassOnlyDeclaredTakeOnlyObjectsOfThatClass) {
    SerDeclared probe;
    ZePropertyList list;
    probe.registerProperties(list);
    const ZeClassInfo* counted = ZeClassInfo::findByName("SerCounted");
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(list.find("mpField")->getObjectClass(), counted);
    EXPECT_EQ(list.find("Item")->getObjectClass(), counted);

    struct Case {
        const char* mpType;
        bool mIsTaken;
    };
    const Case cases[] = {{"SerCounted", true}, {"SerTwin", true}, {"SerStray", false}, {"ZeObject", false}};
    for (const Case& c : cases) {
        std::string document = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                           "<class name=\"Doc\" type=\"SerDeclared\" id=\"0\">\r\n") +
                               "\t<classref name=\"mpField\" type=\"" + c.mpType + "\" id=\"1\"/>\r\n" +
                               "\t<classref name=\"Item\" type=\"" + c.mpType +
                               "\" id=\"2\"/>\r\n</class>\r\n";
        const s32 before = gSerLive;
        ZeMemoryStream stream(document.data(), u32(document.size()), ZeMemoryStream::AccessRead);
        ZeSerializer serializer;
        SerDeclared holder;
        ASSERT_EQ(serializer.loadXml(stream, "Doc", &holder), &holder)
            << c.mpType << ": " << serializer.getError();
        for (ZeObject* held : {objectOf(holder.mpField), objectOf(holder.mpItem)}) {
            if (c.mIsTaken) {
                ASSERT_NE(held, nullptr) << c.mpType;
                EXPECT_STREQ(held->getClassInfo()->getName(), c.mpType);
            } else {
                EXPECT_EQ(held, nullptr) << c.mpType;
            }
        }
        EXPECT_EQ(gSerLive, before + (c.mIsTaken ? 2 : 0))
            << c.mpType << ": no object made for a refused one";
    }
}
