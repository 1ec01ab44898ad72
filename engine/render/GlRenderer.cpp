#include "engine/render/GlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/internal/GlApi.h"
#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlShaders.h"
#include "engine/render/PictureCodec.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGen.h"
#include "engine/render/Window.h"

namespace engine::render {
namespace {

spdlog::logger& Log() { return log::Get("Render"); }

constexpr GLuint kInstanceAttrib = 4;
#ifdef GL_TIME_ELAPSED
constexpr GLenum kTimeElapsed = GL_TIME_ELAPSED;
#else
constexpr GLenum kTimeElapsed = 0x88BF;  // desktop GL's; the ES headers do not name it
#endif
constexpr GLenum kBgra = 0x80E1;   // GL_BGRA, which the ES headers do not name
constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4

// MeshVariant fills these by position, so the order here and the order of its list must match. Two
// swapped names would still compile and send each value to the other's uniform.
struct MeshUniforms {
    GLint view, projection, shadowMatrix, uvTransform, texture, shadowMap, color, emission, lit, specular, shininess,
        toLight, lightColor, ambientSky, ambientGround, cameraPos, shadowStrength, shadowNormalOffset, fogColor, fog;
};

// Fog mode as the shaders number it: 0 off, 1 linear, 2 exponential, 3 exponential squared.
int FogModeIndex(const RenderSettings& s) {
    // The switch wins over the mode: with fog off the mode is not looked at. Any mode other than
    // linear and exponential counts as 3.
    if (!s.fog) return 0;
    return s.fogMode == FogMode::Linear ? 1 : s.fogMode == FogMode::Exponential ? 2 : 3;
}

// For the particle shader, which is one program for all fog modes and so gets the mode as a number
// beside the plain distances. Mesh programs have the mode built in instead.
Vec4 FogParams(const RenderSettings& s) {
    return {static_cast<float>(FogModeIndex(s)), s.fogStartDistance, s.fogEndDistance, s.fogDensity};
}

// The mesh shader's: linear fog as a scale and offset of the distance; the density in z.
Vec4 MeshFogParams(const RenderSettings& s) {
    // The floor keeps the division finite when start and end coincide or are reversed. Start 10
    // and end 60 give a scale of -0.02 and an offset of 1.2, so a distance of 35 yields 0.5, the
    // start 1 and the end 0.
    const float range = std::max(s.fogEndDistance - s.fogStartDistance, 1e-4f);
    return {-1.0f / range, s.fogEndDistance / range, s.fogDensity, 0};
}

}  // namespace

// One built variant with its uniform locations. A program id of 0 marks a variant whose build
// failed.
struct GlRenderer::MeshProgram {
    GlProgram program;
    MeshUniforms u{};
};

struct GlRenderer::Programs {
    // Mesh programs by fog mode, shadows and texture ((fogMode * 2 + shadows) * 2 + textured), built
    // when first drawn with.
    std::array<std::unique_ptr<MeshProgram>, 16> mesh;
    GlProgram shadow, sky, sun, particle, ui, upscale;
    GLint shadowViewProjection = -1;
    GLint skyMatrix = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skySharpness = -1, skyFogColor = -1,
          skyFogOn = -1;
    GLint sunMatrix = -1, sunToSun = -1, sunHalfSize = -1, sunColor = -1, sunDiscShare = -1;
    GLint particleView = -1, particleProjection = -1, particleFogColor = -1, particleFog = -1;
    GLint uiScreen = -1, uiTexture = -1;
};

// Null when Init fails. The half-built renderer is then destroyed here, and its destructor copes
// with names that were never created.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, const GlRendererDesc& desc) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(window, desc));
    if (!r->Init()) return nullptr;
    return r;
}

// Creates no buffers, programs or framebuffers of its own: that is Init's work, which can report
// failure and can run again on a new context.
GlRenderer::GlRenderer(Window& window, const GlRendererDesc& desc)
    : window_(window), desc_(desc), programs_(std::make_unique<Programs>()), white_(TextureGen::White()) {}

GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    GLuint buffers[] = {instanceVbo_, streamVbo_, uiVbo_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {emptyVao_, streamVao_, uiVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &sceneTarget_.fbo);
    glDeleteTextures(1, &sceneTarget_.color);
    glDeleteRenderbuffers(1, &sceneTarget_.depth);
    DeleteCopy(sceneCopy_);
    DeleteCopy(frameCopy_);
    if (gpuTimer_.available) glDeleteQueries(GpuTimer::kQueries, gpuTimer_.queries);
}

// Finds or builds the mesh program for one combination. Linear fog with shadows and a texture is
// (1 * 2 + 1) * 2 + 1 = 7; the highest, mode 3 with both, is 15, the last slot. Null means the
// combination cannot be drawn.
GlRenderer::MeshProgram* GlRenderer::MeshVariant(int fogMode, bool shadows, bool textured) {
    std::unique_ptr<MeshProgram>& slot =
        programs_->mesh[(static_cast<size_t>(fogMode) * 2 + (shadows ? 1 : 0)) * 2 + (textured ? 1 : 0)];
    // A slot that exists with id 0 records an earlier failure, so the build is not repeated and
    // its error is logged once.
    if (slot) return slot->program.Id() ? slot.get() : nullptr;
    slot = std::make_unique<MeshProgram>();
    const std::string defines = shaders::MeshDefines(fogMode, shadows, textured);
    GlProgram& m = slot->program;
    if (!m.Build("mesh", shaders::WithDefines(shaders::kMeshVertex, defines),
                 shaders::WithDefines(shaders::kMeshFragment, defines)))
        return nullptr;  // logged; the slot stays empty so it is not tried every frame
    slot->u = {m.Uniform("uView"),
               m.Uniform("uProjection"),
               m.Uniform("uShadowMatrix"),
               m.Uniform("uUvTransform"),
               m.Uniform("uTexture"),
               m.Uniform("uShadowMap"),
               m.Uniform("uColor"),
               m.Uniform("uEmission"),
               m.Uniform("uLit"),
               m.Uniform("uSpecular"),
               m.Uniform("uShininess"),
               m.Uniform("uToLight"),
               m.Uniform("uLightColor"),
               m.Uniform("uAmbientSky"),
               m.Uniform("uAmbientGround"),
               m.Uniform("uCameraPos"),
               m.Uniform("uShadowStrength"),
               m.Uniform("uShadowNormalOffset"),
               m.Uniform("uFogColor"),
               m.Uniform("uFog")};
    // The samplers read texture unit 0 and the shadow map unit 1. These values belong to the
    // program and glUniform writes to the one in use, so setting them once here, after Use, is
    // enough.
    m.Use();
    glUniform1i(slot->u.texture, 0);
    glUniform1i(slot->u.shadowMap, 1);
    return slot.get();
}

