// The shaders are written as GLSL 330 core but must build unchanged, bar the version line, as GLSL ES
// 3.00 for the phone build. This compiles each on a real OpenGL ES 3 context (SDL's offscreen EGL
// driver); it reaches into the renderer's internal shader table for that.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlShaders.h"
#include "support/ScopedEnv.h"

namespace {

std::string AsEs300(const char* source) {
    std::string s(source);
    const std::string core = "#version 330 core";
    EXPECT_EQ(s.rfind(core, 0), 0u) << "every shader starts with the core version line";
    return "#version 300 es" + s.substr(core.size());
}

TEST(GlShadersEs, EveryProgramBuildsAsGlslEs300) {
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!ctx) {
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no OpenGL ES 3 context here: " << SDL_GetError();
    }
    ASSERT_FALSE(epoxy_is_desktop_gl());
    using namespace engine::render;
    const std::pair<const char*, const char*> programs[] = {
        {shaders::kMeshVertex, shaders::kMeshFragment},         {shaders::kShadowVertex, shaders::kShadowFragment},
        {shaders::kSkyVertex, shaders::kSkyFragment},           {shaders::kSunVertex, shaders::kSunFragment},
        {shaders::kParticleVertex, shaders::kParticleFragment}, {shaders::kUiVertex, shaders::kUiFragment}};
    // The mesh shader is built in a variant per fog mode, shadow setting and texture or none.
    for (int fogMode = 0; fogMode < 4; ++fogMode)
        for (int variant = 0; variant < 4; ++variant) {
            const bool shadows = variant & 1, textured = variant & 2;
            const std::string defines = shaders::MeshDefines(fogMode, shadows, textured);
            GlProgram p;
            EXPECT_TRUE(p.Build("es-mesh", AsEs300(shaders::WithDefines(shaders::kMeshVertex, defines).c_str()).c_str(),
                                AsEs300(shaders::WithDefines(shaders::kMeshFragment, defines).c_str()).c_str()))
                << "mesh variant fog " << fogMode << (shadows ? " with" : " without") << " shadows, "
                << (textured ? "textured" : "plain");
        }
    int index = 0;
    for (const auto& [vs, fs] : programs) {
        GlProgram p;
        EXPECT_TRUE(p.Build("es" + std::to_string(index), AsEs300(vs).c_str(), AsEs300(fs).c_str()))
            << "program " << index << " is not GLSL ES 3.00 (see the log line above)";
        ++index;
    }
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_ResetAttributes();
}

}  // namespace
