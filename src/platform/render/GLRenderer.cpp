#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/internal/GlShaders.h"

namespace platform {

namespace {

struct Instance {
  Mat4 model;
  Vec4 extra;  // y: receives shadows
};

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct DrawItem {
  const Mesh* mesh;
  const Material* material;
  uint32_t subMesh;
  int baseVertex;  // skinned: first vertex in the frame's skinned vertex buffer; -1 static
  float depth;     // view distance (transparent ordering)
  Instance instance;
  bool skinned() const { return baseVertex >= 0; }
};

// A render target: a multisampled buffer resolved into a texture, or the texture directly.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;              // resolved (or only) target
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;  // when samples > 1
  int width = 0, height = 0, samples = 1;
  bool isScreen = false;  // the window's own framebuffer (name 0)
  GLuint drawFbo() const { return msaaFbo ? msaaFbo : fbo; }
};

struct Plane {
  Vec3 n;
  float d;
};

struct Frustum {
  Plane planes[6];
  bool Visible(const Bounds& b) const {
    for (const Plane& p : planes) {
      const float r = b.extents.x * std::abs(p.n.x) + b.extents.y * std::abs(p.n.y) + b.extents.z * std::abs(p.n.z);
      if (glm::dot(p.n, b.center) + p.d < -r) return false;
    }
    return true;
  }
  static Frustum From(const Mat4& m) {
    Frustum f;
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vec4 rows[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) {
      const float len = glm::length(Vec3(rows[i]));
      f.planes[i] = {Vec3(rows[i]) / len, rows[i].w / len};
    }
    return f;
  }
};

GLuint Compile(GLenum type, const char* src, std::string& log) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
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

GLuint Link(const char* vs, const char* fs, std::string& log) {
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

// Uniform locations of one program, looked up once.
struct Program {
  GLuint id = 0;
  GLint Loc(const char* name) const { return glGetUniformLocation(id, name); }
};

struct MeshProgram : Program {
  GLint viewProj, lightViewProj, texScale, color, texture, hasTexture, lit, rim, emission, lightDir, lightColor,
      ambientSky, ambientGround, cameraPos, hazeColor, hazeStart, hazeEnd, useShadow, shadowTaps, shadowStrength,
      shadowMap;
  void Init() {
    viewProj = Loc("u_ViewProj");
    lightViewProj = Loc("u_LightViewProj");
    texScale = Loc("u_TexScale");
    color = Loc("u_Color");
    texture = Loc("u_Texture");
    hasTexture = Loc("u_HasTexture");
    lit = Loc("u_Lit");
    rim = Loc("u_Rim");
    emission = Loc("u_Emission");
    lightDir = Loc("u_LightDir");
    lightColor = Loc("u_LightColor");
    ambientSky = Loc("u_AmbientSky");
    ambientGround = Loc("u_AmbientGround");
    cameraPos = Loc("u_CameraPos");
    hazeColor = Loc("u_HazeColor");
    hazeStart = Loc("u_HazeStart");
    hazeEnd = Loc("u_HazeEnd");
    useShadow = Loc("u_UseShadow");
    shadowTaps = Loc("u_ShadowTaps");
    shadowStrength = Loc("u_ShadowStrength");
    shadowMap = Loc("u_ShadowMap");
  }
};

}  // namespace

// Per-frame vertex data goes through a ring of buffers guarded by fences: a buffer is
// rewritten only once the GPU has finished with it, so uploads neither stall nor allocate
// new storage every frame.
struct StreamRing {
  static constexpr int kSlots = 8;
  GLuint buffers[kSlots] = {};
  size_t capacity[kSlots] = {};
  GLsync fences[kSlots] = {};
  int next = 0, current = 0;

  void Init() { glGenBuffers(kSlots, buffers); }
  void Destroy() {
    for (GLsync& f : fences)
      if (f) glDeleteSync(f);
    glDeleteBuffers(kSlots, buffers);
  }
  /// Copies `bytes` into the next free buffer, left bound to GL_ARRAY_BUFFER.
  GLuint Upload(const void* data, size_t bytes) {
    current = next;
    next = (next + 1) % kSlots;
    if (GLsync f = fences[current]) {
      glClientWaitSync(f, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      glDeleteSync(f);
      fences[current] = nullptr;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers[current]);
    if (bytes > capacity[current]) {
      capacity[current] = std::max({bytes, capacity[current] * 2, size_t{64 * 1024}});
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity[current]), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    return buffers[current];
  }
  GLuint buffer() const { return buffers[current]; }
  /// Marks the buffer last uploaded as in use by the commands issued so far.
  void Fence() {
    if (!fences[current]) fences[current] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }
};

struct GLRenderer::Impl {
  Engine& engine;
  Options options;
  bool ok = false;
  uint32_t context = 0;

  MeshProgram meshProgram, shadowProgram;
  Program skyProgram, quadProgram, uiProgram;
  GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1;
  GLint quadViewProj = -1, quadTexture = -1, quadFlip = -1;
  GLint uiScreen = -1, uiTexture = -1, uiFlip = -1;