bool GlRenderer::Init() {
    Programs& p = *programs_;
    // The common case is built now, so a GL that cannot build the mesh shader fails here.
    if (!MeshVariant(1, true, true) || !p.shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) ||
        !p.sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) ||
        !p.sun.Build("sun", shaders::kSunVertex, shaders::kSunFragment) ||
        !p.particle.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment) ||
        !p.ui.Build("ui", shaders::kUiVertex, shaders::kUiFragment) ||
        !p.upscale.Build("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment))
        return false;

    p.shadowViewProjection = p.shadow.Uniform("uLightViewProjection");
    p.skyMatrix = p.sky.Uniform("uViewRotationProjection");
    p.skyTop = p.sky.Uniform("uTop");
    p.skyHorizon = p.sky.Uniform("uHorizon");
    p.skyBottom = p.sky.Uniform("uBottom");
    p.skySharpness = p.sky.Uniform("uSharpness");
    p.skyFogColor = p.sky.Uniform("uFogColor");
    p.skyFogOn = p.sky.Uniform("uFogOn");
    p.sunMatrix = p.sun.Uniform("uViewRotationProjection");
    p.sunToSun = p.sun.Uniform("uToSun");
    p.sunHalfSize = p.sun.Uniform("uHalfSize");
    p.sunColor = p.sun.Uniform("uSunColor");
    p.sunDiscShare = p.sun.Uniform("uDiscShare");
    p.particleView = p.particle.Uniform("uView");
    p.particleProjection = p.particle.Uniform("uProjection");
    p.particleFogColor = p.particle.Uniform("uFogColor");
    p.particleFog = p.particle.Uniform("uFog");
    p.uiScreen = p.ui.Uniform("uScreenSize");
    p.uiTexture = p.ui.Uniform("uTexture");

    p.ui.Use();
    glUniform1i(p.uiTexture, 0);
    p.upscale.Use();
    glUniform1i(p.upscale.Uniform("uScene"), 0);

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    skyDome_ = Mesh::Sphere(1.0f, 32, 24);
    list_.shadowMapSize = std::clamp(desc_.shadowMapSize, 256, 8192);

    // Particles: position 3, colour 4.
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    // UI: position 2, uv 2, colour 4.
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    // Sun shadow map: depth texture with hardware comparison (bilinear PCF on sampling).
    const int size = std::clamp(desc_.shadowMapSize, 256, 8192);
    desc_.shadowMapSize = size;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits: steps of a few millimetres over the sun's depth range, well under the shadow bias, at
    // half the memory and memory traffic of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    const GLint shadowFilter = desc_.softShadows ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shadowFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, shadowFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log().warn("shadow map framebuffer incomplete: shadows off");
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    // A copy cannot be blitted back into a multisampled window.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    canKeepScene_ = samples == 0;
    windowMultisampled_ = samples > 0;
    // GL_TIME_ELAPSED is core from desktop GL 3.3; ES has it only as an extension whose results may
    // be void (disjoint), which the wall clock serves as well.
    gpuTimer_ = {};
    const std::string& name = window_.GlRendererName();
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    gpuTimer_.available = epoxy_is_desktop_gl() && (!software || desc_.timerOnSoftwareRasteriser);
    if (gpuTimer_.available) glGenQueries(GpuTimer::kQueries, gpuTimer_.queries);
    hasAnisotropy_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                     epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    return true;
}

// Returns the GPU copy of a mesh, uploading it when it is new or its version has moved on. It may
// change the bound vertex array and array buffer, so callers bind theirs afterwards.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.Id()];
    // Stamped before the early return, so a mesh that is drawn but never changes is not evicted.
    g.lastUsed = frame_;
    if (g.version == mesh.Version() && g.vao) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    vertexScratch_.resize(mesh.positions.size() * kVertexFloats);
    float* v = vertexScratch_.data();
    for (size_t i = 0; i < mesh.positions.size(); ++i, v += kVertexFloats) {
        // Missing attributes get neutral values: the normal points up, uv is zero and the colour
        // is white, which leaves the material's colour as it is. Arrays shorter than the positions
        // are filled up the same way.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : math::kUp;
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1);
        const float vals[kVertexFloats] = {mesh.positions[i].x,
                                           mesh.positions[i].y,
                                           mesh.positions[i].z,
                                           n.x,
                                           n.y,
                                           n.z,
                                           uv.x,
                                           uv.y,
                                           c.r,
                                           c.g,
                                           c.b,
                                           c.a};
        std::memcpy(v, vals, sizeof(vals));
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)), vertexScratch_.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = kVertexFloats * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // The offsets come to 0, 12, 24 and 32 bytes within a stride of 48. Sizes and order must agree
    // with the values packed above.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    // Enables the four matrix columns and makes them advance once per instance instead of once per
    // vertex. Where they read from is set before each batch by PointInstances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceAttrib + i);
        glVertexAttribDivisor(kInstanceAttrib + i, 1);
    }
    // The index buffer binding is stored in the vertex array, so it has to be made while that is
    // bound; draws then need only bind the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    g.version = mesh.Version();
    return g;
}

// The scene may draw any part of a texture at any size: never reduced.
unsigned GlRenderer::TextureFor(const Texture* texture) { return TextureFor(texture, TextureUse{.part = true}); }

