#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/MatchSummary.h"
#include "app/RunModes.h"
#include "frontend/UIManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/AppPause.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace app {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a hitch never becomes a giant step

// Reads the frame just rendered (before it is shown) and writes it as a PNG.
int WriteScreenshot(platform::Renderer& renderer, const std::string& file) {
  platform::Texture image(1, 1);
  if (!renderer.ReadScreen(image)) {
    std::fputs("tumblemates: nothing was rendered, no screenshot written\n", stderr);
    return 1;
  }
  if (!image.WritePNG(file)) {
    std::fprintf(stderr, "tumblemates: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("tumblemates: wrote %s (%dx%d)\n", file.c_str(), image.width(), image.height());
  return 0;
}

// One picture of every screen of the flow, a second after it shows: menu.png, race.png,
// podium-1.png, menu-2.png… (the podium is always numbered, the others from their second
// showing on).
class ScreenAlbum {
 public:
  explicit ScreenAlbum(std::filesystem::path folder) : m_Folder(std::move(folder)) {}

  void Shown(const std::string& screen, int frame) {
    const int n = ++m_Seen[screen];
    std::string name = screen;
    if (screen == "podium" || n > 1) name.append("-").append(std::to_string(n));
    m_Due.push_back({frame + 60, name.append(".png")});
  }
  bool Pending() const { return !m_Due.empty(); }
  int Take(platform::Renderer& renderer, int frame) {
    int status = 0;
    for (auto it = m_Due.begin(); it != m_Due.end();) {
      if (it->first > frame) {
        ++it;
        continue;
      }
      status |= WriteScreenshot(renderer, (m_Folder / it->second).string());
      it = m_Due.erase(it);
    }
    return status;
  }

 private:
  std::filesystem::path m_Folder;
  std::map<std::string, int> m_Seen;
  std::vector<std::pair<int, std::string>> m_Due;
};

// Seconds since the process was started (by the kernel's clock, so loading the libraries
// counts too); TM_STARTUP=1 prints it when the renderer is up, the scene built and the
// first frame shown.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec) - started;
}

// Per-frame buffers (the driver's, the renderer's, the UI's) come and go, and the heap keeps
// the free pages they leave in its middle: 3-6 MB within a minute. Every ten seconds they
// are handed back to the system, for about a millisecond each time.
class HeapTrim {
 public:
  void AfterFrame() {
#ifdef __GLIBC__
    const auto now = std::chrono::steady_clock::now();
    if (now - m_Last < std::chrono::seconds(10)) return;
    m_Last = now;
    malloc_trim(0);
#endif
  }

 private:
  std::chrono::steady_clock::time_point m_Last = std::chrono::steady_clock::now();
};

}  // namespace

