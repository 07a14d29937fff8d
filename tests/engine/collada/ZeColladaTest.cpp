#include "ColladaTestSupport.h"
#include "ZeColladaGeometry.h"
#include "ZeColladaMaterial.h"
#include "ZeColladaSource.h"
#include "ZeColladaTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using C = ZeCollada;

namespace {

std::unique_ptr<ZeCollada> load(const std::string& text, bool* ok = nullptr) {
    auto document = std::make_unique<ZeCollada>();
    const bool loaded = colladaLoad(*document, text);
    if (ok)
        *ok = loaded;
    return document;
}

/// The first element of class T anywhere below `element`, in document order.
template <class T>
T* findDeep(const C::Element& element) {
    for (C::Element* child = element.getFirstChild(); child; child = child->getNext()) {
        if (T* found = zeCast<T>(child))
            return found;
        if (T* found = findDeep<T>(*child))
            return found;
    }
    return nullptr;
}

std::string document(const std::string& body) { return "<COLLADA>" + body + "</COLLADA>"; }

}  // namespace

TEST(Collada, readWriteReadKeepsEveryElementClass) {
    bool ok = false;
    auto first = load(kColladaEveryClass, &ok);
    ASSERT_TRUE(ok);
    const std::string dump = colladaDump(first->getRoot());
    for (const char* name :
         {"COLLADA",     "Asset",       "Library",  "Scene",    "Node",      "Instance",   "Extra",
          "Technique",   "LookAt",      "Matrix",   "Rotate",   "Scale",     "Skew",       "Translate",
          "Perspective", "BoundingBox", "Source",   "Array",    "Accessor",  "Param",      "Input",
          "Vertices",    "Joints",      "Geometry", "Mesh",     "Primitive", "Controller", "Skin",
          "Animation",   "Sampler",     "Channel",  "Material", "Shader",    "Texture",    "Image",
          "Program",     "Code",        "Entry",    "Pass",     "Optics",    "Imager",     "Combiner",
          "Camera",      "Light"}) {
        EXPECT_NE(dump.find(std::string("ZeCollada::") + name + ":"), std::string::npos) << name;
    }

    const std::string written = colladaSave(*first);
    auto second = load(written, &ok);
    ASSERT_TRUE(ok) << written;
    EXPECT_EQ(colladaDump(second->getRoot()), dump) << written;
    EXPECT_EQ(colladaSave(*second), written);
}