unsigned GlRenderer::TextureFor(const Texture* texture, TextureUse use) {
    if (!texture) texture = white_.get();
    GpuTexture& g = textures_[texture->Id()];
    g.lastUsed = frame_;
    g.anyPart = g.anyPart || use.part;
    g.largest = glm::max(g.largest, use.largest);
    int halvings = 0;
    int w = texture->Width(), h = texture->Height();
    if (!g.anyPart && g.largest.x > 0 && g.largest.y > 0)
        for (; w / 2 >= std::ceil(g.largest.x) && h / 2 >= std::ceil(g.largest.y); w /= 2, h /= 2) ++halvings;
    const bool minified = use.smallest.x > 0 && static_cast<float>(w) > 1.5f * use.smallest.x &&
                          static_cast<float>(h) > 1.5f * use.smallest.y;
    const bool wantMips = texture->mipmaps || minified || g.mips;
    if (g.id && g.version == texture->Version() && g.halvings == halvings && g.mips == wantMips) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    w = texture->Width(), h = texture->Height();
    const uint8_t* level = texture->Pixels().data();
    std::vector<uint8_t> next;
    for (int i = 0; i < halvings; ++i) {
        TextureGen::HalfSize(level, w, h, next);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        mipScratch_.swap(next);
        level = mipScratch_.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
    g.bytes = static_cast<size_t>(w) * h * 4;
    const bool linear = texture->filter == Texture::Filter::Linear;
    const bool mips = wantMips && w > 1 && h > 1;
    // Mipmaps made here rather than by glGenerateMipmap: a software GL draws them with a blit shader
    // it must first compile, which held up the first frame by tens of milliseconds.
    int levels = 1;
    if (mips) {
        while (w > 1 || h > 1) {
            TextureGen::HalfSize(level, w, h, next);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            mipScratch_.swap(next);
            level = mipScratch_.data();
            glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
            g.bytes += static_cast<size_t>(w) * h * 4;
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR) : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (hasAnisotropy_ && mips && desc_.anisotropy > 1.0f)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, desc_.anisotropy);
    g.version = texture->Version();
    g.halvings = halvings;
    g.mips = wantMips;
    return g.id;
}

size_t GlRenderer::CachedTextureBytes() const {
    size_t bytes = 0;
    for (const auto& [id, g] : textures_) bytes += g.bytes;
    return bytes;
}

// Writes the models of the items named by order, in that order, into the one instance buffer. A
// batch's first and count then refer to places in this run, not to the plan's items. Each call
// replaces the run before it.
void GlRenderer::UploadInstances(const CameraPass&, const std::vector<uint32_t>& order) {
    const auto& items = list_.Items();
    instanceScratch_.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) instanceScratch_[i] = items[order[i]].model;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphan, then fill: the driver need not wait for the previous pass's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Mat4)), nullptr,
                 GL_STREAM_DRAW);
    if (!instanceScratch_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Mat4)),
                        instanceScratch_.data());
}

// The current VAO's instance attributes start at instance `first` of the uploaded run (no base
// instance in ES 3.0).
void GlRenderer::PointInstances(uint32_t first) {
    // Bound again each time, because Upload may just have bound a vertex buffer, and an attribute
    // pointer takes whichever buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A matrix is 64 bytes, so a batch starting at instance 3 reads from byte 192, with its four
    // columns at 192, 208, 224 and 240.
    const size_t base = static_cast<size_t>(first) * sizeof(Mat4);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(base + i * sizeof(Vec4)));
}

void GlRenderer::RenderShadow(const CameraPass& pass) {
    const ShadowPlan& s = pass.shadow;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, desc_.shadowMapSize, desc_.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    BeginGpuTimer();
    if (s.order.empty()) return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glDisable(GL_CULL_FACE);  // thin pieces (planes, flags) cast from both sides
    programs_->shadow.Use();
    glUniformMatrix4fv(programs_->shadowViewProjection, 1, GL_FALSE, glm::value_ptr(s.viewProjection));
    UploadInstances(pass, s.order);
    for (const DrawBatch& b : s.batches) {
        GpuMesh& g = Upload(*b.mesh);
        glBindVertexArray(g.vao);
        PointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// What a pass's mesh draws share: a program per texture or none, shadow lookup or none and fog or none
// (see DrawBatch), each given the pass's values when the pass first draws with it, and the program and
// material last bound.
struct GlRenderer::PassDraw {
    const CameraPass& pass;
    bool shadows = false;
    MeshProgram* programs[8] = {};
    bool ready[8] = {};
    const MeshProgram* current = nullptr;
    const Material* bound = nullptr;
    const MeshProgram* boundFor = nullptr;  // the program the material's values were given to
};

void GlRenderer::RenderPass(const CameraPass& pass, Vec2 scale, int drawableHeight) {
    const bool shadows = pass.shadow.enabled && shadowFbo_ != 0;
    if (shadows) {
        RenderShadow(pass);
        EndStage(times_.shadow);
    }
    BeginPassTarget(pass, scale, drawableHeight);

    PassDraw draw{.pass = pass, .shadows = shadows};
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    UploadInstances(pass, pass.order);
    DrawBatches(draw, pass.opaque);
    // Hands the opaque pixels to a software rasteriser's threads now, to draw while the sky, the
    // particles and the UI are still being set up on this one, rather than all at the swap.
    glFlush();
    EndStage(times_.opaque);

    // Behind everything drawn so far: only pixels still at the far plane get sky.
    if (pass.clear == CameraClear::Sky) {
        RenderSky(pass);
        EndStage(times_.sky);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    RenderParticles(pass);
    if (!pass.transparent.empty()) {
        // Particles used a program of their own.
        if (draw.current) glUseProgram(draw.current->program.Id());
        draw.bound = nullptr;
        draw.boundFor = nullptr;
        DrawBatches(draw, pass.transparent);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    EndStage(times_.blended);
}

// The pass's viewport on the window, cleared as its camera asks, and the state its opaque draws need.
void GlRenderer::BeginPassTarget(const CameraPass& pass, Vec2 scale, int drawableHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, passTarget_);
    const GLint vx = static_cast<GLint>(std::lround(pass.viewport.x * scale.x));
    const GLint vw = static_cast<GLint>(std::lround(pass.viewport.z * scale.x));
    const GLint vh = static_cast<GLint>(std::lround(pass.viewport.w * scale.y));
    const GLint vy = drawableHeight - static_cast<GLint>(std::lround(pass.viewport.y * scale.y)) - vh;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        case CameraClear::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    BeginGpuTimer();
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed: outward faces wind clockwise on screen
    glDisable(GL_BLEND);
}

// The pass's program for a batch, in use; its pass values are given on its first use in the pass.
const GlRenderer::MeshProgram* GlRenderer::UsePassProgram(PassDraw& draw, bool textured, bool shadowed, bool fogged) {
    const bool withShadows = draw.shadows && shadowed;
    const int i = (textured ? 1 : 0) | (withShadows ? 2 : 0) | (fogged ? 4 : 0);
    if (draw.ready[i]) {
        if (draw.programs[i] && draw.current != draw.programs[i]) {
            draw.programs[i]->program.Use();
            draw.current = draw.programs[i];
        }
        return draw.programs[i];
    }
    draw.ready[i] = true;
    const RenderSettings& settings = list_.Settings();
    draw.programs[i] = MeshVariant(fogged ? FogModeIndex(settings) : 0, withShadows, textured);
    if (!draw.programs[i]) return nullptr;
    const CameraPass& pass = draw.pass;
    const LightState& light = list_.Sun();
    const Vec3 toLight = light.present ? -light.direction : Vec3(0, 1, 0);
    const Vec3 lightColor = light.present ? light.color * light.intensity : Vec3(0);
    const Vec3 groundAmbient = settings.ambientLight * settings.groundAmbientShare;
    // About two shadow-map texels, in metres.
    const float texelMetres = 2.0f * pass.shadow.extent / static_cast<float>(desc_.shadowMapSize);
    const Vec4 fog = MeshFogParams(settings);
    const MeshUniforms& u = draw.programs[i]->u;
    draw.programs[i]->program.Use();
    glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(pass.projection));
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(pass.shadow.viewProjection));
    glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(settings.ambientLight));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(groundAmbient));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(pass.position));
    glUniform1f(u.shadowStrength, light.shadowStrength);
    glUniform1f(u.shadowNormalOffset, 2.0f * texelMetres);
    glUniform4fv(u.fogColor, 1, glm::value_ptr(settings.fogColor));
    glUniform4fv(u.fog, 1, glm::value_ptr(fog));
    draw.current = draw.programs[i];
    return draw.programs[i];
}

