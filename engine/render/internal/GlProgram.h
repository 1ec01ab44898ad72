#pragma once
// A linked GLSL program with its uniform locations looked up once. Internal to the GL renderer.
#include "engine/render/internal/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's log) when a stage fails to compile or link.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource) {
        return Build(name, vertexSource.c_str(), fragmentSource.c_str());
    }
    GLuint Id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    // -1 when the uniform does not exist or was optimised away.
    GLint Uniform(const char* name);
    // Lets go of the program without deleting it: its context is gone, and the name may already
    // belong to an object of the new one.
    void Forget() {
        program_ = 0;
        uniforms_.clear();
    }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::render