TEST(Collada, readValuesLandInTheirFields) {
    auto doc = load(kColladaEveryClass);
    const C::COLLADA& root = doc->getRoot();

    const C::Asset* asset = root.getAsset();
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->getAuthoringTool().c_str(), "Tool 1");
    EXPECT_STREQ(asset->getUnitName().c_str(), "centimeter");
    EXPECT_FLOAT_EQ(asset->getUnitMeter(), 0.01f);
    EXPECT_EQ(asset->getUpAxis(), C::Asset::AxisZ);
    EXPECT_EQ(asset->getAuthorNum(), 0u);

    const C::Library* geometries = root.getLibrary(C::COLLADA::LibraryGeometry);
    ASSERT_NE(geometries, nullptr);
    const C::Primitive* triangles = findDeep<C::Primitive>(*geometries);
    ASSERT_NE(triangles, nullptr);
    const C::Primitive* polygons = triangles->getParent()->findChild<C::Primitive>(triangles);
    ASSERT_NE(polygons, nullptr);
    EXPECT_EQ(polygons->getType(), C::Primitive::TypePolygons);
    ASSERT_EQ(polygons->getCount(), 2u);
    ASSERT_EQ(polygons->getIndexNum(), 7u);
    EXPECT_EQ(polygons->getPIndexNums()[0], 4u);
    EXPECT_EQ(polygons->getPIndexNums()[1], 3u);
    EXPECT_EQ(polygons->getIndices()[4], 3);

    const C::Array* names = findDeep<C::Array>(*root.getLibrary(C::COLLADA::LibraryController));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->getKind(), C::Array::KindName);
    EXPECT_STREQ(names->getText(1).c_str(), "j2");
    const auto* ints = static_cast<const C::Array*>(names->getNext());
    EXPECT_EQ(ints->getInt(1), -5);

    const C::Rotate* rotate = findDeep<C::Rotate>(*root.getScene());
    ASSERT_NE(rotate, nullptr);
    EXPECT_FLOAT_EQ(rotate->mAngle, 45.0f);
    EXPECT_FLOAT_EQ(rotate->mAxis.z, 1.0f);
    const C::Skew* skew = findDeep<C::Skew>(*root.getScene());
    EXPECT_FLOAT_EQ(skew->mTarget.y, 1.0f);
    EXPECT_FLOAT_EQ(skew->mAngle, 30.0f);
    EXPECT_FLOAT_EQ(skew->mSource.x, 1.0f);
    const C::Matrix* matrix = findDeep<C::Matrix>(*root.getScene());
    EXPECT_FLOAT_EQ(matrix->mMat.m[3][1], 6.0f);
    const C::BoundingBox* box = findDeep<C::BoundingBox>(*root.getScene());
    EXPECT_FLOAT_EQ(box->mMin.z, -3.0f);
    EXPECT_FLOAT_EQ(box->mMax.y, 2.0f);

    const C::Code* code = findDeep<C::Code>(*root.getLibrary(C::COLLADA::LibraryCode));
    EXPECT_STREQ(code->getSourceText().c_str(), "float4 main() : POSITION { return 0; }");
}