void GlRenderer::DrawBatches(PassDraw& draw, const std::vector<DrawBatch>& batches) {
    for (const DrawBatch& b : batches) {
        const MeshProgram* program = UsePassProgram(draw, b.material->texture != nullptr, b.shadowed, b.fogged);
        if (!program) continue;
        if (b.material != draw.bound || program != draw.boundFor) {
            const Material& m = *b.material;
            const MeshUniforms& u = program->u;
            glUniform4fv(u.color, 1, glm::value_ptr(m.color));
            glUniform4f(u.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
            glUniform1f(u.lit, m.unlit ? 0.0f : 1.0f);
            glUniform1f(u.specular, m.specular);
            glUniform1f(u.shininess, std::max(m.shininess, 1.0f));
            glUniform3fv(u.emission, 1, glm::value_ptr(m.emission));
            if (m.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture.get()));
            draw.bound = b.material;
            draw.boundFor = program;
        }
        GpuMesh& g = Upload(*b.mesh);
        glBindVertexArray(g.vao);
        PointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
}

// Draws the dome and then the sun's card, testing depth without writing it. It changes the program
// and the blend function, both of which RenderPass sets afterwards.
void GlRenderer::RenderSky(const CameraPass& pass) {
    const RenderSettings& settings = list_.Settings();
    const SkyMaterial& sky = settings.Sky();
    Programs& p = *programs_;
    // The camera's turn only: the sky is infinitely far away.
    const Mat4 rotationOnly = pass.projection * Mat4(glm::mat3(pass.view));
    p.sky.Use();
    glUniformMatrix4fv(p.skyMatrix, 1, GL_FALSE, glm::value_ptr(rotationOnly));
    glUniform3fv(p.skyTop, 1, glm::value_ptr(Vec3(sky.topColor)));
    glUniform3fv(p.skyHorizon, 1, glm::value_ptr(Vec3(sky.horizonColor)));
    glUniform3fv(p.skyBottom, 1, glm::value_ptr(Vec3(sky.bottomColor)));
    // Keeps the value above zero, so a sharpness of 0 or below cannot reach the shader.
    glUniform1f(p.skySharpness, std::max(sky.horizonSharpness, 0.1f));
    glUniform4fv(p.skyFogColor, 1, glm::value_ptr(settings.fogColor));
    glUniform1f(p.skyFogOn, settings.fog ? 1.0f : 0.0f);
    glDepthMask(GL_FALSE);
    // The camera stands inside the dome, where its outward faces would be culled.
    glDisable(GL_CULL_FACE);
    GpuMesh& dome = Upload(*skyDome_);
    glBindVertexArray(dome.vao);
    // A plain draw: the dome's instance attributes must not read the instance buffer.
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(kInstanceAttrib + i);
    glDrawElements(GL_TRIANGLES, dome.indexCount, GL_UNSIGNED_INT, nullptr);
    // These switches are stored in the dome's vertex array, and Upload sets them only when it
    // uploads. Turning them on again leaves it in the state every other mesh has.
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(kInstanceAttrib + i);

    const LightState& light = list_.Sun();
    // The sun is still drawn a little below the horizon, to about 3 degrees for a unit direction,
    // so it sinks out of sight instead of vanishing at the line. A size of 0 turns it off.
    if (light.present && sky.sunSize > 0 && -light.direction.y > -0.05f) {
        const float glowShare = 6.0f;  // the card is this many sun radii wide, for the glow
        p.sun.Use();
        glUniformMatrix4fv(p.sunMatrix, 1, GL_FALSE, glm::value_ptr(rotationOnly));
        const Vec3 toSun = -light.direction;
        glUniform3fv(p.sunToSun, 1, glm::value_ptr(toSun));
        // A sun size of 0.03 gives a half size of about 0.18. The disc share of 1/6 brings the
        // disc back to about 0.03 of it, and the rest is left for the glow.
        glUniform1f(p.sunHalfSize, std::tan(sky.sunSize) * glowShare);
        glUniform3fv(p.sunColor, 1, glm::value_ptr(Vec3(sky.sunColor)));
        glUniform1f(p.sunDiscShare, 1.0f / glowShare);
        glEnable(GL_BLEND);
        // Adds the sun's light to the sky instead of covering it, so the card's dark edges do not
        // show.
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Gathers the particles of all emitters into one vertex list and draws them in a single call. It
// shares vertexScratch_ with Upload and RenderUi, so no mesh may be uploaded between filling and
// sending it.
void GlRenderer::RenderParticles(const CameraPass& pass) {
    if (pass.emitters.empty()) return;
    // Camera-facing cards built on the CPU: right and up axes of the view.
    const Vec3 right{pass.view[0][0], pass.view[1][0], pass.view[2][0]};
    const Vec3 up{pass.view[0][1], pass.view[1][1], pass.view[2][1]};
    vertexScratch_.clear();
    for (const ParticleEmitter* e : pass.emitters) {
        const bool confetti = e->shape == ParticleShape::Confetti;
        for (const Particle& p : e->Particles()) {
            const float a = glm::radians(p.angle);
            const float c = std::cos(a), s = std::sin(a);
            // Confetti tumbles: its height and brightness swing as it turns.
            const float tumble = confetti ? std::abs(std::cos(a * 0.7f + p.spin * 0.01f)) : 1.0f;
            // Half sizes. An ordinary particle is square; a confetti piece's half height swings
            // between 0.08 and 0.33 of its size, so it looks thin when edge-on.
            const float hw = p.size * 0.5f, hh = confetti ? p.size * (0.08f + 0.25f * tumble) : hw;
            // The camera's axes turned by the particle's angle and scaled. Both stay in the view
            // plane, so the card faces the camera at any angle.
            const Vec3 ax = (right * c + up * s) * hw, ay = (up * c - right * s) * hh;
            const float life = p.age / p.lifetime;
            // Full strength for the first three quarters of the life, then a fade: at 0.9 of it
            // the factor is 0.1 / 0.25 = 0.4, and it is 0 from the end on.
            const float alpha = p.color.a * std::clamp((1.0f - life) / 0.25f, 0.0f, 1.0f);
            const float shade = confetti ? 0.7f + 0.3f * tumble : 1.0f;
            const Vec4 col{Vec3(p.color) * shade, alpha};
            // Two triangles that share the diagonal from the first corner to the third. Their
            // winding does not matter because culling is off for this draw.
            const Vec3 corners[6] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                     p.position - ax - ay, p.position + ax + ay, p.position - ax + ay};
            for (const Vec3& v : corners)
                vertexScratch_.insert(vertexScratch_.end(), {v.x, v.y, v.z, col.r, col.g, col.b, col.a});
        }
    }
    // Emitters may be present without one live particle, and then no state is touched.
    if (vertexScratch_.empty()) return;
    Programs& p = *programs_;
    p.particle.Use();
    glUniformMatrix4fv(p.particleView, 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniformMatrix4fv(p.particleProjection, 1, GL_FALSE, glm::value_ptr(pass.projection));
    glUniform4fv(p.particleFogColor, 1, glm::value_ptr(list_.Settings().fogColor));
    const Vec4 fog = FogParams(list_.Settings());
    glUniform4fv(p.particleFog, 1, glm::value_ptr(fog));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)), vertexScratch_.data(),
                 GL_STREAM_DRAW);
    // 7 floats to a vertex, so one particle, 42 floats, makes 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexScratch_.size() / 7));
    glEnable(GL_CULL_FACE);
}

