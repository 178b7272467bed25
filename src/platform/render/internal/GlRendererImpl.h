#pragma once
// The GL renderer's working state, shared by its passes: GL resources and render targets
// (GlResources.cpp), the mesh pass (MeshPass.cpp), sprites, text and particles (QuadPass.cpp),
// the UI and the overlay (UiPass.cpp); GLRenderer.cpp runs the frame.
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
#include "platform/render/GLRenderer.h"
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
#include "platform/render/internal/Gl.h"
#include "platform/render/internal/GlShaders.h"

namespace platform {

namespace gl {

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

GLuint Compile(GLenum type, const char* src, std::string& log);
GLuint Link(const char* vs, const char* fs, std::string& log);

// Per-frame vertex data goes through a ring of buffers guarded by fences: a buffer is
// rewritten in place once the GPU has finished with it, so uploads neither stall nor allocate
// new storage every frame. Fences are only polled (a browser allows no waiting on them): one
// still pending gets its buffer's storage replaced instead.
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
    bool busy = false;
    if (GLsync f = fences[current]) {
      const GLenum state = glClientWaitSync(f, 0, 0);
      busy = state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED;
      glDeleteSync(f);
      fences[current] = nullptr;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers[current]);
    if (bytes > capacity[current] || busy) {
      capacity[current] =
          std::max({bytes, bytes > capacity[current] ? capacity[current] * 2 : capacity[current], size_t{64 * 1024}});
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

}  // namespace gl

struct GLRenderer::Impl {
  using Instance = gl::Instance;
  using MeshVertex = gl::MeshVertex;
  using QuadVertex = gl::QuadVertex;
  using DrawItem = gl::DrawItem;
  using Target = gl::Target;
  using Plane = gl::Plane;
  using Frustum = gl::Frustum;
  using Program = gl::Program;
  using MeshProgram = gl::MeshProgram;
  using StreamRing = gl::StreamRing;

  Engine& engine;
  Options options;
  int madeShadowMapSize = 0;   // the shadow map's size as made (0: none yet)
  int scaledSamplesAsked = 1;  // what the scaled scene target was built for
  bool ok = false;
  uint32_t context = 0;

  MeshProgram meshProgram, shadowProgram;
  Program skyProgram, quadProgram, uiProgram, presentProgram;
  GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1;
  GLint quadViewProj = -1, quadTexture = -1, quadFlip = -1, quadAlphaOnly = -1;
  GLint uiScreen = -1, uiTexture = -1, uiFlip = -1, uiAlphaOnly = -1;

  GLuint emptyVao = 0;
  StreamRing instanceRing, quadRing, uiRing, skinRing;
  std::vector<uint8_t> alphaScratch;  // one-channel upload of an alpha-only texture
  GLuint quadVao = 0, quadIbo = 0;
  size_t quadIndexQuads = 0;
  GLuint uiVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;

  Target screen;
  Target scaled;                   // the 3D scene below full size (render scale), scaled up onto the screen
  GLint screenSampleBuffers = -1;  // of the window's framebuffer, asked once
  int screenDepth = -1;            // whether it has a depth buffer, likewise
  std::shared_ptr<Texture> softDot;

  // Per-frame scratch, reused (no allocation once warm).
  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<Instance> instances;
  std::vector<Mat4> skinScratch;
  std::vector<MeshVertex> meshUpload, skinnedVerts;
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

  // Uploaded textures that can remake their pixels, with their GL names: their GPU copies
  // go when unused for a while. A texture's entry leaves when it is deleted.
  std::vector<std::pair<const Texture*, GLuint>> remakeable;
  uint64_t frameIndex = 0;

  RenderStats stats, building;
  bool overlay = false;
  bool reportedGlError = false;
  std::chrono::steady_clock::time_point lastFrame{};
  float frameMsSmoothed = 0.0f;

  Impl(Engine& e, const Options& o) : engine(e), options(o) {}

  // ---- resources -------------------------------------------------------------------------

  bool Init();

  void Shutdown();

  void DeletePending();

  void EnsureQuadIndices(size_t quads);

  GLuint TextureId(const Texture* tex);
  void ReleaseUnusedTextures();

  // VAO with the mesh's vertices and indices; instance attributes are pointed per draw.
  GLuint MeshVao(const Mesh& mesh);

  // VAO drawing a skinned mesh's indices over the frame's skinned vertices (CPU skinned),
  // those of one character, which start at `baseVertex`.
  GLuint SkinnedVao(const Mesh& mesh, int baseVertex);

  // Skins the mesh on the CPU into the frame's skinned vertices (world space), once for
  // every pass of this camera; returns the base vertex.
  int SkinVertices(const SkinnedMeshRenderer& r, const Mesh& mesh);

  void UploadSkinned();

  void DestroyTarget(Target& t);

  bool BuildTarget(Target& t, int w, int h, int msaaSamples);
  /// Makes the shadow program and map of `size` when there are none yet; false when it cannot.
  bool EnableShadows(int size);
  /// Where cameras without a render texture draw: the screen, or the scaled scene.
  Target& SceneTarget();
  bool ScreenIsMultisampled();
  bool ScreenHasDepth();
  /// Scales the scene drawn below full size up onto the screen.
  void PresentScaled();

  Target* TargetFor(const RenderTexture& rt, bool create);

  void Resolve(const Target& t);

  bool ReadTarget(const Target& t, Texture& out);

  // ---- cameras ---------------------------------------------------------------------------

  const Light* SceneLight(RenderWorld& world) const { return world.lights.empty() ? nullptr : world.lights.front(); }

  static bool LayerVisible(uint32_t mask, const Component& c) { return (mask >> (c.gameObject().layer() & 31)) & 1u; }

  void Collect(RenderWorld& world, const Camera& cam, const Frustum& frustum, const Frustum* shadowFrustum,
               const Vec3& camPos, const Vec3& camForward);

  void BindInstances(size_t first);

  // Every instance of this camera (casters, opaque, transparent, in that order), uploaded once.
  void UploadInstances();

  static bool SameBatch(const DrawItem& a, const DrawItem& b, bool shadow);

  // Draws items [first, first + count) of `list` as instanced runs (sorted so batchable items
  // are adjacent); `instanceBase` is where the list's instances start in the uploaded ones.
  void DrawItems(const std::vector<DrawItem>& list, size_t first, size_t count, size_t instanceBase,
                 const MeshProgram& prog, bool shadow);

  Mat4 LightMatrix(const Light& light, const Camera& cam, const Vec3& camPos, const Vec3& camForward) const;

  // Drawn after the opaque geometry at the far plane, so only uncovered pixels are shaded.
  void DrawSky(const Camera& cam, const Mat4& viewProj);

  void RenderCamera(RenderWorld& world, Camera& cam);
  void SortItems();
  void ShadowPass(const Mat4& lightVP);
  void Clear(const Camera& cam);
  void UseMeshProgram(const Camera& cam, const Mat4& viewProj, const Mat4& lightVP, const Light* light, bool shadowed,
                      const Vec3& camPos);
  void TransparentPass();

  // ---- sprites, text, particles ------------------------------------------------------------

  void PushQuad(const Vec3 c[4], const Vec2 uv[4], const Vec4& color, const Texture* tex);

  void DrawQuads(RenderWorld& world, const Camera& cam, const Mat4& viewProj, const Vec3& camPos,
                 const Vec3& camForward, const Frustum& frustum);

  // ---- UI ----------------------------------------------------------------------------------

  void DrawUiList(const UIDrawList& list);

  void DrawUi();

  void BuildOverlay();

  void EnsureScreen();

  void Frame();
};

}  // namespace platform