TEST(Collada, elementsAreWrittenByteForByte) {
    struct Case {
        const char* mpBody;  // inside the root
        const char* mpClass;
        std::string mWritten;
    };
    const Case cases[] = {
        {"<library type=\"GEOMETRY\"><geometry><mesh><source><float_array count=\"3\">1 2 3</float_array>"
         "</source></mesh></geometry></library>",
         "ZeCollada::Array", "<float_array count=\"3\">\n1.000000 2.000000 3.000000</float_array>\r\n"},
        {"<scene><lookat>0 0 10 0 0 0 0 1 0</lookat></scene>", "ZeCollada::LookAt",
         "<lookat>0.000000 0.000000 10.000000\n0.000000 0.000000 0.000000\n0.000000 1.000000 0.000000\n"
         "</lookat>\r\n"},
        {"<library type=\"GEOMETRY\"><geometry><mesh><triangles count=\"2\"><p>0 1 2</p><p>3 4 5</p>"
         "</triangles></mesh></geometry></library>",
         "ZeCollada::Primitive",
         "<triangles count=\"2\">\r\n\t<p>0 1 2 \t</p>\r\n\t<p>3 4 5 \t</p>\r\n</triangles>\r\n"},
        {"<library type=\"LIGHT\"><light><param type=\"float3\">1 2 3</param></light></library>",
         "ZeCollada::Param", "<param type=\"float3\">1.000000 2.000000 3.000000</param>\r\n"},
        {"<library type=\"LIGHT\"><light><param type=\"float2x2\">1 2 3 4</param></light></library>",
         "ZeCollada::Param", "<param type=\"float2x2\">1.000000 2.000000 \n3.000000 4.000000\n</param>\r\n"},
        {"<library type=\"GEOMETRY\"><geometry><mesh><vertices><input semantic=\"POSITION\" source=\"#p\" "
         "idx=\"4\"/></vertices></mesh></geometry></library>",
         "ZeCollada::Input", "<input semantic=\"POSITION\" source=\"#p\"/>\r\n"},
        {"<library type=\"GEOMETRY\"><geometry><mesh><triangles><input semantic=\"VERTEX\" source=\"#v\" "
         "idx=\"4\"/></triangles></mesh></geometry></library>",
         "ZeCollada::Input", "<input semantic=\"VERTEX\" source=\"#v\" idx=\"4\"/>\r\n"},
        {"<asset><unit name=\"centimeter\" meter=\"0.01\"/></asset>", "ZeCollada::Asset",
         "<asset>\r\n\t<unit name=\"centimeter\" meter=\"0.010000\"/>\r\n</asset>\r\n"},
        {"<asset><unit name=\"meter\" meter=\"1\"/></asset>", "ZeCollada::Asset", "<asset/>\r\n"},
        {"<library type=\"LIGHT\"><light id=\"l\"/></library>", "ZeCollada::Light", "<light id=\"l\"/>\r\n"},
        {"<library type=\"LIGHT\"><light type=\"SPOT\"/></library>", "ZeCollada::Light",
         "<light type=\"SPOT\"/>\r\n"},
        {"<library type=\"IMAGE\"><image width=\"0\"/></library>", "ZeCollada::Image",
         "<image width=\"0\"/>\r\n"},
        {"<library type=\"IMAGE\"><image/></library>", "ZeCollada::Image", "<image/>\r\n"},
        {"<library type=\"PROGRAM\"><program><code lang=\"Cg\">x</code><entry function=\"f1\"/>"
         "<param type=\"float\">1</param><entry function=\"f2\"/></program></library>",
         "ZeCollada::Program",
         "<program>\r\n\t<param type=\"float\">1.000000\t</param>\r\n\t<entry function=\"f1\"/>\r\n"
         "\t<entry function=\"f2\"/>\r\n\t<code lang=\"Cg\">x</code>\r\n</program>\r\n"},
        {"<scene><perspective/></scene>", "ZeCollada::Perspective",
         "<perspective>90.000000</perspective>\r\n"},
        {"<scene><node type=\"JOINT\"/><node type=\"NODE\"/></scene>", "ZeCollada::Scene",
         "<scene>\r\n\t<node type=\"JOINT\"/>\r\n\t<node/>\r\n</scene>\r\n"},
        {"<library type=\"MATERIAL\"><material><param type=\"ColorRGB\">1 0 0</param><param type=\"bool\">"
         "TRUE</param><param type=\"float3\">1 2</param></material></library>",
         "ZeCollada::Material",
         "<material>\r\n\t<param type=\"ColorRGB\"/>\r\n\t<param type=\"bool\">true\t</param>\r\n"
         "\t<param type=\"float3\"/>\r\n</material>\r\n"},
        {"<library type=\"CAMERA\"><camera><technique><combiner count=\"1\"><input semantic=\"A\" "
         "source=\"#a\"/>"
         "<v>1 2 3</v></combiner></technique></camera></library>",
         "ZeCollada::Combiner",
         "<combiner count=\"1\">\r\n\t<input semantic=\"A\" source=\"#a\" idx=\"0\"/>\r\n</combiner>\r\n"},
        {"<library type=\"GEOMETRY\"><geometry><mesh><vertices count=\"0\"/></mesh></geometry></library>",
         "ZeCollada::Vertices", "<vertices/>\r\n"},
        {"<library type=\"CAMERA\"><camera><technique><joints count=\"0\"/></technique></camera></library>",
         "ZeCollada::Joints", "<joints count=\"0\"/>\r\n"},
        {"<library type=\"ANIMATION\"><animation><source><technique><accessor count=\"2\" stride=\"1\" "
         "offset=\"0\" source=\"#s\"/></technique></source></animation></library>",
         "ZeCollada::Accessor", "<accessor count=\"2\" source=\"#s\"/>\r\n"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        auto doc = load(document(c.mpBody), &ok);
        ASSERT_TRUE(ok) << c.mpBody;
        const ZeClassInfo* record = ZeClassInfo::findByName(c.mpClass);
        ASSERT_NE(record, nullptr) << c.mpClass;
        C::Element* element = nullptr;
        // The element wanted is the first of its class in document order.
        std::vector<C::Element*> stack{&doc->getRoot()};
        while (!stack.empty() && !element) {
            C::Element* at = stack.back();
            stack.pop_back();
            if (ZeClassInfo::isKindOf(at, record))
                element = at;
            std::vector<C::Element*> children;
            for (C::Element* child = at->getFirstChild(); child; child = child->getNext())
                children.push_back(child);
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        ASSERT_NE(element, nullptr) << c.mpBody;
        EXPECT_EQ(colladaWrite(*element), c.mWritten) << c.mpBody;
    }
}

TEST(Collada, aFreshDocumentWritesTheRootWithNamespaceAndVersionFirst) {
    ZeCollada doc;
    EXPECT_EQ(colladaSave(doc),
              "<COLLADA xmlns=\"http://www.collada.org/2004/COLLADASchema\" version=\"1.1.0\"/>\r\n");
}

TEST(Collada, topLevelElementsAllGoIntoTheRoot) {
    // Whatever the first tag is called, it is the root.
    bool ok = false;
    auto renamed = load("<document version=\"2.0\"><scene id=\"s\"/></document>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(renamed->getRoot().getVersion().c_str(), "2.0");
    ASSERT_NE(renamed->getRoot().getScene(), nullptr);

    // A second top-level element is read into the root again.
    auto twice =
        load("<COLLADA version=\"1\"><scene id=\"a\"/></COLLADA><COLLADA version=\"2\"><scene id=\"b\"/>"
             "</COLLADA>",
             &ok);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(twice->getRoot().getVersion().c_str(), "2");
    EXPECT_EQ(twice->getRoot().getChildNum(), 2u);

    // Loading one document twice appends its children a second time.
    ZeCollada doc;
    EXPECT_TRUE(colladaLoad(doc, kColladaEveryClass));
    const u32 children = doc.getRoot().getChildNum();
    EXPECT_TRUE(colladaLoad(doc, kColladaEveryClass));
    EXPECT_EQ(doc.getRoot().getChildNum(), 2 * children);
}

TEST(Collada, longArrayTextArrivesInRunsAndFillsEveryValue) {
    constexpr u32 kCount = 10000;
    std::string values;
    for (u32 i = 0; i < kCount; ++i)
        values += std::to_string(i) + ".5 ";
    ASSERT_GT(values.size(), 4096u * 4);
    auto doc = load(document("<library type=\"GEOMETRY\"><geometry><mesh><source><float_array count=\"" +
                             std::to_string(kCount) + "\">" + values +
                             "</float_array></source></mesh></geometry></library>"));
    const C::Array* array = findDeep<C::Array>(doc->getRoot());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->getFill(), kCount);
    for (u32 i = 0; i < kCount; ++i)
        ASSERT_EQ(array->getFloat(i), f32(i) + 0.5f) << i;
}

TEST(Collada, boolTokensCompareExactlyInArraysAndWithoutCaseInParams) {
    auto doc =
        load(document("<library type=\"GEOMETRY\"><geometry><mesh><source><bool_array count=\"3\">TRUE "
                      "true True</bool_array></source></mesh></geometry></library><library type=\"LIGHT\">"
                      "<light><param type=\"bool3\">TRUE tRuE no</param></light></library>"));
    const C::Array* array = findDeep<C::Array>(doc->getRoot());
    EXPECT_FALSE(array->getBool(0));
    EXPECT_TRUE(array->getBool(1));
    EXPECT_FALSE(array->getBool(2));
    const C::Param* param = findDeep<C::Param>(doc->getRoot());
    const auto* value = static_cast<const u8*>(param->getValue());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value[0], 1);
    EXPECT_EQ(value[1], 1);
    EXPECT_EQ(value[2], 0);
}

TEST(Collada, onlyTheFirstLibraryOfATypeIsWritten) {
    auto doc =
        load(document("<library type=\"GEOMETRY\" id=\"a\"/><library type=\"GEOMETRY\" id=\"b\"/>"
                      "<library type=\"LIGHT\" id=\"c\"/><library id=\"d\"><animation/><light/></library>"));
    EXPECT_EQ(doc->getRoot().getChildNum(), 4u);
    const std::string written = colladaSave(*doc);
    EXPECT_NE(written.find("id=\"a\""), std::string::npos);
    EXPECT_EQ(written.find("id=\"b\""), std::string::npos);
    // Libraries follow the fixed type order, whatever the document's order.
    EXPECT_LT(written.find("id=\"d\""), written.find("id=\"c\""));
    EXPECT_LT(written.find("id=\"c\""), written.find("id=\"a\""));
    // A library without a type takes animations only.
    const C::Library* untyped = doc->getRoot().getLibrary(C::COLLADA::LibraryAnimation);
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(untyped->getChildNum(), 1u);
    EXPECT_NE(zeCast<C::Animation>(untyped->getFirstChild()), nullptr);
}

TEST(Collada, upAxisTakesOnlyTheExactNames) {
    const struct {
        const char* mpText;
        u32 mAxis;
    } cases[] = {
        {"<up_axis>Z_UP</up_axis>", C::Asset::AxisZ},
        {"<up_axis>X_UP</up_axis>", C::Asset::AxisX},
        {"<up_axis>\n  Z_UP\n</up_axis>", C::Asset::AxisY},
        {"<up_axis>z_up</up_axis>", C::Asset::AxisY},
    };
    for (const auto& c : cases) {
        auto doc = load(document(std::string("<asset>") + c.mpText + "</asset>"));
        ASSERT_NE(doc->getRoot().getAsset(), nullptr);
        EXPECT_EQ(doc->getRoot().getAsset()->getUpAxis(), c.mAxis) << c.mpText;
    }
}

TEST(Collada, transformsReadTheValuesTheyHave) {
    auto doc = load(document("<scene><rotate>1 0 0</rotate><translate>1 2 3 4 5</translate></scene>"));
    const C::Rotate* rotate = findDeep<C::Rotate>(doc->getRoot());
    EXPECT_EQ(rotate->mAngle, 0.0f);
    EXPECT_EQ(rotate->mAxis.x, 1.0f);
    EXPECT_EQ(rotate->mAxis.y, 0.0f);
    const C::Translate* translate = findDeep<C::Translate>(doc->getRoot());
    EXPECT_EQ(translate->mTranslate.z, 3.0f);

    std::string values;
    for (u32 i = 0; i < 20; ++i)
        values += std::to_string(i + 1) + " ";
    auto matrixDoc = load(document("<scene><matrix>" + values + "</matrix></scene>"));
    const C::Matrix* matrix = findDeep<C::Matrix>(matrixDoc->getRoot());
    EXPECT_EQ(matrix->mMat.m[0][0], 1.0f);
    EXPECT_EQ(matrix->mMat.m[3][3], 16.0f);
}

TEST(Collada, combinerVContentsAreReadAndDropped) {
    bool ok = false;
    auto doc = load(document("<library type=\"CAMERA\"><camera><technique><combiner count=\"1\"><v>1 2</v>"
                             "<v>3</v><input semantic=\"A\" source=\"#a\"/></combiner></technique></camera>"
                             "</library>"),
                    &ok);
    EXPECT_TRUE(ok);
    const C::Combiner* combiner = findDeep<C::Combiner>(doc->getRoot());
    ASSERT_NE(combiner, nullptr);
    EXPECT_EQ(combiner->getChildNum(), 1u);
    EXPECT_EQ(colladaWrite(*const_cast<C::Combiner*>(combiner)).find("<v"), std::string::npos);
}

TEST(Collada, codeRunsJoinWithSingleSpaces) {
    // Over 4,095 characters the reader splits the text at a space it drops; the code puts it back.
    std::string words;
    for (u32 i = 0; i < 2000; ++i) {
        words += 'w';
        words += std::to_string(i) + " ";
    }
    words.pop_back();
    auto doc = load(
        document("<library type=\"CODE\"><code>\n  line one\n\tline two  \n" + words + "</code></library>"));
    const C::Code* code = findDeep<C::Code>(doc->getRoot());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(std::string(code->getSourceText().c_str()), " line one line two " + words);
}

TEST(Collada, shaderCodeSurvivesThreeSaveLoadRounds) {
    const std::string code = "float4 main(float4 c : COLOR) : COLOR { if (a < b && c > d) x; "
                             "s = \"q\" + 'c'; return c; }";
    bool ok = false;
    auto doc = load(document("<library type=\"CODE\"><code id=\"ps\" lang=\"Cg\">float4 main(float4 c : "
                             "COLOR) : COLOR\r\n{\r\n\tif (a &lt; b &amp;&amp; c &gt; d) x;\r\n\ts = "
                             "&quot;q&quot; + &apos;c&apos;;\r\n\treturn c;\r\n}</code></library>"),
                    &ok);
    ASSERT_TRUE(ok);
    const std::string first = colladaSave(*doc);
    EXPECT_NE(first.find("if (a &lt; b &amp;&amp; c &gt; d) x;"), std::string::npos) << first;
    std::string written = first;
    for (u32 round = 1; round <= 3; ++round) {
        doc = load(written, &ok);
        ASSERT_TRUE(ok) << "round " << round;
        const C::Code* read = findDeep<C::Code>(doc->getRoot());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(read->getSourceText().c_str()), code) << "round " << round;
        written = colladaSave(*doc);
        EXPECT_EQ(written, first) << "round " << round;
    }
}

