// GL resources of the renderer: programs, buffers, textures, vertex arrays and render targets.
#include "platform/render/internal/GlRendererImpl.h"
#include "platform/render/internal/MipChain.h"

namespace platform {

using namespace gl;

namespace gl {

// Returns the shader's name, or 0 on failure, which GL never hands out as a shader name. Error
// text is appended to log, not assigned, so one string can gather the messages of several stages
// and programs.
GLuint Compile(GLenum type, const char* src, std::string& log) {
  const GLuint s = glCreateShader(type);
  // The prelude goes first because GLSL wants its #version line before everything else, and the
  // stage sources carry none. With a null length array, glShaderSource reads both strings up to
  // their terminating zero.
  const char* parts[2] = {IsEs() ? shaders::kPreludeEs : shaders::kPreludeCore, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log += buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from two stage sources and returns 0 on failure, with the reason added to log.
// No GL object outlives a failed call.
GLuint Link(const char* vs, const char* fs, std::string& log) {
  // Both stages are compiled before either is checked, so one run reports the errors of both.
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, log), f = Compile(GL_FRAGMENT_SHADER, fs, log);
  if (!v || !f) {
    // The stage that did compile is not needed any more.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; it goes away together with the program.
  // Without these two calls the shader objects would outlive the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    log += buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace gl

// Needs a current GL context. Programs come first, then vertex arrays and buffers, the shadow map
// and the particle dot. A false return means that a required part could not be made and that the
// steps after it did not run.
bool GLRenderer::Impl::Init() {
  // The version is major times ten plus minor: 33 is 3.3, which the message takes apart again as
  // 33 / 10 and 33 % 10.
  if (gl::Version() < (IsEs() ? 30 : 33)) {
    Log::Error(std::string("renderer: ") + (IsEs() ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
               " is needed, the context gives " + std::to_string(gl::Version() / 10) + "." +
               std::to_string(gl::Version() % 10));
    return false;
  }
  std::string log;
  meshProgram.id = gl::Link(shaders::kMeshVertex, shaders::kMeshFragment, log);
  // Without shadows its compiled form would only take memory.
  const bool shadows = options.shadowMapSize > 0;
  if (shadows) madeShadowMapSize = options.shadowMapSize;
  if (shadows) shadowProgram.id = gl::Link(shaders::kMeshVertex, shaders::kShadowFragment, log);
  skyProgram.id = gl::Link(shaders::kSkyVertex, shaders::kSkyFragment, log);
  quadProgram.id = gl::Link(shaders::kQuadVertex, shaders::kQuadFragment, log);
  uiProgram.id = gl::Link(shaders::kUiVertex, shaders::kQuadFragment, log);
  presentProgram.id = gl::Link(shaders::kPresentVertex, shaders::kPresentFragment, log);
  // Checked only after every link was tried, so the log holds the errors of all the programs at
  // once. A missing shadow program counts as a failure only when shadows were asked for.
  if (!meshProgram.id || (shadows && !shadowProgram.id) || !skyProgram.id || !quadProgram.id || !uiProgram.id ||
      !presentProgram.id) {
    Log::Error("renderer: shader build failed: " + log);
    return false;
  }
  meshProgram.Init();
  if (shadows) shadowProgram.Init();
  skyInvViewProj = skyProgram.Loc("u_InverseViewProj");
  skyTop = skyProgram.Loc("u_Top");
  skyHorizon = skyProgram.Loc("u_Horizon");
  quadViewProj = quadProgram.Loc("u_ViewProj");
  quadTexture = quadProgram.Loc("u_Texture");
  quadFlip = quadProgram.Loc("u_FlipV");
  quadAlphaOnly = quadProgram.Loc("u_AlphaOnly");
  uiScreen = uiProgram.Loc("u_ScreenSize");
  uiTexture = uiProgram.Loc("u_Texture");
  uiFlip = uiProgram.Loc("u_FlipV");
  uiAlphaOnly = uiProgram.Loc("u_AlphaOnly");

  // Stays without attributes: the core profile does not draw without a bound vertex array, even
  // when the vertex shader works from gl_VertexID alone, as the present program does.
  glGenVertexArrays(1, &emptyVao);
  instanceRing.Init();
  quadRing.Init();
  uiRing.Init();
  skinRing.Init();
  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadIbo);
  glBindVertexArray(quadVao);
  // The element buffer binding belongs to the bound vertex array, so it has to come after
  // glBindVertexArray. quadVao and uiVao both record the same index buffer this way.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
  // Unbound so that later element buffer bindings do not change what uiVao has recorded.
  glBindVertexArray(0);
  EnsureQuadIndices(1024);

  // Shadow map: depth texture with hardware comparison (filtered PCF). Size 0 turns shadows
  // off; the sampler still gets a (1x1) texture.
  const int shadowSize = std::max(1, options.shadowMapSize);
  glGenTextures(1, &shadowTex);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shaders read this map through sampler2DShadow, whose result is undefined without compare
  // mode. With GL_LEQUAL a tap gives 1 where the fragment's depth is not beyond the stored one,
  // thus lit, and linear filtering blends the comparison results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  // No colour attachment: no colour is drawn or read (glDrawBuffers, not the desktop-only
  // glDrawBuffer, so the same call serves WebGL 2).
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk) {
    Log::Error("renderer: the shadow map target is not supported");
    return false;
  }

  // Particle dot: a soft round spot.
  softDot = std::make_shared<Texture>(64, 64, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The centre lies between pixels 31 and 32, hence 31.5. Dividing by 31.5 makes d 0 at the
      // centre, 1 at the middle of each edge and about 1.41 in the corners, where the clamp below
      // gives alpha 0.
      const float d = glm::length(Vec2(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f)) / 31.5f;
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // The factor 2.5 saturates the middle: at d = 0.5, a is 0.5 and alpha 0.625, while for d
      // below about 0.37 alpha is a full 1. The colour stays white even where alpha is 0, so
      // filtering does not darken the rim.
      softDot->SetPixel(x, y, Vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, a * a * 2.5f)));
    }
  softDot->Apply();
  return true;
}

// Must run while the renderer's context is still current, since every delete acts on that context.
// Queued releases go first.
void GLRenderer::Impl::Shutdown() {
  DeletePending();
  DestroyTarget(screen);
  DestroyTarget(scaled);
  instanceRing.Destroy();
  quadRing.Destroy();
  uiRing.Destroy();
  skinRing.Destroy();
  glDeleteBuffers(1, &quadIbo);
  GLuint vaos[] = {emptyVao, quadVao, uiVao};
  glDeleteVertexArrays(3, vaos);
  glDeleteTextures(1, &shadowTex);
  glDeleteFramebuffers(1, &shadowFbo);
  for (GLuint p : {meshProgram.id, shadowProgram.id, skyProgram.id, quadProgram.id, uiProgram.id, presentProgram.id})
    if (p) glDeleteProgram(p);
}

// Carries out the GL deletes that GpuHandle has queued, and needs the context to be current. The
// meaning of ids depends on the kind and must match the order in which TextureId, MeshVao,
// SkinnedVao and TargetFor fill them.
void GLRenderer::Impl::DeletePending() {
  auto& pending = GpuHandle::PendingReleases();
  for (const auto& p : pending) {
    switch (p.kind) {
      case GpuHandle::Kind::Texture:
        // Its texture is gone: the entry's pointer must not be followed again.
        remakeable.erase(
            std::remove_if(remakeable.begin(), remakeable.end(), [&](const auto& e) { return e.second == p.ids[0]; }),
            remakeable.end());
        glDeleteTextures(1, &p.ids[0]);
        break;
      case GpuHandle::Kind::Mesh: {
        // The second vertex array exists only for meshes that went through SkinnedVao; ids[3] is 0
        // for the others, and then just one name is passed.
        const GLuint vaos[2] = {p.ids[0], p.ids[3]};
        glDeleteVertexArrays(vaos[1] ? 2 : 1, vaos);
        const GLuint b[2] = {p.ids[1], p.ids[2]};
        glDeleteBuffers(2, b);
        break;
      }
      case GpuHandle::Kind::RenderTexture: {
        // The ids are put back into a Target in the order TargetFor stored them, so DestroyTarget
        // can free all six objects.
        Target t;
        t.fbo = p.ids[0];
        t.color = p.ids[1];
        t.depth = p.ids[2];
        t.msaaFbo = p.ids[3];
        t.msaaColor = p.ids[4];
        t.msaaDepth = p.ids[5];
        DestroyTarget(t);
        break;
      }
    }
  }
  pending.clear();
}

// Makes sure the shared index buffer covers at least this many quads; it never shrinks. Callers
// must lay out four vertices per quad in order around its edge.
void GLRenderer::Impl::EnsureQuadIndices(size_t quads) {
  if (quads <= quadIndexQuads) return;
  // At least doubling keeps regrowth rare: asking for 1025 quads when 1024 are there makes 2048.
  quads = std::max(quads, quadIndexQuads * 2);
  std::vector<uint32_t> idx(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    const uint32_t b = static_cast<uint32_t>(q * 4);
    // Two triangles share the diagonal from the first to the third corner. Quad 2 starts at vertex
    // 8 and gets 8, 9, 10 and 8, 10, 11.
    const uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(tri, tri + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // With no vertex array bound, the binding below cannot replace the index buffer of whichever one
  // was in use. The buffer keeps its name when refilled, so quadVao and uiVao need no update.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  quadIndexQuads = quads;
}

// Returns the GL name for a texture and leaves it bound on the active texture unit, creating it or
// sending its content again when needed. A null pointer stands for the white texture.
GLuint GLRenderer::Impl::TextureId(const Texture* tex) {
  if (!tex) tex = Texture::White().get();
  GpuHandle& h = tex->gpu();
  // A handle from another context is dropped without a delete, because its names mean nothing in
  // this one and could belong to other objects here.
  if (!h.ValidFor(context)) {
    h = GpuHandle{};
    glGenTextures(1, &h.ids[0]);
    h.context = context;
    // Only textures that can produce their pixels again are listed for ReleaseUnusedTextures. The
    // id is kept beside the pointer so that an entry can be recognised as outdated later.
    if (tex->CanRemakePixels() && options.unusedTextureFrames > 0) remakeable.emplace_back(tex, h.ids[0]);
  }
  // Stamped on every request, not just on uploads, as ReleaseUnusedTextures measures idleness from
  // it.
  h.lastUsed = frameIndex;
  glBindTexture(GL_TEXTURE_2D, h.ids[0]);
  if (h.version != tex->version()) {
    // Rows are tightly packed. At GL's default alignment of 4, a one-channel row 5 texels wide
    // would be read as 8 bytes and the image would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t texels = static_cast<size_t>(tex->width()) * static_cast<size_t>(tex->height());
    // Too few bytes for the size count as no pixels: storage is then allocated from a null
    // pointer, with undefined content, instead of reading past the end.
    const bool hasPixels = tex->pixels().size() >= texels * 4;
    const bool point = tex->filter == Texture::Filter::Point;
    const GLint internal = tex->alphaOnly ? GL_R8 : GL_RGBA8;
    const GLenum format = tex->alphaOnly ? GL_RED : GL_RGBA;
    const auto upload = [&](int level, int w, int h, const uint8_t* bytes) {
      glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, GL_UNSIGNED_BYTE, bytes);
    };
    const uint8_t* base = hasPixels ? tex->pixels().data() : nullptr;
    if (tex->alphaOnly) {
      alphaScratch.resize(hasPixels ? texels : 0);
      // Pixels are kept as RGBA, so texel i has its alpha at byte i * 4 + 3; for texel 2 that is
      // byte 11.
      for (size_t i = 0; i < alphaScratch.size(); ++i) alphaScratch[i] = tex->pixels()[i * 4 + 3];
      base = hasPixels ? alphaScratch.data() : nullptr;
      // Sampled as white with the red channel as alpha by the programs that draw it (not
      // every platform has texture swizzles).
    }
    upload(0, tex->width(), tex->height(), base);
    // The levels are made here rather than by glGenerateMipmap, which on a software
    // rasteriser draws them and compiles a shader for each new format and size class.
    // Point-filtered textures never read a level below the first; one without pixels yet
    // (its content is drawn into it) samples only that one.
    const bool levels = !point && base;
    // A maximum level of 0 keeps the texture complete with its first level alone, even under the
    // mipmapping filter set below. 1000 is GL's default and lets the whole chain count.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels ? 1000 : 0);
    if (levels) MipChain::ForEachLevel(base, tex->width(), tex->height(), tex->alphaOnly ? 1 : 4, upload);
    // Swapping with an empty vector gives the memory back, which clear() would not. It must come
    // after the levels are made, because base may point into this buffer.
    std::vector<uint8_t>().swap(alphaScratch);
    // The last use of the pixels is behind us here; base may point into them as well, so this
    // cannot move above the uploads.
    if (!tex->keepPixels) tex->ReleasePixels();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    h.version = tex->version();
  }
  return h.ids[0];
}

// Frees textures that were not requested for unusedTextureFrames frames. It follows the raw
// pointers in remakeable, so DeletePending has to have removed the entries of destroyed textures
// before this runs.
void GLRenderer::Impl::ReleaseUnusedTextures() {
  const auto unused = static_cast<uint64_t>(options.unusedTextureFrames);
  // The look comes every 60 frames, or more often when the limit is shorter: 300 gives every 60,
  // 20 gives every 20. Testing for 0 first also keeps the modulo from dividing by zero.
  if (unused == 0 || frameIndex % std::min<uint64_t>(unused, 60) != 0) return;  // a look a second
  for (size_t i = 0; i < remakeable.size();) {
    GpuHandle& h = remakeable[i].first->gpu();
    // With a limit of 300, a texture last used in frame 100 is kept through frame 400 and goes at
    // the next look, frame 420.
    if (h.ValidFor(context) && h.ids[0] == remakeable[i].second && h.lastUsed + unused >= frameIndex) {
      ++i;
      continue;
    }
    // An entry whose id or context no longer matches is outdated: it just leaves the list, and the
    // handle's present texture is not touched.
    if (h.ValidFor(context) && h.ids[0] == remakeable[i].second) {
      glDeleteTextures(1, &h.ids[0]);
      h = GpuHandle{};  // uploaded again, from pixels made again, when next drawn
    }
    // The last entry fills the gap, and i stays where it is so that the moved entry gets checked
    // too. The order of the list carries no meaning.
    remakeable[i] = remakeable.back();
    remakeable.pop_back();
  }
}

// Returns the mesh's vertex array and leaves it bound. Vertices and indices are sent again only
// when the mesh's version differs from the one last uploaded.
GLuint GLRenderer::Impl::MeshVao(const Mesh& mesh) {
  GpuHandle& h = mesh.gpu();
  if (!h.ValidFor(context)) {
    h = GpuHandle{};
    glGenVertexArrays(1, &h.ids[0]);
    glGenBuffers(1, &h.ids[1]);
    glGenBuffers(1, &h.ids[2]);
    h.context = context;
  }
  glBindVertexArray(h.ids[0]);
  if (h.version != mesh.version()) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    meshUpload.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      MeshVertex& mv = meshUpload[i];
      mv.position = v[i];
      // Normals and texture coordinates may be shorter than the positions, or empty; the missing
      // ones become straight up and (0, 0).
      mv.normal = i < n.size() ? n[i] : kUp;
      mv.uv = i < uv.size() ? uv[i] : Vec2(0.0f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, h.ids[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshUpload.size() * sizeof(MeshVertex)), meshUpload.data(),
                 GL_STATIC_DRAW);
    // Recorded in the vertex array bound above, so drawing needs no index buffer binding of its
    // own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ids[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * 4), mesh.indices().data(),
                 GL_STATIC_DRAW);
    const auto attrib = [](GLuint loc, int size, size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 2, offsetof(MeshVertex, uv));
    // Locations 5 to 8 hold the columns of the instance's model matrix and 9 the extra values.
    // Divisor 1 advances them once per instance. Their pointers are not set here: the drawing code
    // must aim them at its instance data before it draws.
    for (GLuint loc = 5; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    h.version = mesh.version();
    // Only after both uploads, which read the mesh's own arrays.
    if (!mesh.keepData) mesh.ReleaseData();
  }
  return h.ids[0];
}

// Returns a second vertex array for the mesh that takes its vertices from skinRing but shares the
// mesh's index buffer. The pointers are set anew on each call, so when characters share a mesh,
// each must be drawn before the next call for that mesh.
GLuint GLRenderer::Impl::SkinnedVao(const Mesh& mesh, int baseVertex) {
  MeshVao(mesh);  // uploads the indices
  GpuHandle& h = mesh.gpu();
  if (!h.ids[3]) {
    glGenVertexArrays(1, &h.ids[3]);
    glBindVertexArray(h.ids[3]);
    // A vertex array starts without an index buffer, so the mesh's own is recorded here once;
    // refilling that buffer in MeshVao keeps its name and so this link.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ids[2]);
    for (GLuint loc : {0u, 1u, 2u}) glEnableVertexAttribArray(loc);
    for (GLuint loc = 5; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }
  glBindVertexArray(h.ids[3]);
  // This frame's skinned vertices live in the ring buffer uploaded last; the attributes start
  // at the character's first vertex (the indices stay the mesh's own; base-vertex draws are
  // not there on every platform).
  glBindBuffer(GL_ARRAY_BUFFER, skinRing.buffer());
  const size_t base = static_cast<size_t>(baseVertex) * sizeof(MeshVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(base + offsetof(MeshVertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(base + offsetof(MeshVertex, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(base + offsetof(MeshVertex, uv)));
  return h.ids[3];
}

// GL ignores the name 0 in its delete calls, so partly built, empty and window targets can be
// passed too. The reset makes a second call harmless and lets callers test fbo for 0.
void GLRenderer::Impl::DestroyTarget(Target& t) {
  GLuint fbos[2] = {t.fbo, t.msaaFbo};
  glDeleteFramebuffers(2, fbos);
  glDeleteTextures(1, &t.color);
  GLuint rbs[3] = {t.depth, t.msaaColor, t.msaaDepth};
  glDeleteRenderbuffers(3, rbs);
  t = Target{};
}

// Replaces whatever t held, so its names must be live or 0. On false the incomplete objects stay
// in t, and the caller has to pass it to DestroyTarget. The framebuffer binding ends up at 0
// either way.
bool GLRenderer::Impl::BuildTarget(Target& t, int w, int h, int msaaSamples) {
  DestroyTarget(t);
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There is only one level, and GL's default minifying filter expects mipmaps; without this line
  // the texture would be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && msaaSamples > 1) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is cut to what the driver allows: 8 asked for with a limit of 4 gives 4. If 1 is
    // left, no multisampled half is made.
    const int samples = std::min(msaaSamples, static_cast<int>(maxSamples));
    if (samples > 1) {
      glGenRenderbuffers(1, &t.msaaColor);
      glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glGenRenderbuffers(1, &t.msaaDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      glGenFramebuffers(1, &t.msaaFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        t.samples = samples;
      } else {  // no multisampling here: draw straight into the texture
        GLuint fb = t.msaaFbo;
        glDeleteFramebuffers(1, &fb);
        GLuint rbs[2] = {t.msaaColor, t.msaaDepth};
        glDeleteRenderbuffers(2, rbs);
        // Zeroed so that Resolve skips this target and DestroyTarget does not delete the names
        // twice. The plain framebuffer is still complete, so the build counts as a success.
        t.msaaFbo = t.msaaColor = t.msaaDepth = 0;
      }
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// Gives the GL target of a render texture, or null when it is absent or outdated and create is
// false, or when building fails. The result points to a per-thread static that a later call
// overwrites, so it must be copied if two targets are needed together.
Target* GLRenderer::Impl::TargetFor(const RenderTexture& rt, bool create) {
  GpuHandle& h = rt.gpu();
  if (h.ValidFor(context) && h.version == rt.version()) {
    static thread_local Target t;
    t.fbo = h.ids[0];
    t.color = h.ids[1];
    t.depth = h.ids[2];
    t.msaaFbo = h.ids[3];
    t.msaaColor = h.ids[4];
    t.msaaDepth = h.ids[5];
    t.width = rt.width();
    t.height = rt.height();
    return &t;
  }
  if (!create) return nullptr;
  // A target of this context with an old version is released before its ids are overwritten below;
  // otherwise its objects would have no owner left to free them.
  if (h.ValidFor(context)) GpuHandle::Release(GpuHandle::Kind::RenderTexture, h);
  static thread_local Target t;
  t = Target{};
  if (!BuildTarget(t, rt.width(), rt.height(), options.msaaSamples)) {
    DestroyTarget(t);
    return nullptr;
  }
  h.ids[0] = t.fbo;
  h.ids[1] = t.color;
  h.ids[2] = t.depth;
  h.ids[3] = t.msaaFbo;
  h.ids[4] = t.msaaColor;
  h.ids[5] = t.msaaDepth;
  h.context = context;
  h.version = rt.version();
  return &t;
}

// Copies the multisampled colour into the texture that gets sampled or read; depth is not copied.
// Targets without a multisampled half already draw into the texture. Both rectangles must be
// equal, as a multisample resolve cannot scale.
void GLRenderer::Impl::Resolve(const Target& t) {
  if (!t.msaaFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
  glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The blit needed separate read and draw bindings; this puts the target's drawing framebuffer
  // back on both.
  glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo());
}

// Copies a target's colour into out, resizing it when the sizes differ. It reads the plain
// framebuffer, so a multisampled target must have gone through Resolve first. glReadPixels waits
// for the GPU to finish the drawing it depends on.
bool GLRenderer::Impl::ReadTarget(const Target& t, Texture& out) {
  if (!t.fbo && !t.isScreen) return false;
  if (out.width() != t.width || out.height() != t.height) out.Resize(t.width, t.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glReadBuffer(t.isScreen ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t>& px = out.pixels();
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; textures are stored top row first.
  const size_t row = static_cast<size_t>(t.width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in, stopping at the middle: with 5 rows, 0 and 4 then 1 and 3
  // change places, and row 2 stays.
  for (int y = 0; y < t.height / 2; ++y) {
    uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    uint8_t* b = px.data() + static_cast<size_t>(t.height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  out.Apply();
  return true;
}

// Refreshes the window's size and decides whether the scene goes straight into it or into a scaled
// target. SceneTarget and PresentScaled both follow that decision through scaled.fbo, so this has
// to run before them.
void GLRenderer::Impl::EnsureScreen() {
  const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
  // The window's framebuffer (multisampled by the window when it can be): drawing straight
  // into it saves a full-screen copy per frame.
  screen = Target{};
  screen.isScreen = true;
  screen.width = w;
  screen.height = h;
  const float scale = std::clamp(options.renderScale, 0.25f, 1.0f);
  // A multisampled window cannot take a scaled copy: such a window draws at full size. One
  // without a depth buffer, or without the multisampling asked for since it opened, always
  // takes a copy.
  const bool multisampled = ScreenIsMultisampled();
  const int samples = multisampled ? 1 : std::max(1, options.sceneSamples);
  if ((scale > 0.999f && ScreenHasDepth() && samples == 1) || multisampled) {
    if (scaled.fbo) DestroyTarget(scaled);
    return;
  }
  // A 1920x1080 window at scale 0.75 gets a 1440x810 target. The lower bound of 1 keeps tiny
  // windows from asking for an empty texture.
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
  // Compares with the sample count asked for, not the one obtained: BuildTarget may settle for
  // fewer, and comparing that would rebuild the target on every call.
  if (scaled.fbo && scaled.width == sw && scaled.height == sh && scaledSamplesAsked == samples) return;
  scaledSamplesAsked = samples;
  // After a failure scaled.fbo is 0, so the scene falls back to the window, and the next call that
  // wants a copy tries again.
  if (!BuildTarget(scaled, sw, sh, samples)) DestroyTarget(scaled);
}

// Turns shadows on after a start without them. If a map already has its real size, that one is
// kept and size is ignored. The program is built only once, even if this is called again.
bool GLRenderer::Impl::EnableShadows(int size) {
  if (madeShadowMapSize > 0) return true;
  if (!ok || size <= 0) return false;
  if (!shadowProgram.id) {
    std::string log;
    shadowProgram.id = gl::Link(shaders::kMeshVertex, shaders::kShadowFragment, log);
    if (!shadowProgram.id) {
      Log::Error("renderer: shadow shader build failed: " + log);
      return false;
    }
    shadowProgram.Init();
  }
  // The map's texture and target were made at start-up (1x1 without shadows): it takes its size.
  GLint bound = 0;
  // The caller's texture binding on the active unit is saved and put back, so this can be called
  // between other texture work.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  // Giving the same texture new storage keeps it attached to shadowFbo, so the framebuffer needs
  // no change.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  madeShadowMapSize = size;
  return true;
}

bool GLRenderer::Impl::ScreenIsMultisampled() {
  // A negative value means not asked yet. The query describes the bound framebuffer, so the
  // window's is bound first and stays bound after the first call.
  if (screenSampleBuffers < 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &screenSampleBuffers);
  }
  return screenSampleBuffers > 0;
}

bool GLRenderer::Impl::ScreenHasDepth() {
  if (screenDepth < 0) {
    // Asking a missing attachment for its size is an error: its type says whether it is there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    screenDepth = type != GL_NONE ? 1 : 0;
  }
  return screenDepth > 0;
}

GLRenderer::Impl::Target& GLRenderer::Impl::SceneTarget() { return scaled.fbo ? scaled : screen; }

// Stretches the scaled scene over the window; does nothing when the scene was drawn there
// directly. A multisampled scene must be resolved first, because scaled.color is what gets
// sampled.
void GLRenderer::Impl::PresentScaled() {
  if (!scaled.fbo) return;
  // Drawn rather than blitted: a scaled blit is a shader of the driver's own, which a
  // software rasteriser compiles anew in every process (40 ms of the first frame), while
  // this program's compiled form is kept in the driver's shader cache. Both sample the
  // reduced scene bilinearly at each window pixel's centre.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(presentProgram.id);
  // The program's sampler is never set and so keeps its initial value, unit 0, which is why the
  // texture must be bound there.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scaled.color);
  glBindVertexArray(emptyVao);
  // Vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole
  // window without vertex data or a diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth test and culling are switched on again for the drawing that follows; blending stays off.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  building.drawCalls++;
}

}  // namespace platform
