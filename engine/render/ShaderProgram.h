// A linked GLSL program. Sources are written without a #version line in the subset that
// both GLSL 3.30 core and GLSL ES 3.00 accept; the right version line is put in front here.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class ShaderProgram {
public:
    // Null and a message with the compiler's log when a stage fails to compile or link.
    static std::unique_ptr<ShaderProgram> build(const std::string& name, const std::string& vertexSource,
                                                const std::string& fragmentSource, bool es, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return id_; }
    // Location of a uniform, -1 when the program has none of that name (setting -1 is a no-op).
    int uniform(const char* name);

private:
    ShaderProgram() = default;
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
