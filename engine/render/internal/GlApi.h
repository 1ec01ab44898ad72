#pragma once
// The GL functions the renderer calls. On the desktop and on phones libepoxy loads them; in the
// browser WebGL 2 is OpenGL ES 3.0 and emscripten links its functions directly, so the few queries
// the renderer asks of libepoxy are answered here from the context itself.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

inline bool epoxy_is_desktop_gl() { return false; }
// WebGL 2 has no timer queries; the renderer asks for results only on desktop GL.
inline void glGetQueryObjectui64v(GLuint, GLenum, GLuint64* value) { *value = 0; }
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}
#else
#include <epoxy/gl.h>
#endif