TEST(Collada, arraysBeyondTheirCountOrLimitKeepWhatFits) {
    auto doc = load(document("<library type=\"GEOMETRY\"><geometry><mesh><source>"
                             "<int_array count=\"2\">1 2 3 4</int_array>"
                             "<int_array count=\"3\"/>"
                             "<float_array count=\"4000000000\">1 2 3</float_array>"
                             "<Name_array count=\"0\">a b</Name_array>"
                             "</source></mesh></geometry></library>"));
    const C::Array* fits = findDeep<C::Array>(doc->getRoot());
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->getValueNum(), 2u);
    EXPECT_EQ(fits->getInt(1), 2);
    const auto* empty = static_cast<C::Array*>(fits->getNext());
    EXPECT_EQ(colladaWrite(*const_cast<C::Array*>(empty)), "<int_array count=\"3\"/>\r\n");
    const auto* huge = static_cast<C::Array*>(empty->getNext());
    EXPECT_EQ(huge->getCount(), 4000000000u);
    EXPECT_EQ(huge->getValueNum(), 0u);
    // "%d" of the count reads back as the same count.
    auto again = load(colladaSave(*doc));
    const auto* hugeAgain =
        static_cast<C::Array*>(findDeep<C::Array>(again->getRoot())->getNext()->getNext());
    EXPECT_EQ(hugeAgain->getCount(), 4000000000u);
    const auto* none = static_cast<C::Array*>(huge->getNext());
    EXPECT_EQ(none->getValueNum(), 0u);
}