void GlRenderer::RenderUi(const UiDrawList& ui, Vec2 windowSize, Vec2 scale, int drawableHeight,
                          const glm::ivec4* limit) {
    if (ui.quads.empty()) return;
    vertexScratch_.clear();
    vertexScratch_.reserve(ui.quads.size() * 48);
    for (const UiQuad& q : ui.quads) {
        const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
        const Vec4& c = q.color;
        const float verts[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                   {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (const auto& v : verts)
            vertexScratch_.insert(vertexScratch_.end(), {v[0], v[1], v[2], v[3], c.r, c.g, c.b, c.a});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 drawable = window_.DrawableSize();
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Programs& p = *programs_;
    p.ui.Use();
    glUniform2f(p.uiScreen, windowSize.x, windowSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)), vertexScratch_.data(),
                 GL_STREAM_DRAW);
    // Runs of quads with the same texture and clip rectangle go in one draw.
    size_t start = 0;
    while (start < ui.quads.size()) {
        const UiQuad& first = ui.quads[start];
        size_t end = start + 1;
        auto sameClip = [&](const UiRect& a, const UiRect& b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        };
        while (end < ui.quads.size() && ui.quads[end].texture == first.texture &&
               sameClip(ui.quads[end].clip, first.clip))
            ++end;
        if (first.clip.width >= 0 || limit) {
            glEnable(GL_SCISSOR_TEST);
            GLint sx = 0, sy = 0, sw = drawable.x, sh = drawable.y;
            if (first.clip.width >= 0) {
                sx = static_cast<GLint>(std::floor(first.clip.x * scale.x));
                sw = static_cast<GLint>(std::ceil(first.clip.width * scale.x));
                sh = static_cast<GLint>(std::ceil(first.clip.height * scale.y));
                sy = drawableHeight - static_cast<GLint>(std::floor(first.clip.y * scale.y)) - sh;
            }
            if (limit) {  // the clip, within the part of the window being redrawn
                const GLint l = std::max(sx, limit->x), b = std::max(sy, limit->y);
                sw = std::min(sx + sw, limit->x + limit->z) - l;
                sh = std::min(sy + sh, limit->y + limit->w) - b;
                sx = l, sy = b;
            }
            glScissor(sx, sy, std::max(sw, 0), std::max(sh, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        TextureUse use;
        for (size_t i = start; first.texture && i < end; ++i) {
            const UiQuad& q = ui.quads[i];
            const float u = std::abs(q.uv.width), v = std::abs(q.uv.height);
            if (u <= 0 || v <= 0) continue;
            use.part = use.part || u < 0.999f || v < 0.999f;
            const Vec2 whole{std::abs(q.rect.width) * scale.x / u, std::abs(q.rect.height) * scale.y / v};
            if (whole.x < 1 || whole.y < 1) continue;  // a popup's first frame at scale 0 says nothing
            use.largest = glm::max(use.largest, whole);
            use.smallest = use.smallest.x > 0 ? glm::min(use.smallest, whole) : whole;
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(first.texture, use));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        start = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Builds the draw plan and its signature without drawing. planned_ is overwritten, so a caller
// that draws swaps it into drawn_ before Draw.
void GlRenderer::Plan(World& world, const UiDrawList& ui) {
    const auto start = std::chrono::steady_clock::now();
    const glm::ivec2 windowSize = window_.Size();
    // At least 1 each way, so a window without area does not lead to a division by zero.
    const Vec2 size{static_cast<float>(std::max(windowSize.x, 1)), static_cast<float>(std::max(windowSize.y, 1))};
    list_.Build(world, size);
    list_.NoteUi(static_cast<int>(ui.quads.size()));
    planned_.Capture(list_, ui, windowSize, window_.DrawableSize());
    // Cleared for the new frame, since EndStage only adds. When RenderIfChanged skips the drawing,
    // the planning time is all that remains.
    times_ = {};
    times_.plan = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Adds the time since the last stage ended and starts the next, so stages must end in the order
// they run. Several cameras add up in the same stage. With finishStages the GPU's work is waited
// for and counted too; without it, mostly the time to issue calls.
void GlRenderer::EndStage(double& stage) {
    if (desc_.finishStages) glFinish();
    const auto now = std::chrono::steady_clock::now();
    stage += std::chrono::duration<double, std::milli>(now - stageStart_).count();
    stageStart_ = now;
}

// Draws even when nothing changed. The swap comes first, because Draw expects the new frame in
// drawn_ and the one before it in planned_.
void GlRenderer::Render(World& world, const UiDrawList& ui) {
    Plan(world, ui);
    std::swap(planned_, drawn_);
    Draw(ui);
}

bool GlRenderer::RenderIfChanged(World& world, const UiDrawList& ui, bool evenIfUnchanged) {
    if (world.SceneLoads() != sceneLoadsSeen_) {
        sceneLoadsSeen_ = world.SceneLoads();
        drawn_.Clear();
        return false;
    }
    Plan(world, ui);
    if (planned_ == drawn_ && !evenIfUnchanged) return false;
    std::swap(planned_, drawn_);
    Draw(ui);
    return true;
}

void GlRenderer::Draw(const UiDrawList& ui) {
    ++frame_;
    stageStart_ = std::chrono::steady_clock::now();
    const glm::ivec2 windowSize = window_.Size();
    const glm::ivec2 drawable = window_.DrawableSize();
    const Vec2 size{static_cast<float>(std::max(windowSize.x, 1)), static_cast<float>(std::max(windowSize.y, 1))};
    const Vec2 scale{static_cast<float>(drawable.x) / size.x, static_cast<float>(drawable.y) / size.y};

    const std::vector<CameraPass>& passes = list_.Passes();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // planned_ now holds the frame drawn before this one.
    const bool sameScene = drawn_.SameScene(planned_);
    const glm::ivec4 window{0, 0, drawable.x, drawable.y};
    std::optional<glm::ivec4> uiChange;
    list_.NoteSceneReused(sameScene && sceneCopy_.valid && sceneCopy_.size == drawable);
    // Only a frame that draws its scene says what the scene costs.
    ReadGpuTimer();
    gpuTimer_.pending = !list_.Stats().sceneReused;
    if (list_.Stats().sceneReused) {
        if (frameCopy_.valid && frameCopy_.size == drawable) uiChange = UiChange(ui, scale, drawable);
        if (uiChange) {
            PasteCopy(frameCopy_, window);
            PasteCopy(sceneCopy_, *uiChange);
        } else {
            PasteCopy(sceneCopy_, window);
        }
        EndStage(times_.opaque);
    } else {
        // A first camera with sky over the whole window sets every pixel itself (the sky dome
        // surrounds it, behind whatever it draws) and clears its depth: a clear here would only be
        // a full-window pass more for a software rasteriser.
        const auto skyOverWindow = [&](const CameraPass& p) {
            return p.clear == CameraClear::Sky && p.viewport.x <= 0 && p.viewport.y <= 0 && p.viewport.z >= size.x &&
                   p.viewport.w >= size.y;
        };
        // Into the scene's own target, drawn smaller when the scale says so, and then over the window.
        // Only a multisampled window is drawn into directly at full scale: its samples smooth the
        // edges. A plain one has no depth buffer and gets the finished picture alone.
        const glm::ivec2 scene = SceneSize();
        const bool scaled = (scene != drawable || !windowMultisampled_) && !passes.empty() && BindSceneTarget(scene);
        passTarget_ = scaled ? sceneTarget_.fbo : 0;
        if (!scaled) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const glm::ivec2 target = scaled ? scene : drawable;
        const Vec2 passScale =
            scaled ? Vec2(static_cast<float>(scene.x) / size.x, static_cast<float>(scene.y) / size.y) : scale;
        glViewport(0, 0, target.x, target.y);
        if (passes.empty() || (passes.front().clear != CameraClear::SolidColor && !skyOverWindow(passes.front()))) {
            // Nothing behind the first camera (or no camera at all): start from black.
            glClearColor(0, 0, 0, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            BeginGpuTimer();
        }
        for (const CameraPass& pass : passes) RenderPass(pass, passScale, target.y);
        if (scaled) {
            UpscaleScene(drawable);
            EndStage(times_.upscale);
        }
        passTarget_ = 0;
        // A scene that changes every frame (driving) is not worth the copy; one that stood still
        // since the frame before is likely to stand still a while (a menu, a paused level).
        sceneCopy_.valid = false;
        if (sameScene && canKeepScene_) CopyWindow(sceneCopy_, drawable);
    }
    list_.NoteUiRedrawn(uiChange ? (*uiChange)[2] * (*uiChange)[3] : drawable.x * drawable.y);
    RenderUi(ui, size, scale, drawable.y, uiChange ? &*uiChange : nullptr);
    // The copy of the whole frame needs only what this frame redrew.
    if (uiChange && frameCopy_.valid) CopyWindowPart(frameCopy_, *uiChange);
    else if (sceneCopy_.valid) CopyWindow(frameCopy_, drawable);
    else frameCopy_.valid = false;
    KeepUi(ui);
    EndGpuTimer();
    EndStage(times_.ui);

    if (const GLenum err = glGetError(); err != GL_NO_ERROR && glErrorsLogged_ < 5) {
        ++glErrorsLogged_;
        Log().error("GL error 0x{:x} in frame {}", err, frame_);
    }
    if (frame_ % 120 == 0) Evict(240);
}

void GlRenderer::ReadGpuTimer() {
    GpuTimer& t = gpuTimer_;
    if (!t.available) return;
    // Results come in the order the queries were issued: read every one the GL has finished.
    while (t.inFlight > 0) {
        GLuint ready = 0;
        glGetQueryObjectuiv(t.queries[t.oldest], GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) break;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(t.queries[t.oldest], GL_QUERY_RESULT, &ns);
        // Zero or past a second is no frame time: a void answer (some drivers give one for a query
        // that began before their first batch of work).
        if (const double ms = static_cast<double>(ns) / 1e6; ms > 0 && ms < 1000) t.result = ms;
        t.oldest = (t.oldest + 1) % GpuTimer::kQueries;
        --t.inFlight;
    }
}

// Opened after the frame's first clear, not before: a software rasteriser skips a batch of work
// with nothing in it, and a query begun there has no start.
void GlRenderer::BeginGpuTimer() {
    GpuTimer& t = gpuTimer_;
    if (!t.pending) return;
    t.pending = false;
    // All in flight (a GL far behind): this frame goes untimed rather than waiting.
    if (!t.available || t.inFlight == GpuTimer::kQueries) return;
    glBeginQuery(kTimeElapsed, t.queries[(t.oldest + t.inFlight) % GpuTimer::kQueries]);
    t.timing = true;
}

void GlRenderer::EndGpuTimer() {
    gpuTimer_.pending = false;
    if (!gpuTimer_.timing) return;
    glEndQuery(kTimeElapsed);
    gpuTimer_.timing = false;
    ++gpuTimer_.inFlight;
}

std::optional<double> GlRenderer::TakeGpuFrameMs() { return std::exchange(gpuTimer_.result, std::nullopt); }

// Copies the window's colour into a texture of the same size, made on first use and resized when
// the drawable changes. On success the copy is valid; if its framebuffer is incomplete, keeping
// scenes is given up until Init runs again.
void GlRenderer::CopyWindow(FrameCopy& copy, glm::ivec2 size) {
    if (!copy.fbo || copy.size != size) {
        if (!copy.fbo) {
            glGenFramebuffers(1, &copy.fbo);
            glGenTextures(1, &copy.texture);
        }
        glBindTexture(GL_TEXTURE_2D, copy.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, copy.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.texture, 0);
        copy.size = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log().warn("frame copy framebuffer incomplete: every frame draws its scene");
            canKeepScene_ = false;
            copy.valid = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    // Framebuffer 0 is the window. Equal rectangles and nearest filtering make an exact copy, and
    // the pixels are depthless, which is enough to lay UI over.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.fbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    copy.valid = true;
}

// Refreshes one rectangle of a copy that must already be valid and of the window's size. r is x,
// y, width and height from the bottom left; the blit wants corners, so the sizes are added.
void GlRenderer::CopyWindowPart(const FrameCopy& copy, glm::ivec4 r) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.fbo);
    glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The other way round, from the copy to the window. A rectangle of no size copies nothing, which
// Draw relies on when no visible UI changed.
void GlRenderer::PasteCopy(const FrameCopy& copy, glm::ivec4 r) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::SetRenderScale(float scale) {
    const float next = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    if (next == renderScale_) return;
    renderScale_ = next;
    drawn_.Clear();  // the same plan draws other pixels
}

void GlRenderer::Finish() { glFinish(); }

void GlRenderer::SetShadowMapSize(int size) {
    size = std::clamp(size, 256, 8192);
    if (size == desc_.shadowMapSize) return;
    desc_.shadowMapSize = size;
    list_.shadowMapSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    drawn_.Clear();
}

glm::ivec2 GlRenderer::SceneSize() const {
    const glm::ivec2 drawable = window_.DrawableSize();
    if (renderScale_ >= 1.0f || sceneTarget_.failed) return drawable;
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.x) * renderScale_))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.y) * renderScale_)))};
}

