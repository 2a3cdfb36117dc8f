// Compiling and linking shader programs.
#include "app/render_gl/ShaderProgram.h"

#include <stdexcept>

namespace render_gl {
namespace {

// The #version line has to come before any other code, so it goes in front of sources that carry
// none. ES fragment shaders have no default float precision and would not compile without the
// highp line.
std::string preamble(GlFlavour flavour) {
    if (flavour == GlFlavour::es30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

GLuint compile(GLenum stage, const std::string& source, std::string_view program) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null; when it is zero, one byte is still allocated so
    // the string is not empty.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(program) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
}

} // namespace

ShaderProgram::ShaderProgram(GlFlavour flavour, std::string_view name, std::string_view vertex,
                             std::string_view fragment, const std::vector<std::string>& attributes)
    : name_(name) {
    const GLuint vs = compile(GL_VERTEX_SHADER, preamble(flavour) + std::string(vertex), name);
    GLuint fs = 0;
    // The vertex shader is still a bare handle here, so a fragment failure has to delete it before
    // the exception goes on.
    try {
        fs = compile(GL_FRAGMENT_SHADER, preamble(flavour) + std::string(fragment), name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = GlProgram(glCreateProgram());
    glAttachShader(program_.get(), vs);
    glAttachShader(program_.get(), fs);
    // Bindings take effect only at link time, so they must come before glLinkProgram.
    for (size_t i = 0; i < attributes.size(); ++i)
        glBindAttribLocation(program_.get(), static_cast<GLuint>(i), attributes[i].c_str());
    glLinkProgram(program_.get());
    // Attached shaders are only marked for deletion and go with the program, so the link failure
    // below has no shader handles left to release.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_.get(), GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program_.get(), length, nullptr, log.data());
        throw std::runtime_error(name_ + " shader program does not link: " + log);
    }
}

// GL is asked once per name; -1 is stored too, so a dropped uniform costs no second query.
GLint ShaderProgram::location(const char* name) {
    const auto it = locations_.find(name);
    if (it != locations_.end())
        return it->second;
    const GLint at = glGetUniformLocation(program_.get(), name);
    locations_.emplace(name, at);
    return at;
}

} // namespace render_gl