int RunWindow(const Options& options) {
  const bool album = !options.screenshots.empty();
  const bool screenshot = !options.screenshot.empty() || album;
  if (!platform::Window::HasDisplay()) {
    if (!screenshot) {
      std::fputs(
          "tumblemates: no display found; run --headless --autoplay to play a match without one, or "
          "--screenshot FILE --frames N to render a picture\n",
          stderr);
      return 1;
    }
    platform::Window::UseOffscreenDriver();
  }

  platform::Window window;
  platform::Window::Settings settings;
  settings.fullscreen = options.fullscreen && !screenshot;
  settings.hidden = screenshot;
  platform::GLRenderer::Options rendering;
  platform::ApplyRenderQuality(platform::StoredRenderQuality(), settings, rendering);
  std::string error;
  if (!window.Open(settings, error)) {
    std::fprintf(stderr, "tumblemates: %s (try --headless --autoplay, or --screenshot FILE --frames N)\n",
                 error.c_str());
    return 1;
  }
  // A software rasteriser without a chosen level draws at the low one (the window's
  // multisampling is the same for both).
  platform::ApplyRenderQuality(platform::StoredRenderQuality(window.softwareRendering()), settings, rendering);

  platform::Engine engine;
  auto& renderer = engine.SetService<platform::Renderer>(std::make_unique<platform::GLRenderer>(engine, rendering));
  if (!static_cast<platform::GLRenderer&>(renderer).ok()) {
    std::fputs("tumblemates: the OpenGL renderer could not start (see the message above)\n", stderr);
    return 1;
  }
  const bool timing = std::getenv("TM_STARTUP") != nullptr;
  if (timing)
    std::fprintf(stderr, "tumblemates: window and renderer up %.3f s after start\n", SecondsSinceProcessStart());
  auto& input = engine.Service<platform::Input>();
  auto& pause = engine.Service<platform::AppPause>();
  window.focusChanged.AddListener([&pause](bool focused) { pause.Set(!focused); });

  if (!screenshot) {
    // Made while the scene builds; plays wait for it. Without a device nobody hears it, so
    // it is never made (a few megabytes and a tenth of a second of a core).
    if (std::string(platform::AudioBackend::Install(engine, true).Name()) != "null")
      platform::SoundBank::MakeMusicInBackground();
    window.focusChanged.AddListener([&engine](bool focused) { platform::AudioBackend::Of(engine).PauseAll(!focused); });
  }
  const bool game = options.demo.empty();
  MatchSummary summary;  // follows the screens before the first frame shows the menu
  std::unique_ptr<ScreenAlbum> albumOf;
  int frame = 0;
  if (album) {
    std::error_code ec;
    std::filesystem::create_directories(options.screenshots, ec);
    if (ec) {
      std::fprintf(stderr, "tumblemates: cannot make the folder %s\n", options.screenshots.c_str());
      return 1;
    }
    albumOf = std::make_unique<ScreenAlbum>(options.screenshots);
  }
  const auto listener = game::UIManager::onScreenShown.AddListener([&](const std::string& name) {
    if (albumOf) albumOf->Shown(name, frame);
  });
  struct Unlisten {
    platform::Event<const std::string&>::ListenerId id;
    ~Unlisten() { game::UIManager::onScreenShown.RemoveListener(id); }
  } unlisten{listener};
  if (game) {
    InstallGame(engine, options.course);
  } else {
    engine.SetSceneBuilder(0, [&](platform::Scene& scene) { BuildDemoScene(options.demo, scene, options.course); });
    engine.BuildSceneNow(0);
  }
  if (timing) std::fprintf(stderr, "tumblemates: scene built %.3f s after start\n", SecondsSinceProcessStart());
  Autopilot autopilot;
  autopilot.SetShop(options.shop);
  autopilot.SetRacing(Autopilot::RacingFor(options.idle, options.straight));

  const int frames = options.frames.value_or(album ? kMatchFrameLimit : screenshot ? 60 : -1);
  const int stages = options.stages.value_or(1 << 20);
  int status = 0;
  auto last = std::chrono::steady_clock::now();
  HeapTrim heapTrim;
  for (frame = 0; frames < 0 || frame < frames; ++frame) {
    if (!window.PumpEvents(input)) break;
    float dt = 1.0f / 60.0f;  // screenshots step like headless runs, so N frames are always the same picture
    if (!screenshot) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kMaxFrameSeconds);
      last = now;
    }
    if (game && options.autoplay) autopilot.Step(engine);
    engine.Frame(dt);
    summary.AfterFrame();
    if (game && options.race && frame == 0) StartFirstStage(engine);
    // The picture is read before Swap: afterwards the back buffer's content is undefined.
    if (albumOf) status |= albumOf->Take(renderer, frame);
    if (!album && screenshot && frame == frames - 1) return WriteScreenshot(renderer, options.screenshot);
    // An autoplayed match ends back at a fresh menu (or on its last asked-for podium).
    // (With --frames and no --stages it plays match after match until the frames are run.)
    const bool over = options.frames && !options.stages
                          ? false
                          : summary.BackAtMenu() || (!summary.MatchOver() && summary.CeremoniesDone() >= stages);
    if (game && options.autoplay && over && !(albumOf && albumOf->Pending())) break;
    window.Swap();
    heapTrim.AfterFrame();
    if (frame == 0 && timing)
      std::fprintf(stderr, "tumblemates: first frame shown %.3f s after start\n", SecondsSinceProcessStart());
    // In the background the game is paused: a few frames a second keep the window alive.
    if (!window.focused() && !screenshot) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (album) return status;
  // Closed before the last frame (or no frames asked for): whatever was drawn, if anything.
  if (screenshot) return WriteScreenshot(renderer, options.screenshot);
  return 0;
}

}  // namespace app