bool GlRenderer::BindSceneTarget(glm::ivec2 size) {
    SceneTarget& t = sceneTarget_;
    if (t.failed) return false;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (t.size != size) {
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.size = size;
        // Blue-first where the GL has it: the order of a desktop window's pixels, and the one a
        // software rasteriser scales and copies on its fast path (about half the cost at 2400x1080).
        // Desktop GL picks it for an unsized format given blue-first pixels.
        const bool bgra = epoxy_is_desktop_gl() && !t.bgraFailed;
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, bgra ? GL_RGBA : GL_RGBA8, size.x, size.y, 0, bgra ? kBgra : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (bgra) {  // the plain order, then
                t.bgraFailed = true;
                t.size = {0, 0};
                return BindSceneTarget(size);
            }
            Log().warn("scene target framebuffer incomplete: the scene is drawn into the window");
            t.failed = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    return true;
}

// Bilinear: at 0.5 to 1 of the window a pixel of the scene spreads over one to two of the window's,
// which keeps edges smooth where nearest sampling would make them stair-stepped and crawl. Drawn as
// one triangle over the window rather than blitted: a software rasteriser's blit is a general path
// (any formats, any rectangles) that costs about three times this plain textured draw.
void GlRenderer::UpscaleScene(glm::ivec2 drawable) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    programs_->upscale.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget_.color);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Back to the empty state, so CopyWindow would make everything anew. Needs the context that made
// the objects.
void GlRenderer::DeleteCopy(FrameCopy& copy) {
    glDeleteFramebuffers(1, &copy.fbo);
    glDeleteTextures(1, &copy.texture);
    copy = {};
}

