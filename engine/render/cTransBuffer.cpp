/*
 * Registers the vertex and index buffer wrappers as resource classes and lets each report its size
 * to property viewers, after the reference count and protection state that the element base lists.
 */
#include "cTransBuffer.h"

#include "ZeProperty.h"

ZE_CLASS_DEFINE(cTrans::VertexBuffer, cTrans::Element, Resource)
ZE_CLASS_DEFINE(cTrans::IndexBuffer, cTrans::Element, Resource)

void cTrans::VertexBuffer::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    // Read through the getter on demand; with no setter, the null matches the read-only flag.
    list.add(ZeProperty("Size", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this,
                        zePropertyGetter<&VertexBuffer::getSize>, nullptr));
}

void cTrans::IndexBuffer::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(ZeProperty("Size", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this,
                        zePropertyGetter<&IndexBuffer::getSize>, nullptr));
}