TEST(Collada, primitivesKeepExactlyTheIndicesRead) {
    struct Case {
        const char* mpBody;
        std::vector<s32> mIndices;
        std::vector<u32> mPerP;
    };
    const Case cases[] = {
        // Text before "count" and more "p" elements than "count".
        {"<lines count=\"1\"><p>1 2</p><p>3 4</p><p/><p>5</p></lines>", {1, 2, 3, 4, 5}, {2, 2, 0, 1}},
        {"<lines><p>7 8 9</p></lines>", {7, 8, 9}, {3}},
        {"<lines count=\"4000000000\"><p>1</p></lines>", {1}, {1}},
        {"<lines count=\"0\"/>", {}, {}},
    };
    for (const Case& c : cases) {
        auto doc = load(document(std::string("<library type=\"GEOMETRY\"><geometry><mesh>") + c.mpBody +
                                 "</mesh></geometry></library>"));
        const C::Primitive* primitive = findDeep<C::Primitive>(doc->getRoot());
        ASSERT_NE(primitive, nullptr) << c.mpBody;
        std::vector<s32> indices(primitive->getIndices(), primitive->getIndices() + primitive->getIndexNum());
        std::vector<u32> perP(primitive->getPIndexNums(), primitive->getPIndexNums() + primitive->getCount());
        EXPECT_EQ(indices, c.mIndices) << c.mpBody;
        EXPECT_EQ(perP, c.mPerP) << c.mpBody;
    }

    // More indices than any fixed scratch: 200,000 in one "p".
    std::string many;
    for (u32 i = 0; i < 200000; ++i)
        many += std::to_string(i % 1000) + " ";
    auto doc = load(document("<library type=\"GEOMETRY\"><geometry><mesh><polygons count=\"1\"><p>" + many +
                             "</p></polygons></mesh></geometry></library>"));
    const C::Primitive* primitive = findDeep<C::Primitive>(doc->getRoot());
    ASSERT_EQ(primitive->getIndexNum(), 200000u);
    EXPECT_EQ(primitive->getIndices()[199999], 999);
}

