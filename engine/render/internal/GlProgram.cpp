#include "engine/render/internal/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/internal/GlShaders.h"

namespace engine::render {
namespace {

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    // The sources are written for desktop GL within what GLSL ES 3.00 has: on an ES context only the
    // version line changes.
    std::string es;
    if (!epoxy_is_desktop_gl()) {
        es = shaders::AsGlslEs(source);
        source = es.c_str();
    }
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log::Get("Render").error("shader {} ({}) failed: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                 text.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
        glGetProgramInfoLog(program_, len, nullptr, text.data());
        log::Get("Render").error("program {} failed to link: {}", name, text.data());
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine::render
