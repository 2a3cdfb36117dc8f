// ShaderProgram: a linked GLSL program with its uniforms looked up by name once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/render_gl/GlObjects.h"
#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/vector.h"

namespace render_gl {

// The GLSL dialect of the context: desktop core 3.3 or ES 3.0. Sources are written in the common
// subset and get the matching first lines.
enum class GlFlavour { core33, es30 };

class ShaderProgram {
public:
    // Attribute names are bound to locations 0, 1, 2 … in the order given. Throws std::runtime_error
    // with the compiler's log when a stage does not compile or the program does not link.
    ShaderProgram(GlFlavour flavour, std::string_view name, std::string_view vertex,
                  std::string_view fragment, const std::vector<std::string>& attributes);

    void use() const { glUseProgram(program_.get()); }

    // -1 (which GL ignores) for a uniform the compiler dropped.
    GLint location(const char* name);
    void set(const char* name, int value) { glUniform1i(location(name), value); }
    void set(const char* name, float value) { glUniform1f(location(name), value); }
    void set(const char* name, engine::Vector2 v) { glUniform2f(location(name), v.x, v.y); }
    void set(const char* name, engine::Vector3 v) { glUniform3f(location(name), v.x, v.y, v.z); }
    void set(const char* name, engine::Color c) { glUniform4f(location(name), c.r, c.g, c.b, c.a); }
    void set(const char* name, const engine::Matrix4& m) {
        glUniformMatrix4fv(location(name), 1, GL_FALSE, m.data());
    }

private:
    GlProgram program_;
    std::string name_;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace render_gl
