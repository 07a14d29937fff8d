/*
 * Turns a tree of document elements into text, so that tests can compare whole documents as
 * strings, and runs loading, saving and writing over in-memory streams. A dump walks the tree from
 * parent to children; for each element it appends the registered properties first and then the
 * values that only getters or members of the particular class give. The same output string is
 * passed down the whole walk and only ever appended to. The sample document at the end supplies
 * input for all of this.
 */
#include "ColladaTestSupport.h"

#include "ZeAllocator.h"
#include "ZeColladaGeometry.h"
#include "ZeColladaMaterial.h"
#include "ZeColladaSource.h"
#include "ZeColladaTransform.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "ZeTestStream.h"
#include "ZeVector.h"
#include "ZeXmlWriter.h"

#include <cstdio>

namespace {

// Nine significant digits are enough to tell any two f32 values apart, so a change in the last bit
// shows in the dump. For example, 0.1f becomes 0.100000001.
std::string real(f32 value) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.9g", double(value));
    return text;
}

// Gives the value the entry currently points at. For an array entry the caller has to choose the
// index with setIndex first.
std::string propertyValue(const ZeProperty& entry) {
    switch (entry.getType()) {
    case ZeProperty::TypeString:
        return std::string("\"") + entry.getText() + "\"";
    case ZeProperty::TypeF32:
        return real(entry.getF32());
    case ZeProperty::TypeVector3: {
        // The entry hands its three components over in a four-component vector; w is left out of
        // the text.
        const ZeVector4 v = entry.getVector4();
        return real(v.x) + " " + real(v.y) + " " + real(v.z);
    }
    case ZeProperty::TypeMatrix44: {
        ZeMatrix m;
        entry.getValue(&m);
        std::string out;
        // Runs through the matrix row by row: i = 6 gives row 6 / 4 = 1 and column 6 % 4 = 2.
        for (u32 i = 0; i < 16; ++i)
            out += real(m.m[i / 4][i % 4]) + " ";
        return out;
    }
    // The remaining types are printed as numbers, so a flag or an enumerated value shows as its
    // integer and not by name.
    default:
        return std::to_string(entry.getInteger());
    }
}

// The element is not const because registerProperties is called on it. Properties appear in the
// order in which getNewer() leads from the first entry, so a changed order of registration changes
// the dump as well.
void dumpProperties(ZeCollada::Element& element, std::string& out) {
    ZePropertyList list;
    element.registerProperties(list);
    for (ZeProperty* entry = list.first(); entry; entry = entry->getNewer()) {
        // Entries that stand for objects are skipped, as propertyValue has no text form for them.
        // Child elements get their own lines from dump.
        if (entry->getType() == ZeProperty::TypeClassRef || entry->getType() == ZeProperty::TypeClass)
            continue;
        out += std::string(" ") + entry->getName() + "=";
        if (!entry->isArray()) {
            out += propertyValue(*entry);
            continue;
        }
        const u32 count = entry->getCount();
        out += "[";
        out += std::to_string(count) + "]";
        for (u32 i = 0; i < count; ++i) {
            // The getters read the element chosen here, so this has to come before propertyValue.
            // An array of the integers 4 and 7 is written as [2]4,7, with a comma after the last
            // value too.
            entry->setIndex(i);
            out += propertyValue(*entry) + ",";
        }
    }
}