// Finds the rectangle that covers every UI quad that changed since KeepUi, in drawable pixels from
// the bottom left. No value means redraw the whole UI; a rectangle of zeros means nothing visible
// changed.
std::optional<glm::ivec4> GlRenderer::UiChange(const UiDrawList& ui, Vec2 scale, glm::ivec2 drawable) const {
    // Quads are compared place by place, and with one added or removed the places no longer
    // correspond.
    if (ui.quads.size() != keptUi_.size()) return std::nullopt;
    // Starts inside out, so the first quad added sets all four edges, and x1 < x0 at the end tells
    // that none was.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    auto add = [&](const UiQuad& q) {
        UiRect r = q.rect;
        if (q.clip.width >= 0) {  // only what its clip lets through
            const float l = std::max(r.x, q.clip.x), t = std::max(r.y, q.clip.y);
            const float rr = std::min(r.x + r.width, q.clip.x + q.clip.width);
            const float b = std::min(r.y + r.height, q.clip.y + q.clip.height);
            // Clipped away completely, so it has no part in what is seen.
            if (rr <= l || b <= t) return;
            r = {l, t, rr - l, b - t};
        }
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
    };
    auto same = [](const UiRect& a, const UiRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    for (size_t i = 0; i < ui.quads.size(); ++i) {
        const UiQuad &now = ui.quads[i], &was = keptUi_[i];
        // By id and version instead of by pointer: the kept texture may be gone by now, and a new
        // one may sit at its address. The kept pointer is never followed.
        const std::pair<uint64_t, uint64_t> texture =
            now.texture ? std::pair{now.texture->Id(), now.texture->Version()} : std::pair<uint64_t, uint64_t>{0, 0};
        if (texture == keptUiTextures_[i] && same(now.rect, was.rect) && same(now.uv, was.uv) &&
            same(now.clip, was.clip) && now.color == was.color)
            continue;
        // Both places count: the new one has to be drawn and the old one uncovered.
        add(now);
        add(was);
    }
    if (x1 < x0) return glm::ivec4(0, 0, 0, 0);  // nothing visible changed
    // To window pixels, a pixel wider each side for filtering, GL's rows counted from the bottom.
    const int l = std::max(0, static_cast<int>(std::floor(x0 * scale.x)) - 1);
    const int r = std::min(drawable.x, static_cast<int>(std::ceil(x1 * scale.x)) + 1);
    const int t = std::max(0, static_cast<int>(std::floor(y0 * scale.y)) - 1);
    const int b = std::min(drawable.y, static_cast<int>(std::ceil(y1 * scale.y)) + 1);
    // The change lies wholly outside the window.
    if (r <= l || b <= t) return glm::ivec4(0, 0, 0, 0);
    // Past half the window, drawing it all costs about the same and needs no bookkeeping.
    if (static_cast<int64_t>(r - l) * (b - t) * 2 > static_cast<int64_t>(drawable.x) * drawable.y) return std::nullopt;
    return glm::ivec4(l, drawable.y - b, r - l, b - t);
}

