#include "platform/render/GLRenderer.h"

#include "platform/render/internal/GlRendererImpl.h"

namespace platform {

using namespace gl;

void GLRenderer::Impl::Frame() {
  const auto start = std::chrono::steady_clock::now();
  if (lastFrame.time_since_epoch().count() != 0) {
    const float ms = std::chrono::duration<float, std::milli>(start - lastFrame).count();
    frameMsSmoothed = frameMsSmoothed == 0.0f ? ms : frameMsSmoothed * 0.9f + ms * 0.1f;
  }
  lastFrame = start;
  building = RenderStats{};
  ++frameIndex;
  DeletePending();
  ReleaseUnusedTextures();
  EnsureScreen();
  RenderWorld& world = engine.Service<RenderWorld>();

  // The screen starts from the horizon colour where no camera draws.
  glBindFramebuffer(GL_FRAMEBUFFER, screen.drawFbo());
  glViewport(0, 0, screen.width, screen.height);
  glClearColor(0.93f, 0.97f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (scaled.fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, scaled.fbo);
    glViewport(0, 0, scaled.width, scaled.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  cameraOrder.assign(world.cameras.begin(), world.cameras.end());
  // By depth, equal depths in enabling order (insertion sort: stable without allocating).
  for (size_t i = 1; i < cameraOrder.size(); ++i)
    for (size_t j = i; j > 0 && cameraOrder[j - 1]->depth > cameraOrder[j]->depth; --j)
      std::swap(cameraOrder[j - 1], cameraOrder[j]);
  for (Camera* cam : cameraOrder) RenderCamera(world, *cam);
  PresentScaled();
  DrawUi();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifdef __EMSCRIPTEN__
  // A browser answers glGetError only once the GPU process has run every command before it,
  // which holds the game's thread for most of a frame under a software rasteriser: the
  // errors are read on the first frames and then every five seconds.
  const bool readErrors = frameIndex <= 3 || frameIndex % 300 == 0;
#else
  const bool readErrors = true;
#endif
  for (GLenum e = readErrors ? glGetError() : GL_NO_ERROR; e != GL_NO_ERROR && building.glErrors < 100;
       e = glGetError()) {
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

void GLRenderer::SetQuality(const Options& wanted) {
  Options& o = m_Impl->options;
  o.shadowTaps = wanted.shadowTaps;
  o.renderScale = wanted.renderScale;
  o.sceneSamples = wanted.sceneSamples;
  // A start without shadows made no map: it is made the first time they are asked for.
  const bool shadows = wanted.shadowMapSize > 0 && m_Impl->EnableShadows(wanted.shadowMapSize);
  o.shadowMapSize = shadows ? m_Impl->madeShadowMapSize : 0;
}

const GLRenderer::Options& GLRenderer::options() const { return m_Impl->options; }

int GLRenderer::sceneSamples() const {
  if (!m_Impl->ok) return 0;
  if (m_Impl->scaled.fbo) return m_Impl->scaled.samples;
  return m_Impl->ScreenIsMultisampled() ? m_Impl->options.sceneSamples : 1;
}

void GLRenderer::PreFrame() {
  if (Input* in = m_Impl->engine.TryService<Input>())
    if (in->GetKeyDown(Key::F3)) m_Impl->overlay = !m_Impl->overlay;
}

void GLRenderer::Render() {
  if (m_Impl->ok) m_Impl->Frame();
}

// Frame clears the lists itself, but does not run when Init failed; clearing here keeps stale
// pointers from piling up.
void GLRenderer::EndFrame() { m_Impl->uiLists.clear(); }

// Only the address is kept, so the list must stay alive and in place until the frame has drawn it
// or EndFrame runs.
void GLRenderer::SubmitUI(const UIDrawList& list) { m_Impl->uiLists.push_back(&list); }

void GLRenderer::RenderCamera(Camera& camera) {
  if (!m_Impl->ok) return;
  m_Impl->EnsureScreen();
  m_Impl->RenderCamera(m_Impl->engine.Service<RenderWorld>(), camera);
  // A camera without a target texture draws for the screen, so its result is presented straight
  // away.
  if (!camera.targetTexture) m_Impl->PresentScaled();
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
