/*
 * Hands the ignore switch and the six size overrides to the field visitor, each under its member's
 * name.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

void LayoutElement::visitFields(FieldVisitor& v) {
    v.field("ignoreLayout", ignoreLayout);
    v.field("minWidth", minWidth);
    v.field("minHeight", minHeight);
    v.field("preferredWidth", preferredWidth);
    v.field("preferredHeight", preferredHeight);
    v.field("flexibleWidth", flexibleWidth);
    v.field("flexibleHeight", flexibleHeight);
}

}  // namespace engine