// Remembers the quads with their textures' ids and versions, taken now while the textures exist.
// The two lists run in parallel and are read by the same index in UiChange.
void GlRenderer::KeepUi(const UiDrawList& ui) {
    keptUi_ = ui.quads;
    keptUiTextures_.clear();
    for (const UiQuad& q : ui.quads)
        keptUiTextures_.push_back(q.texture ? std::pair{q.texture->Id(), q.texture->Version()}
                                            : std::pair<uint64_t, uint64_t>{0, 0});
}

bool GlRenderer::RecreateGlObjects() {
    for (auto& slot : programs_->mesh)
        if (slot) slot->program.Forget();
    for (GlProgram* p : {&programs_->shadow, &programs_->sky, &programs_->sun, &programs_->particle, &programs_->ui,
                         &programs_->upscale})
        p->Forget();
    programs_ = std::make_unique<Programs>();
    meshes_.clear();
    textures_.clear();
    instanceVbo_ = emptyVao_ = streamVao_ = streamVbo_ = uiVao_ = uiVbo_ = shadowFbo_ = shadowTexture_ = 0;
    sceneCopy_ = {};
    frameCopy_ = {};
    sceneTarget_ = {};
    gpuTimer_ = {};
    drawn_.Clear();
    glErrorsLogged_ = 0;
    if (!Init()) {
        Log().error("the renderer could not be set up again on the new GL context");
        return false;
    }
    Log().info("renderer set up again on a new GL context");
    return true;
}

// Drops what the latest drawn frame did not use and returns how many meshes and textures went.
// After a frame that pasted its scene, the scene's own meshes count as unused too; they are
// uploaded again when needed.
std::pair<size_t, size_t> GlRenderer::DropUnusedGlObjects() {
    const size_t meshes = meshes_.size(), textures = textures_.size();
    Evict(0);
    return {meshes - meshes_.size(), textures - textures_.size()};
}

// Meshes and textures not drawn for a while (their owners are usually gone) give their GL memory back.
void GlRenderer::Evict(uint64_t keepFrames) {
    // Erasing returns the next entry, so the loop steps forward only when it keeps one. lastUsed
    // is never ahead of frame_, so the unsigned difference cannot wrap.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The white texture stays whatever its age, as it stands in for every missing one.
        if (frame_ - it->second.lastUsed > keepFrames && it->first != white_->Id()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads the back buffer as RGBA rows from the top down. Call it after drawing and before the swap,
// which leaves the back buffer undefined. False for a drawable without area, with the outputs
// untouched, or on a GL error.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const glm::ivec2 d = window_.DrawableSize();
    if (d.x <= 0 || d.y <= 0) return false;
    width = d.x;
    height = d.y;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom-up.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // The first output row comes from the last one read: with a height of 3, row 0 is raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::Screenshot(const std::string& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log().warn("screenshot: the frame could not be read");
        return false;
    }
    // Opaque: the window has no alpha, whatever the UI blended into the channel.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::string why;
    const bool ok = WritePng(path, w, h, pixels.data(), &why);
    if (!ok) Log().error("screenshot: cannot write {}: {}", path, why);
    return ok;
}

}  // namespace engine::render