// What the classes keep beyond their published fields.
void dumpKept(const ZeCollada::Element& element, std::string& out) {
    using C = ZeCollada;
    // zeCast gives null when the element is not of the class asked for, so one branch at most
    // runs, and an element of another class adds nothing.
    if (const auto* array = zeCast<C::Array>(&element)) {
        out += " values(";
        // The kind is part of the text because the values alone can look alike: the integers 4 and
        // -5 and the floats 4 and -5 both print as 4,-5,.
        out += std::to_string(array->getValueKind()) + ")=";
        for (u32 i = 0; i < array->getValueNum(); ++i) {
            switch (array->getValueKind()) {
            case C::Array::KindBool:
                out += array->getBool(i) ? "T," : "F,";
                break;
            case C::Array::KindInt:
                out += std::to_string(array->getInt(i)) + ",";
                break;
            case C::Array::KindFloat:
                out += real(array->getFloat(i)) + ",";
                break;
            default:
                out += std::string(array->getText(i).c_str()) + ",";
                break;
            }
        }
        // The number of values listed above comes from getValueNum(), this one from getCount().
        // Printing it separately shows when the two differ.
        out += " count=";
        out += std::to_string(array->getCount());
    } else if (const auto* param = zeCast<C::Param>(&element)) {
        const void* value = param->getValue();
        const u32 type = param->getValueType();
        out += " value=";
        // A param without a value gives a null pointer; the loop then does not run and nothing
        // follows the equals sign. Otherwise the type decides both how many values are read and
        // how wide each one is.
        for (u32 i = 0; value && i < C::Param::getTypeValueNum(type); ++i) {
            switch (C::Param::getTypeValueKind(type)) {
            // Bools lie one byte apart, unlike the four-byte floats and integers of the other
            // cases, so the pointer must be cast to u8 before it is indexed.
            case C::Param::ValueBool:
                out += std::to_string(static_cast<const u8*>(value)[i]) + ",";
                break;
            case C::Param::ValueFloat:
                out += real(static_cast<const f32*>(value)[i]) + ",";
                break;
            default:
                out += std::to_string(static_cast<const s32*>(value)[i]) + ",";
                break;
            }
        }
        // Text is a single zero-terminated string and is appended whole, outside the loop over
        // single values.
        if (value && C::Param::getTypeValueKind(type) == C::Param::ValueText)
            out += static_cast<const char*>(value);
    } else if (const auto* primitive = zeCast<C::Primitive>(&element)) {
        out += " indices=";
        for (u32 i = 0; i < primitive->getIndexNum(); ++i)
            out += std::to_string(primitive->getIndices()[i]) + ",";
        out += " p=";
        // Reads one number for each of getCount() primitives, so getPIndexNums() must hold at
        // least that many. The flat index list above does not show where one primitive ends and
        // the next begins.
        for (u32 i = 0; i < primitive->getCount(); ++i)
            out += std::to_string(primitive->getPIndexNums()[i]) + ",";
    } else if (const auto* rotate = zeCast<C::Rotate>(&element)) {
        out += " axis=" + real(rotate->mAxis.x) + " " + real(rotate->mAxis.y) + " " + real(rotate->mAxis.z);
    } else if (const auto* code = zeCast<C::Code>(&element)) {
        // The quotes make white space at either end of the source text visible.
        out += std::string(" source=\"") + code->getSourceText().c_str() + "\"";
    }
}

// Writes the element itself before its children and indents by two spaces for each level, so an
// element at depth 3 starts after six spaces. The recursion goes as deep as the tree.
void dump(const ZeCollada::Element& element, u32 depth, std::string& out) {
    out += std::string(depth * 2, ' ') + element.getClassInfo()->getName() + ":";
    // dumpProperties needs a non-const element for registerProperties; the cast lets the public
    // function keep taking a const one.
    dumpProperties(const_cast<ZeCollada::Element&>(element), out);
    dumpKept(element, out);
    out += "\n";
    // Children are taken in their linked order, so two trees with the same elements in a different
    // order give different dumps.
    for (const ZeCollada::Element* child = element.getFirstChild(); child; child = child->getNext())
        dump(*child, depth + 1, out);
}

}  // namespace

std::string colladaDump(const ZeCollada::Element& element) {
    std::string out;
    dump(element, 0, out);
    return out;
}

bool colladaLoad(ZeCollada& document, const std::string& text) {
    // The stream ends with this call, so the document must have taken in all it needs by the time
    // load returns.
    ZeTestStream stream(text);
    return document.load(stream);
}

std::string colladaSave(ZeCollada& document) {
    ZeTestStream stream;
    document.save(stream);
    // The bytes are taken as soon as save returns, so save must have handed everything to the
    // stream by then.
    return stream.mBytes;
}

std::string colladaWrite(ZeCollada::Element& element) {
    // The block destroys the writer before mBytes is read. Without it, the text still in the
    // writer's buffer would be absent from the result.
    ZeTestStream stream;
    {
        ZeXmlWriter writer(stream);
        element.write(writer);
    }
    return stream.mBytes;
}

// The figure covers everything that allocator currently serves, so only the difference between two
// calls says something about a document.
u32 colladaStaticUsed() { return zeGetSlot(ZeHeapSlot::Static)->getUsedSize(); }

