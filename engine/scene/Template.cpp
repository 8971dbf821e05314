#include "engine/scene/Template.h"

namespace engine {

const ObjectSpec& contentOf(const ObjectSpec& s) {
    const ObjectSpec* p = &s;
    while (p->instanceOf) p = &p->instanceOf->root();
    return *p;
}

}  // namespace engine
