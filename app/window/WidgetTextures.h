// The pictures Image widgets name in their `texture` field: image files (PNG, JPEG, TGA, BMP)
// under the content folder, or given by an absolute path, loaded on first use and kept. A
// name that does not load is reported once on standard error and then draws as plain colour.
//
// Needs a current GL context for its whole life.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace app {

struct WidgetTexture {
    unsigned id = 0;
    int width = 0, height = 0;
};

class WidgetTextures {
public:
    explicit WidgetTextures(std::string contentRoot);
    ~WidgetTextures();
    WidgetTextures(const WidgetTextures&) = delete;
    WidgetTextures& operator=(const WidgetTextures&) = delete;

    // Null for an empty name or an image that cannot be read.
    const WidgetTexture* find(std::string_view name);

private:
    std::string root_;
    std::map<std::string, WidgetTexture, std::less<>> loaded_;
};

}  // namespace app