// Some references lead to an id in the text, as #ta and #geo do, while others such as #x and
// #persp name none. The values are mixed on purpose of coverage: bools in upper and lower case,
// polygons of four and three indices, a param without text, empty asset and extra elements, and an
// int_array holding -5 although its minInclusive is 0. Code that starts to reject any of these
// will fail on this document.
const char* const kColladaEveryClass =
    R"(<COLLADA xmlns="http://www.collada.org/2004/COLLADASchema" version="1.1.0">
  <asset>
    <author>Someone</author>
    <authoring_tool>Tool 1</authoring_tool>
    <created>2005-01-01</created>
    <modified>2005-01-02</modified>
    <revision>3</revision>
    <source_data>scene.src</source_data>
    <copyright>none</copyright>
    <title>Title</title>
    <subject>Subject</subject>
    <keywords>a b</keywords>
    <comments>c</comments>
    <unit name="centimeter" meter="0.01"/>
    <up_axis>Z_UP</up_axis>
  </asset>
  <library type="TEXTURE" id="tl" name="textures">
    <texture id="t1" name="tex">
      <asset><title>t</title></asset>
      <param name="p" type="float">1.5</param>
      <technique profile="COMMON"><input semantic="IMAGE" source="#img"/></technique>
    </texture>
  </library>
  <library type="CODE">
    <code id="c1" lang="Cg" profile="ARBVP1" semantic="VERTEX" url="#x">float4 main() : POSITION
      { return 0; }</code>
  </library>
  <library type="PROGRAM">
    <program id="pr" name="prog" url="#u">
      <asset/>
      <param name="mvp" type="float4x4" flow="IN" semantic="WORLDVIEWPROJ">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</param>
      <entry function="main" semantic="VERTEX"><param name="x" type="int2">1 -2</param></entry>
      <code lang="Cg">a b</code>
    </program>
  </library>
  <library type="MATERIAL">
    <material id="m1" name="mat">
      <asset/>
      <param name="c" type="ColorRGB">1 0 0</param>
      <shader id="s1">
        <param name="b" type="bool2">TRUE false</param>
        <technique profile="COMMON">
          <pass>
            <param name="n" type="Name">abc def</param>
            <input semantic="X" source="#y"/>
            <program url="#p"/>
          </pass>
          <optics><program id="op"/></optics>
          <imager><program id="im"/></imager>
          <combiner count="2"><input semantic="A" source="#a" idx="1"/><v>1 2</v></combiner>
        </technique>
      </shader>
    </material>
  </library>
  <library type="IMAGE">
    <image id="img" name="i" source="file.png" format="RGB" width="256" height="128" depth="2"/>
  </library>
  <library type="ANIMATION">
    <animation id="a1" name="anim">
      <source id="times">
        <float_array id="ta" count="3">0 0.5 1</float_array>
        <technique profile="COMMON">
          <accessor id="acc" source="#ta" count="3" stride="2" offset="1"><param name="TIME" type="float"/></accessor>
        </technique>
      </source>
      <sampler id="smp"><input semantic="INPUT" source="#times" idx="2"/></sampler>
      <channel id="ch" source="#smp" target="n1/translate"/>
    </animation>
  </library>
  <library type="CAMERA">
    <camera id="cam" name="camera">
      <asset/>
      <technique profile="COMMON"><optics><program url="#persp"/></optics></technique>
    </camera>
  </library>
  <library type="CONTROLLER">
    <controller id="ctl" name="c" target="#geo">
      <skin id="sk">
        <source id="jn">
          <Name_array id="jna" count="2">j1 j2</Name_array>
          <int_array count="2" minInclusive="0" maxInclusive="9">4 -5</int_array>
          <bool_array count="2">true false</bool_array>
          <array type="token" count="1">tok</array>
          <technique profile="COMMON"><joints id="js" count="2"><input semantic="JOINT" source="#jn"/></joints></technique>
        </source>
        <vertices id="skv" count="1"><input semantic="POSITION" source="#p"/></vertices>
      </skin>
    </controller>
  </library>
  <library type="LIGHT">
    <light id="l1" type="SPOT"><asset/><param name="COLOR" type="float3">1 0.5 0.25</param></light>
    <light id="l2"/>
  </library>
  <library type="GEOMETRY">
    <geometry id="geo" name="g">
      <mesh id="me">
        <source id="pos"><float_array count="6" digits="7" magnitude="30">0 0 0 1 1 1</float_array></source>
        <vertices id="v"><input semantic="POSITION" source="#pos"/></vertices>
        <triangles count="1" material="mat">
          <input semantic="VERTEX" source="#v" idx="0"/>
          <param name="q" type="float"/>
          <p>0 1 2</p>
        </triangles>
        <polygons count="2"><p>0 1 2 3</p><p>3 2 1</p></polygons>
      </mesh>
      <extra id="ex" name="e" type="t"><technique profile="MAX"/></extra>
    </geometry>
  </library>
  <scene id="sc" name="Scene">
    <node id="n1" name="root" type="JOINT">
      <lookat sid="la">0 0 10 0 0 0 0 1 0</lookat>
      <matrix sid="m">1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1</matrix>
      <rotate sid="r">0 0 1 45</rotate>
      <scale>1 2 3</scale>
      <skew>0 1 0 30 1 0 0</skew>
      <translate sid="t">1 2 3</translate>
      <perspective>45</perspective>
      <boundingbox sid="bb"><min>-1 -2 -3</min><max>1 2 3</max></boundingbox>
      <instance url="#geo"/>
      <node id="n2" type="NODE"/>
      <extra/>
    </node>
    <extra type="x"/>
  </scene>
</COLLADA>
)";
