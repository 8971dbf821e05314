/*
 * Loads each named image once into a GL texture and keeps the outcome, failures included, under
 * the name as given until destruction. Returned pointers refer to map entries, which stay in place
 * as more are added.
 */
#include "app/window/WidgetTextures.h"

#include <stb_image.h>

#include <cstdio>
#include <filesystem>

#include "app/window/DrawDataRenderer.h"

namespace app {

WidgetTextures::WidgetTextures(std::string contentRoot) : root_(std::move(contentRoot)) {}

WidgetTextures::~WidgetTextures() {
    for (auto& [name, t] : loaded_) DrawDataRenderer::deleteTexture(t.id);
}

const WidgetTexture* WidgetTextures::find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        std::filesystem::path path(name);
        if (path.is_relative()) path = std::filesystem::path(root_) / path;
        WidgetTexture t;
        int channels = 0;
        // The flip setting is global to stb_image, so it is set before loading.
        stbi_set_flip_vertically_on_load(0);
        if (unsigned char* pixels = stbi_load(path.string().c_str(), &t.width, &t.height, &channels, 4)) {
            t.id = DrawDataRenderer::makeTexture(t.width, t.height, pixels);
            stbi_image_free(pixels);
        } else {
            std::fprintf(stderr, "drivetown: warning: widget image %s: %s\n", path.string().c_str(),
                         stbi_failure_reason());
        }
        // A failed load is stored too, with id 0, so later lookups return null without reading the
        // file again.
        it = loaded_.emplace(std::string(name), t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

}  // namespace app
