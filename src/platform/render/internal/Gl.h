#pragma once
// The GL entry points. On the desktop libepoxy resolves them for whichever context the window
// made (OpenGL 3.3 core, or OpenGL ES 3.0 when checking the browser's feature set); in the
// browser emscripten's GLES 3 headers map them onto WebGL 2.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

/// Whether the current context is OpenGL ES (WebGL 2 in a browser). The renderer keeps to
/// what both have; only the shaders' first lines differ.
inline bool IsEs() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

/// The context's version times ten (33 for 3.3, 30 for ES 3.0).
inline int Version() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace platform::gl