  GLuint emptyVao = 0;
  StreamRing instanceRing, quadRing, uiRing, skinRing;
  std::vector<uint8_t> alphaScratch;  // one-channel upload of an alpha-only texture
  GLuint quadVao = 0, quadIbo = 0;
  size_t quadIndexQuads = 0;
  GLuint uiVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;

  Target screen;
  std::shared_ptr<Texture> softDot;

  // Per-frame scratch, reused (no allocation once warm).
  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<Instance> instances;
  std::vector<Mat4> skinScratch;
  std::vector<MeshVertex> meshUpload, skinnedVerts;
  std::vector<GLsizei> multiCounts;
  std::vector<const void*> multiOffsets;
  std::vector<GLint> multiBases;
  struct QuadElement {
    float depth;
    int kind;  // 0 sprite, 1 text, 2 particles
    const void* ptr;
  };
  std::vector<QuadElement> quadElements;
  std::vector<QuadVertex> quadVerts;
  struct QuadBatch {
    const Texture* texture;
    uint32_t firstQuad, quadCount;
  };
  std::vector<QuadBatch> quadBatches;
  std::vector<const UIDrawList*> uiLists;
  std::vector<Camera*> cameraOrder;
  UIDrawList overlayList;
  TextLayout overlayLayout;
  char overlayText[160] = {};

  RenderStats stats, building;
  bool overlay = false;
  bool reportedGlError = false;
  std::chrono::steady_clock::time_point lastFrame{};
  float frameMsSmoothed = 0.0f;

  Impl(Engine& e, const Options& o) : engine(e), options(o) {}

  // ---- resources -------------------------------------------------------------------------