TEST(Collada, paramsTakeOnlyTheirValueCount) {
    const struct {
        const char* mpParam;
        bool mHasValue;
    } cases[] = {
        {"<param type=\"float3\">1 2</param>", false},
        {"<param type=\"float3\">1 2 3 4</param>", false},
        {"<param type=\"int\">1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20</param>", false},
        {"<param type=\"float4x4\">1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16</param>", true},
        {"<param>1</param>", false},
        {"<param type=\"string\">a  b</param>", true},
        {"<param type=\"sampler2D\">x</param>", false},
        {"<param type=\"float5\">1</param>", false},
    };
    for (const auto& c : cases) {
        auto doc =
            load(document(std::string("<library type=\"LIGHT\"><light>") + c.mpParam + "</light></library>"));
        const C::Param* param = findDeep<C::Param>(doc->getRoot());
        ASSERT_NE(param, nullptr) << c.mpParam;
        EXPECT_EQ(param->getValue() != nullptr, c.mHasValue) << c.mpParam;
    }
}

TEST(Collada, assetPseudoChildrenKeepTheTextsTheyName) {
    auto doc = load(document("<asset><title>\n  A  title\n</title><up_axis>X_UP</up_axis><author>Me</author>"
                             "<copyright>c</copyright><unit name=\"inch\" meter=\"0.0254\"/></asset>"));
    const C::Asset* asset = doc->getRoot().getAsset();
    ASSERT_NE(asset, nullptr);
    EXPECT_STREQ(asset->getTitle().c_str(), " A title ");
    EXPECT_EQ(asset->getUpAxis(), C::Asset::AxisX);
    EXPECT_EQ(asset->getAuthorNum(), 0u);
    EXPECT_STREQ(asset->getUnitName().c_str(), "inch");
    // Texts and the up axis are written so that they read back as they are.
    EXPECT_EQ(colladaWrite(*const_cast<C::Asset*>(asset)),
              "<asset>\r\n\t<title> A title </title>\r\n\t<unit name=\"inch\" meter=\"0.025400\"/>\r\n"
              "\t<up_axis>X_UP</up_axis>\r\n</asset>\r\n");

    // A pseudo-child name of 256 characters or more is cut and matches no known name: like every
    // unknown pseudo-child, its end tag ends the asset.
    const std::string longName = "title" + std::string(300, 'u');
    bool ok = false;
    auto cut = load(document("<asset><" + longName + ">text</" + longName + "></asset>"), &ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(cut->getRoot().getAsset(), nullptr);
    EXPECT_STREQ(cut->getRoot().getAsset()->getTitle().c_str(), "");
}

TEST(Collada, numbersAreDecimalOnly) {
    const struct {
        const char* mpText;
        f32 mValue;
    } reals[] = {
        {"1.5", 1.5f},
        {"  -2.25e1", -22.5f},
        {"+.5", 0.5f},
        {"3e", 3.0f},
        {"0x10", 0.0f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"1,5", 1.0f},
        {"", 0.0f},
        {"1e-3", 0.001f},
        {"1e400", 3.40282347e38f},
    };
    for (const auto& c : reals) {
        auto doc = load(document(std::string("<scene><perspective>") + c.mpText + "</perspective></scene>"));
        const C::Perspective* perspective = findDeep<C::Perspective>(doc->getRoot());
        // A text without a number keeps the default.
        const f32 expected = *c.mpText == 0 ? 90.0f : c.mValue;
        EXPECT_EQ(perspective->mFov, expected) << c.mpText;
    }
    const struct {
        const char* mpText;
        s32 mValue;
    } integers[] = {{"12", 12}, {" -7x", -7}, {"0x1F", 0}, {"4000000000", s32(4000000000u)}, {"z", 0}};
    for (const auto& c : integers) {
        auto doc = load(
            document(std::string("<library type=\"IMAGE\"><image width=\"") + c.mpText + "\"/></library>"));
        EXPECT_EQ(findDeep<C::Image>(doc->getRoot())->getWidth(), c.mValue) << c.mpText;
    }
}

TEST(Collada, treeOperationsKeepTheLinksConsistent) {
    ZeCollada doc;
    C::Element& root = doc.getRoot();
    auto* a = new C::Scene;
    auto* b = new C::Asset;
    auto* c = new C::Scene;
    root.appendChild(a);
    root.appendChild(b);
    root.appendChild(c);
    root.appendChild(nullptr);
    EXPECT_EQ(a->getDocument(), &doc);
    EXPECT_EQ(root.findChild<C::Scene>(), a);
    EXPECT_EQ(root.findChild<C::Scene>(a), c);
    EXPECT_EQ(root.findChild<C::Element>(a), b);
    EXPECT_EQ(root.findChild<C::Node>(), nullptr);

    // Appending an element that has a parent moves it.
    a->appendChild(c);
    EXPECT_EQ(root.getChildNum(), 2u);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getNext(), nullptr);
    b->detach();
    EXPECT_EQ(root.getFirstChild(), a);
    EXPECT_EQ(a->getNext(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    delete b;
}

TEST(Collada, everyElementClassIsRegisteredWithTheReadersDefaults) {
    const ZeClassInfo* base = &C::Element::sClassRecord;
    EXPECT_TRUE(base->isAbstract());
    EXPECT_EQ(base->create(), nullptr);
    u32 count = 0;
    for (const ZeClassInfo* record = base->getFirstChild(); record; record = record->getNextSibling()) {
        ZeObject* object = record->create();
        ASSERT_NE(object, nullptr) << record->getName();
        EXPECT_EQ(object->getClassInfo(), record);
        delete object;
        ++count;
    }
    EXPECT_EQ(count, 44u);

    auto* array = static_cast<C::Array*>(ZeClassInfo::findByName("ZeCollada::Array")->create());
    EXPECT_EQ(array->getKind(), C::Array::KindBool);
    delete array;
    auto* primitive = static_cast<C::Primitive*>(ZeClassInfo::findByName("ZeCollada::Primitive")->create());
    EXPECT_EQ(primitive->getType(), C::Primitive::TypePolygons);
    delete primitive;
    ZeObject* document = ZeClassInfo::findByName("ZeCollada")->create();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(static_cast<ZeCollada*>(document)->getRoot().getDocument(), document);
    delete document;
}
