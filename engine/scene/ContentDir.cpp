#include "engine/scene/ContentDir.h"

namespace engine {

ContentDir ContentDir::standard() { return ContentDir{DRIVETOWN_CONTENT_DIR}; }

std::string ContentDir::file(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/') return relative;
    return root + "/" + relative;
}

}  // namespace engine