  bool Init() {
    if (epoxy_gl_version() < 33) {
      Log::Error("renderer: OpenGL 3.3 core is needed, the context gives " + std::to_string(epoxy_gl_version() / 10) +
                 "." + std::to_string(epoxy_gl_version() % 10));
      return false;
    }
    std::string log;
    meshProgram.id = Link(shaders::kMeshVertex, shaders::kMeshFragment, log);
    shadowProgram.id = Link(shaders::kMeshVertex, shaders::kShadowFragment, log);
    skyProgram.id = Link(shaders::kSkyVertex, shaders::kSkyFragment, log);
    quadProgram.id = Link(shaders::kQuadVertex, shaders::kQuadFragment, log);
    uiProgram.id = Link(shaders::kUiVertex, shaders::kQuadFragment, log);
    if (!meshProgram.id || !shadowProgram.id || !skyProgram.id || !quadProgram.id || !uiProgram.id) {
      Log::Error("renderer: shader build failed: " + log);
      return false;
    }
    meshProgram.Init();
    shadowProgram.Init();
    skyInvViewProj = skyProgram.Loc("u_InverseViewProj");
    skyTop = skyProgram.Loc("u_Top");
    skyHorizon = skyProgram.Loc("u_Horizon");
    quadViewProj = quadProgram.Loc("u_ViewProj");
    quadTexture = quadProgram.Loc("u_Texture");
    quadFlip = quadProgram.Loc("u_FlipV");
    uiScreen = uiProgram.Loc("u_ScreenSize");
    uiTexture = uiProgram.Loc("u_Texture");
    uiFlip = uiProgram.Loc("u_FlipV");

    glGenVertexArrays(1, &emptyVao);
    instanceRing.Init();
    quadRing.Init();
    uiRing.Init();
    skinRing.Init();
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadIbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
    glBindVertexArray(0);
    EnsureQuadIndices(1024);

    // Shadow map: depth texture with hardware comparison (filtered PCF).
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options.shadowMapSize, options.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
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
        const float d = glm::length(Vec2(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f)) / 31.5f;
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        softDot->SetPixel(x, y, Vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, a * a * 2.5f)));
      }
    softDot->Apply();
    return true;
  }

  void Shutdown() {
    DeletePending();
    DestroyTarget(screen);
    instanceRing.Destroy();
    quadRing.Destroy();
    uiRing.Destroy();
    skinRing.Destroy();
    glDeleteBuffers(1, &quadIbo);
    GLuint vaos[] = {emptyVao, quadVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &shadowTex);
    glDeleteFramebuffers(1, &shadowFbo);
    for (GLuint p : {meshProgram.id, shadowProgram.id, skyProgram.id, quadProgram.id, uiProgram.id})
      if (p) glDeleteProgram(p);
  }

  void DeletePending() {
    auto& pending = GpuHandle::PendingReleases();
    for (const auto& p : pending) {
      switch (p.kind) {
        case GpuHandle::Kind::Texture:
          glDeleteTextures(1, &p.ids[0]);
          break;
        case GpuHandle::Kind::Mesh: {
          const GLuint vaos[2] = {p.ids[0], p.ids[3]};
          glDeleteVertexArrays(vaos[1] ? 2 : 1, vaos);
          const GLuint b[2] = {p.ids[1], p.ids[2]};
          glDeleteBuffers(2, b);
          break;
        }
        case GpuHandle::Kind::RenderTexture: {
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

  void EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexQuads) return;
    quads = std::max(quads, quadIndexQuads * 2);
    std::vector<uint32_t> idx(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      const uint32_t b = static_cast<uint32_t>(q * 4);
      const uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(tri, tri + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    quadIndexQuads = quads;
  }

  GLuint TextureId(const Texture* tex) {
    if (!tex) tex = Texture::White().get();
    GpuHandle& h = tex->gpu();
    if (!h.ValidFor(context)) {
      h = GpuHandle{};
      glGenTextures(1, &h.ids[0]);
      h.context = context;
    }
    glBindTexture(GL_TEXTURE_2D, h.ids[0]);
    if (h.version != tex->version()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const size_t texels = static_cast<size_t>(tex->width()) * static_cast<size_t>(tex->height());
      const bool hasPixels = tex->pixels().size() >= texels * 4;
      if (tex->alphaOnly) {
        alphaScratch.resize(hasPixels ? texels : 0);
        for (size_t i = 0; i < alphaScratch.size(); ++i) alphaScratch[i] = tex->pixels()[i * 4 + 3];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->width(), tex->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     hasPixels ? alphaScratch.data() : nullptr);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        std::vector<uint8_t>().swap(alphaScratch);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     hasPixels ? tex->pixels().data() : nullptr);
      }
      if (!tex->keepPixels) tex->ReleasePixels();
      const bool point = tex->filter == Texture::Filter::Point;
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
      const GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      h.version = tex->version();
    }
    return h.ids[0];
  }

  // VAO with the mesh's vertices and indices; instance attributes are pointed per draw.
  GLuint MeshVao(const Mesh& mesh) {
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
        mv.normal = i < n.size() ? n[i] : kUp;
        mv.uv = i < uv.size() ? uv[i] : Vec2(0.0f);
      }
      glBindBuffer(GL_ARRAY_BUFFER, h.ids[1]);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshUpload.size() * sizeof(MeshVertex)), meshUpload.data(),
                   GL_STATIC_DRAW);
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
      for (GLuint loc = 5; loc <= 9; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
      }
      h.version = mesh.version();
    }
    return h.ids[0];
  }

  // VAO drawing a skinned mesh's indices over the frame's skinned vertices (CPU skinned):
  // per-character vertices start at a base vertex.
  GLuint SkinnedVao(const Mesh& mesh) {
    MeshVao(mesh);  // uploads the indices
    GpuHandle& h = mesh.gpu();
    if (!h.ids[3]) {
      glGenVertexArrays(1, &h.ids[3]);
      glBindVertexArray(h.ids[3]);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ids[2]);
      for (GLuint loc : {0u, 1u, 2u}) glEnableVertexAttribArray(loc);
      for (GLuint loc = 5; loc <= 9; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
      }
    }
    glBindVertexArray(h.ids[3]);
    // This frame's skinned vertices live in the ring buffer uploaded last.
    glBindBuffer(GL_ARRAY_BUFFER, skinRing.buffer());
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    return h.ids[3];
  }

  // Skins the mesh on the CPU into the frame's skinned vertices (world space), once for
  // every pass of this camera; returns the base vertex.
  int SkinVertices(const SkinnedMeshRenderer& r, const Mesh& mesh) {
    r.ComputeSkinMatrices(skinScratch);
    const int base = static_cast<int>(skinnedVerts.size());
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& w = mesh.boneWeights();
    skinnedVerts.resize(skinnedVerts.size() + v.size());
    MeshVertex* out = skinnedVerts.data() + base;
    const size_t bones = skinScratch.size();
    for (size_t i = 0; i < v.size(); ++i) {
      Mat4 m(0.0f);
      for (int k = 0; k < 4; ++k) {
        const float wk = w[i].weight[static_cast<size_t>(k)];
        const size_t b = w[i].boneIndex[static_cast<size_t>(k)];
        if (wk > 0.0f && b < bones) m += skinScratch[b] * wk;
      }
      out[i].position = Vec3(m * Vec4(v[i], 1.0f));
      out[i].normal = glm::mat3(m) * n[i];
      out[i].uv = uv[i];
    }
    return base;
  }

  void UploadSkinned() {
    if (!skinnedVerts.empty()) skinRing.Upload(skinnedVerts.data(), skinnedVerts.size() * sizeof(MeshVertex));
  }

  void DestroyTarget(Target& t) {
    GLuint fbos[2] = {t.fbo, t.msaaFbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &t.color);
    GLuint rbs[3] = {t.depth, t.msaaColor, t.msaaDepth};
    glDeleteRenderbuffers(3, rbs);
    t = Target{};
  }

  bool BuildTarget(Target& t, int w, int h) {
    DestroyTarget(t);
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
    if (complete && options.msaaSamples > 1) {
      GLint maxSamples = 1;
      glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
      const int samples = std::min(options.msaaSamples, static_cast<int>(maxSamples));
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
          t.msaaFbo = t.msaaColor = t.msaaDepth = 0;
        }
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
  }

  Target* TargetFor(const RenderTexture& rt, bool create) {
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
    if (h.ValidFor(context)) GpuHandle::Release(GpuHandle::Kind::RenderTexture, h);
    static thread_local Target t;
    t = Target{};
    if (!BuildTarget(t, rt.width(), rt.height())) {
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

  void Resolve(const Target& t) {
    if (!t.msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo());
  }

  bool ReadTarget(const Target& t, Texture& out) {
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

  // ---- cameras ---------------------------------------------------------------------------

  const Light* SceneLight(RenderWorld& world) const { return world.lights.empty() ? nullptr : world.lights.front(); }

  static bool LayerVisible(uint32_t mask, const Component& c) { return (mask >> (c.gameObject().layer() & 31)) & 1u; }

  void Collect(RenderWorld& world, const Camera& cam, const Frustum& frustum, const Frustum* shadowFrustum,
               const Vec3& camPos, const Vec3& camForward) {
    opaque.clear();
    transparent.clear();
    casters.clear();
    skinnedVerts.clear();
    for (size_t ri = 0; ri < world.renderers.size(); ++ri) {
      RendererComponent* r = world.renderers[ri];
      const Mesh* mesh = r->mesh();
      if (!mesh || mesh->indices().empty() || !LayerVisible(cam.cullingMask, *r)) continue;
      const Bounds b = r->bounds();
      const bool inView = frustum.Visible(b) && r->shadowCastingMode != ShadowCastingMode::ShadowsOnly;
      const bool casts = shadowFrustum && r->shadowCastingMode != ShadowCastingMode::Off && shadowFrustum->Visible(b);
      if (inView)
        ++building.visibleRenderers;
      else
        ++building.culledRenderers;
      auto* skinned = mesh->isSkinned() ? dynamic_cast<SkinnedMeshRenderer*>(r) : nullptr;
      if (!inView && !casts) continue;
      Instance inst;
      inst.model = r->transform().localToWorldMatrix();
      inst.extra = Vec4(0.0f, r->receiveShadows ? 1.0f : 0.0f, 0.0f, 0.0f);
      // Vertices without weights for every vertex cannot be skinned: drawn rigid.
      const bool canSkin = skinned && mesh->boneWeights().size() == mesh->vertices().size() &&
                           mesh->normals().size() == mesh->vertices().size() &&
                           mesh->uv().size() == mesh->vertices().size();
      const int baseVertex = canSkin ? SkinVertices(*skinned, *mesh) : -1;
      if (canSkin) inst.model = Mat4(1.0f);
      const float depth = glm::dot(b.center - camPos, camForward);
      const auto& mats = r->sharedMaterials();
      bool anyOpaque = false;
      const size_t slots = std::min(mats.size(), mesh->subMeshes().size());
      for (size_t s = 0; s < slots; ++s) {
        const Material* m = mats[s].get();
        if (!m || mesh->subMeshes()[s].indexCount == 0) continue;
        anyOpaque = anyOpaque || !m->transparent();
        if (!inView) continue;
        DrawItem item{mesh, m, static_cast<uint32_t>(s), baseVertex, depth, inst};
        (m->transparent() ? transparent : opaque).push_back(item);
      }
      // Only opaque surfaces cast shadows.
      if (casts && anyOpaque) casters.push_back({mesh, nullptr, 0, baseVertex, depth, inst});
    }
  }

  void BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceRing.buffer());
    const size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, extra)));
  }

  // Every instance of this camera (casters, opaque, transparent, in that order), uploaded once.
  void UploadInstances() {
    instances.clear();
    for (const auto* list : {&casters, &opaque, &transparent})
      for (const DrawItem& it : *list) instances.push_back(it.instance);
    instanceRing.Upload(instances.data(), instances.size() * sizeof(Instance));
  }

  static bool SameBatch(const DrawItem& a, const DrawItem& b, bool shadow) {
    if (a.mesh != b.mesh || a.skinned() != b.skinned()) return false;
    if (!shadow && (a.material != b.material || a.subMesh != b.subMesh)) return false;
    // Skinned runs share one instance entry, so its shadow flag must agree.
    return !a.skinned() || a.instance.extra.y == b.instance.extra.y;
  }

  // Draws items [first, first + count) of `list` as instanced runs (sorted so batchable items
  // are adjacent); `instanceBase` is where the list's instances start in the uploaded ones.
  void DrawItems(const std::vector<DrawItem>& list, size_t first, size_t count, size_t instanceBase,
                 const MeshProgram& prog, bool shadow) {
    const DrawItem* items = list.data() + first;
    const Material* boundMaterial = nullptr;
    for (size_t i = 0; i < count;) {
      size_t j = i + 1;
      while (j < count && SameBatch(items[i], items[j], shadow)) ++j;
      const DrawItem& it = items[i];
      if (it.skinned()) {
        SkinnedVao(*it.mesh);
      } else {
        MeshVao(*it.mesh);
      }
      BindInstances(instanceBase + first + i);
      if (!shadow && it.material != boundMaterial) {
        const Material& m = *it.material;
        glUniform4fv(prog.color, 1, glm::value_ptr(m.color()));
        glUniform1i(prog.lit, m.lit() ? 1 : 0);
        glUniform1f(prog.rim, m.rim());
        glUniform1f(prog.emission, m.emission());
        glUniform2fv(prog.texScale, 1, glm::value_ptr(m.textureScale()));
        glUniform1i(prog.hasTexture, m.mainTexture() ? 1 : 0);
        if (m.mainTexture()) {
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture().get()));
        }
        boundMaterial = it.material;
      }
      const uint32_t start = shadow ? 0 : it.mesh->subMeshes()[it.subMesh].indexStart;
      const uint32_t count =
          shadow ? static_cast<uint32_t>(it.mesh->indices().size()) : it.mesh->subMeshes()[it.subMesh].indexCount;
      if (it.skinned()) {
        // Every character has its own skinned vertices: one multi-draw over their base vertices.
        multiCounts.assign(j - i, static_cast<GLsizei>(count));
        multiOffsets.assign(j - i, reinterpret_cast<const void*>(static_cast<size_t>(start) * 4));
        multiBases.clear();
        for (size_t k = i; k < j; ++k) multiBases.push_back(items[k].baseVertex);
        glMultiDrawElementsBaseVertex(GL_TRIANGLES, multiCounts.data(), GL_UNSIGNED_INT,
                                      const_cast<const void* const*>(multiOffsets.data()), static_cast<GLsizei>(j - i),
                                      multiBases.data());
      } else {
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(start) * 4), static_cast<GLsizei>(j - i));
      }
      building.drawCalls++;
      building.triangles += static_cast<int>(count / 3 * (j - i));
      i = j;
    }
    glBindVertexArray(0);
  }

  Mat4 LightMatrix(const Light& light, const Camera& cam, const Vec3& camPos, const Vec3& camForward) const {
    const float dist = std::min(light.shadowDistance, cam.farClipPlane);
    // A sphere around the part of the view nearest the camera, where shadows matter.
    const float radius = dist * 0.6f;
    Vec3 center = camPos + camForward * (dist * 0.5f);
    Vec3 dir = glm::normalize(light.direction());
    const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    Mat4 view = glm::lookAtLH(center - dir * radius * 2.0f, center, up);
    // Snap the centre to whole shadow texels so shadows do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(options.shadowMapSize);
    Vec4 origin = view * Vec4(0, 0, 0, 1);
    const Vec2 snapped = glm::floor(Vec2(origin) / texel) * texel;
    view = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0.0f)) * view;
    const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    return proj * view;
  }

  // Drawn after the opaque geometry at the far plane, so only uncovered pixels are shaded.
  void DrawSky(const Camera& cam, const Mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram.id);
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyTop, 1, glm::value_ptr(Vec3(cam.skyTopColor)));
    glUniform3fv(skyHorizon, 1, glm::value_ptr(Vec3(cam.skyHorizonColor)));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    building.drawCalls++;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }

  void RenderCamera(RenderWorld& world, Camera& cam) {
    Target* target = &screen;
    if (cam.targetTexture) {
      target = TargetFor(*cam.targetTexture, true);
      if (!target) return;
    }
    if (!target->fbo && !target->isScreen) return;
    const Target t = *target;  // TargetFor hands out scratch storage
    building.cameras++;
    const Vec3 camPos = cam.transform().position();
    const Vec3 camForward = cam.transform().forward();
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView),
                                            static_cast<float>(t.width) / static_cast<float>(std::max(1, t.height)),
                                            cam.nearClipPlane, cam.farClipPlane);
    const Mat4 viewProj = proj * cam.viewMatrix();
    const Frustum frustum = Frustum::From(viewProj);
    const Light* light = SceneLight(world);
    const bool shadows = light && light->shadows && light->shadowStrength > 0.0f;
    const Mat4 lightVP = shadows ? LightMatrix(*light, cam, camPos, camForward) : Mat4(1.0f);
    const Frustum lightFrustum = Frustum::From(lightVP);

    Collect(world, cam, frustum, shadows ? &lightFrustum : nullptr, camPos, camForward);
    UploadSkinned();
    std::sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.skinned() != b.skinned()) return a.skinned() < b.skinned();
      return a.instance.extra.y < b.instance.extra.y;
    });
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.material != b.material) return a.material->id() < b.material->id();
      if (a.mesh != b.mesh) return a.mesh < b.mesh;
      if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
      if (a.skinned() != b.skinned()) return a.skinned() < b.skinned();
      return a.instance.extra.y < b.instance.extra.y;
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    UploadInstances();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    if (shadows && !casters.empty()) {
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glViewport(0, 0, options.shadowMapSize, options.shadowMapSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 2.0f);
      glDisable(GL_CULL_FACE);  // thin and open shapes cast too
      glUseProgram(shadowProgram.id);
      glUniformMatrix4fv(shadowProgram.viewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
      glUniform2f(shadowProgram.texScale, 1.0f, 1.0f);
      DrawItems(casters, 0, casters.size(), 0, shadowProgram, true);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glEnable(GL_CULL_FACE);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo());
    glViewport(0, 0, t.width, t.height);
    switch (cam.clearFlags) {
      case CameraClearFlags::Sky:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }

    glUseProgram(meshProgram.id);
    glUniformMatrix4fv(meshProgram.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(meshProgram.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
    glUniform1i(meshProgram.texture, 0);
    glUniform1i(meshProgram.shadowMap, 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(meshProgram.useShadow, shadows && !casters.empty() ? 1 : 0);
    glUniform1i(meshProgram.shadowTaps, options.shadowTaps);
    glUniform1f(meshProgram.shadowStrength, shadows ? light->shadowStrength : 0.0f);
    const Vec3 lightDir = light ? glm::normalize(light->direction()) : glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
    const Vec3 lightColor = light ? light->color * light->intensity : Vec3(1.0f);
    glUniform3fv(meshProgram.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(meshProgram.lightColor, 1, glm::value_ptr(lightColor));
    const Vec3 ambSky = light ? light->ambientSkyColor : Vec3(0.62f, 0.70f, 0.82f);
    const Vec3 ambGround = light ? light->ambientGroundColor : Vec3(0.46f, 0.42f, 0.44f);
    glUniform3fv(meshProgram.ambientSky, 1, glm::value_ptr(ambSky));
    glUniform3fv(meshProgram.ambientGround, 1, glm::value_ptr(ambGround));
    glUniform3fv(meshProgram.cameraPos, 1, glm::value_ptr(camPos));
    const Vec3 haze = cam.clearFlags == CameraClearFlags::Sky ? Vec3(cam.skyHorizonColor) : Vec3(cam.backgroundColor);
    glUniform3fv(meshProgram.hazeColor, 1, glm::value_ptr(haze));
    glUniform1f(meshProgram.hazeStart, cam.farClipPlane * 0.25f);
    glUniform1f(meshProgram.hazeEnd, cam.farClipPlane);

    DrawItems(opaque, 0, opaque.size(), casters.size(), meshProgram, false);
    if (cam.clearFlags == CameraClearFlags::Sky) DrawSky(cam, viewProj);

    if (!transparent.empty()) {
      glUseProgram(meshProgram.id);  // the sky had its own
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      // One item per draw: back-to-front order matters more than batching here.
      for (size_t i = 0; i < transparent.size(); ++i)
        DrawItems(transparent, i, 1, casters.size() + opaque.size(), meshProgram, false);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }

    DrawQuads(world, cam, viewProj, camPos, camForward, frustum);
    instanceRing.Fence();
    skinRing.Fence();
    Resolve(t);
  }

  // ---- sprites, text, particles ------------------------------------------------------------

  void PushQuad(const Vec3 c[4], const Vec2 uv[4], const Vec4& color, const Texture* tex) {
    if (quadBatches.empty() || quadBatches.back().texture != tex)
      quadBatches.push_back({tex, static_cast<uint32_t>(quadVerts.size() / 4), 0});
    for (int i = 0; i < 4; ++i) quadVerts.push_back({c[i], uv[i], color});
    quadBatches.back().quadCount++;
  }

  void DrawQuads(RenderWorld& world, const Camera& cam, const Mat4& viewProj, const Vec3& camPos,
                 const Vec3& camForward, const Frustum& frustum) {
    quadElements.clear();
    for (SpriteRenderer* s : world.sprites)
      if (s->sprite && LayerVisible(cam.cullingMask, *s) && s->color.a > 0.0f && frustum.Visible(s->bounds()))
        quadElements.push_back({glm::dot(s->transform().position() - camPos, camForward), 0, s});
    for (TextLabel* t : world.texts)
      if (t->font && !t->text().empty() && t->color.a > 0.0f && LayerVisible(cam.cullingMask, *t) &&
          frustum.Visible(t->bounds()))
        quadElements.push_back({glm::dot(t->transform().position() - camPos, camForward), 1, t});
    for (ParticleSystem* p : world.particles)
      if (p->particleCount() > 0 && LayerVisible(cam.cullingMask, *p))
        quadElements.push_back({glm::dot(p->transform().position() - camPos, camForward), 2, p});
    if (quadElements.empty()) return;
    std::sort(quadElements.begin(), quadElements.end(),
              [](const QuadElement& a, const QuadElement& b) { return a.depth > b.depth; });

    quadVerts.clear();
    quadBatches.clear();
    const Mat4 view = cam.viewMatrix();
    const Vec3 right = Vec3(view[0][0], view[1][0], view[2][0]);
    const Vec3 up = Vec3(view[0][1], view[1][1], view[2][1]);
    for (const QuadElement& e : quadElements) {
      if (e.kind == 0) {
        const auto* s = static_cast<const SpriteRenderer*>(e.ptr);
        Vec3 c[4];
        s->WorldCorners(c);
        Vec2 a = s->sprite->uvMin(), b = s->sprite->uvMax();
        if (s->flipX) std::swap(a.x, b.x);
        if (s->flipY) std::swap(a.y, b.y);
        const Vec2 uv[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
        PushQuad(c, uv, s->color, s->sprite->texture().get());
      } else if (e.kind == 1) {
        const auto* t = static_cast<const TextLabel*>(e.ptr);
        const TextLayout& layout = t->layout();
        const float k = t->worldPerPixel();
        const Mat4& m = t->transform().localToWorldMatrix();
        const Vec2 half = layout.size * 0.5f;
        const Texture* atlas = t->font->atlas().get();
        const float em = TextLabel::kLayoutPixels;
        for (int pass = 0; pass < 2; ++pass) {
          const bool shadow = pass == 0;
          if (shadow && t->shadowColor.a <= 0.0f) continue;
          const Vec2 off = shadow ? Vec2(0.05f, 0.07f) * em : Vec2(0.0f);
          const float z = shadow ? 0.01f : 0.0f;
          Vec4 color = shadow ? t->shadowColor : t->color;
          if (shadow) color.a *= t->color.a;
          for (const GlyphQuad& q : layout.quads) {
            const Vec2 p0 = (q.min + off - half) * k, p1 = (q.max + off - half) * k;
            const Vec3 c[4] = {Vec3(m * Vec4(p0.x, -p0.y, z, 1)), Vec3(m * Vec4(p1.x, -p0.y, z, 1)),
                               Vec3(m * Vec4(p1.x, -p1.y, z, 1)), Vec3(m * Vec4(p0.x, -p1.y, z, 1))};
            const Vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
            PushQuad(c, uv, color, atlas);
          }
        }
      } else {
        const auto* ps = static_cast<const ParticleSystem*>(e.ptr);
        const ParticleSettings& st = ps->settings;
        const Texture* tex = st.texture                                    ? st.texture.get()
                             : st.look == ParticleSettings::Look::Confetti ? Texture::White().get()
                                                                           : softDot.get();
        const bool confetti = st.look == ParticleSettings::Look::Confetti && !st.texture;
        for (int i = 0; i < ps->particleCount(); ++i) {
          const Particle& p = ps->particles()[i];
          const float life = p.age / p.lifetime;
          const float size = p.size * glm::mix(1.0f, st.endSizeFactor, life);
          Vec4 color = p.color;
          if (st.fadeOutFraction > 0.0f) color.a *= std::clamp((1.0f - life) / st.fadeOutFraction, 0.0f, 1.0f);
          const float rad = glm::radians(p.rotation);
          const float cs = std::cos(rad), sn = std::sin(rad);
          // Confetti: a small card that flips as it spins.
          const float sx = size * (confetti ? 0.5f : 0.5f);
          const float sy = size * (confetti ? 0.32f * std::abs(std::cos(rad * 1.7f)) + 0.04f : 0.5f);
          const Vec3 ax = (right * cs + up * sn) * sx, ay = (-right * sn + up * cs) * sy;
          const Vec3 c[4] = {p.position - ax + ay, p.position + ax + ay, p.position + ax - ay, p.position - ax - ay};
          const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
          PushQuad(c, uv, color, tex);
        }
      }
    }
    if (quadBatches.empty()) return;
    EnsureQuadIndices(quadVerts.size() / 4);
    glBindVertexArray(quadVao);
    quadRing.Upload(quadVerts.data(), quadVerts.size() * sizeof(QuadVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glUseProgram(quadProgram.id);
    glUniformMatrix4fv(quadViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(quadTexture, 0);
    glUniform1f(quadFlip, 0.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const QuadBatch& b : quadBatches) {
      glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * 4));
      building.drawCalls++;
      building.triangles += static_cast<int>(b.quadCount * 2);
    }
    quadRing.Fence();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  // ---- UI ----------------------------------------------------------------------------------

  void DrawUiList(const UIDrawList& list) {
    if (list.vertices().empty()) return;
    EnsureQuadIndices(list.vertices().size() / 4);
    glBindVertexArray(uiVao);
    uiRing.Upload(list.vertices().data(), list.vertices().size() * sizeof(UIVertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    for (const UIDrawList::Command& c : list.commands()) {
      if (c.vertexCount == 0) continue;
      if (c.clipped) {
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::floor(c.clip.x)), y = static_cast<int>(std::floor(c.clip.y));
        const int w = static_cast<int>(std::ceil(c.clip.width)), h = static_cast<int>(std::ceil(c.clip.height));
        glScissor(x, screen.height - (y + h), std::max(0, w), std::max(0, h));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glActiveTexture(GL_TEXTURE0);
      if (c.renderTexture) {
        Target* t = TargetFor(*c.renderTexture, false);
        if (!t) continue;  // never rendered: nothing to show yet
        glBindTexture(GL_TEXTURE_2D, t->color);
        glUniform1f(uiFlip, 1.0f);
      } else {
        glBindTexture(GL_TEXTURE_2D, TextureId(c.texture));
        glUniform1f(uiFlip, 0.0f);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(c.firstVertex / 4) * 6 * 4));
      building.drawCalls++;
      building.triangles += static_cast<int>(c.vertexCount / 2);
    }
    uiRing.Fence();
    glDisable(GL_SCISSOR_TEST);
  }

  void DrawUi() {
    // Stable order by sortOrder (insertion sort: small lists, no allocation).
    for (size_t i = 1; i < uiLists.size(); ++i)
      for (size_t j = i; j > 0 && uiLists[j - 1]->sortOrder > uiLists[j]->sortOrder; --j)
        std::swap(uiLists[j - 1], uiLists[j]);
    if (uiLists.empty() && !overlay) return;
    glBindFramebuffer(GL_FRAMEBUFFER, screen.drawFbo());
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram.id);
    glUniform2f(uiScreen, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glUniform1i(uiTexture, 0);
    for (const UIDrawList* l : uiLists) DrawUiList(*l);
    if (overlay) {
      BuildOverlay();
      DrawUiList(overlayList);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
  }

  void BuildOverlay() {
    overlayList.Clear();
    const auto font = Font::Default();
    if (!font) return;
    std::snprintf(overlayText, sizeof overlayText,
                  "draw calls %d  tris %d\nframe %.1f ms  render %.1f ms\nvisible %d  culled %d", stats.drawCalls,
                  stats.triangles, static_cast<double>(frameMsSmoothed), static_cast<double>(stats.frameMs),
                  stats.visibleRenderers, stats.culledRenderers);
    const float px = std::max(14.0f, static_cast<float>(screen.height) / 48.0f);
    font->Layout(overlayText, px, overlayLayout);
    overlayList.AddRect({8.0f, 8.0f, overlayLayout.size.x + 16.0f, overlayLayout.size.y + 12.0f},
                        Vec4(0.05f, 0.05f, 0.12f, 0.7f));
    overlayList.AddText(*font, overlayLayout, Vec2(16.0f, 14.0f), Vec4(1.0f, 1.0f, 0.75f, 1.0f));
  }

  void EnsureScreen() {
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    // The window's framebuffer (multisampled by the window when it can be): drawing straight
    // into it saves a full-screen copy per frame.
    screen = Target{};
    screen.isScreen = true;
    screen.width = w;
    screen.height = h;
  }

  void Frame() {
    const auto start = std::chrono::steady_clock::now();
    if (lastFrame.time_since_epoch().count() != 0) {
      const float ms = std::chrono::duration<float, std::milli>(start - lastFrame).count();
      frameMsSmoothed = frameMsSmoothed == 0.0f ? ms : frameMsSmoothed * 0.9f + ms * 0.1f;
    }
    lastFrame = start;
    building = RenderStats{};
    DeletePending();
    EnsureScreen();
    RenderWorld& world = engine.Service<RenderWorld>();

    // The screen starts from the horizon colour where no camera draws.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.drawFbo());
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(0.93f, 0.97f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    cameraOrder.assign(world.cameras.begin(), world.cameras.end());
    // By depth, equal depths in enabling order (insertion sort: stable without allocating).
    for (size_t i = 1; i < cameraOrder.size(); ++i)
      for (size_t j = i; j > 0 && cameraOrder[j - 1]->depth > cameraOrder[j]->depth; --j)
        std::swap(cameraOrder[j - 1], cameraOrder[j]);
    for (Camera* cam : cameraOrder) RenderCamera(world, *cam);
    DrawUi();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLenum e = glGetError(); e != GL_NO_ERROR && building.glErrors < 100; e = glGetError()) {
      if (building.glErrors == 0 && !reportedGlError) {
        Log::Error("renderer: GL error 0x" + std::to_string(e) + " in a frame (reported once)");
        reportedGlError = true;
      }
      ++building.glErrors;
    }
    building.frameMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats = building;
    uiLists.clear();
  }
};

GLRenderer::GLRenderer(Engine& engine, const Options& options) : m_Impl(std::make_unique<Impl>(engine, options)) {
  m_Impl->context = GpuHandle::NewContextGeneration();
  GpuHandle::SetCurrentContext(m_Impl->context);
  m_Impl->ok = m_Impl->Init();
}

GLRenderer::~GLRenderer() {
  m_Impl->Shutdown();
  GpuHandle::SetCurrentContext(0);
}

bool GLRenderer::ok() const { return m_Impl->ok; }

void GLRenderer::PreFrame() {
  if (Input* in = m_Impl->engine.TryService<Input>())
    if (in->GetKeyDown(Key::F3)) m_Impl->overlay = !m_Impl->overlay;
}

void GLRenderer::Render() {
  if (m_Impl->ok) m_Impl->Frame();
}

void GLRenderer::EndFrame() { m_Impl->uiLists.clear(); }

void GLRenderer::SubmitUI(const UIDrawList& list) { m_Impl->uiLists.push_back(&list); }

void GLRenderer::RenderCamera(Camera& camera) {
  if (!m_Impl->ok) return;
  m_Impl->EnsureScreen();
  m_Impl->RenderCamera(m_Impl->engine.Service<RenderWorld>(), camera);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GLRenderer::ReadPixels(const RenderTexture& source, Texture& out) {
  if (!m_Impl->ok) return false;
  Target* t = m_Impl->TargetFor(source, false);
  return t && m_Impl->ReadTarget(*t, out);
}

bool GLRenderer::ReadScreen(Texture& out) { return m_Impl->ok && m_Impl->ReadTarget(m_Impl->screen, out); }

const RenderStats& GLRenderer::stats() const { return m_Impl->stats; }
void GLRenderer::SetDebugOverlay(bool shown) { m_Impl->overlay = shown; }
bool GLRenderer::debugOverlay() const { return m_Impl->overlay; }

}  // namespace platform
