/*
 * Follows instanceOf through nested templates to the object that holds the content.
 */
#include "engine/scene/Template.h"

namespace engine {

const ObjectBlueprint& contentOf(const ObjectBlueprint& s) {
    const ObjectBlueprint* p = &s;
    while (p->instanceOf) p = &p->instanceOf->root();
    return *p;
}

}  // namespace engine
