#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/MatchSummary.h"
#include "app/PageProbe.h"
#include "app/RunModes.h"
#include "characters/Bot.h"
#include "characters/Player.h"
#include "content/Layers.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentStorage.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/AppPause.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Haptics.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
// showing on); and in each race, the first racer seen dropping off the course ahead of the
// human on its way to a knockout: knockout-1.png for the first stage, and so on.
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
  void WatchFalls(platform::Engine& engine, int frame) {
    game::GameManager* gm = game::GameManager::Instance;
    const game::Player* human = gm ? gm->player.Get() : nullptr;
    if (!human || !gm->m_IsGameStarted || m_FallShot.count(gm->m_CurrentGameStageIdx)) return;
    const platform::Vec3 h = Body(*human);
    for (auto& ref : gm->bots) {
      const game::Bot* bot = ref.Get();
      const game::Player* p = bot ? bot->playerComponent.Get() : nullptr;
      if (!p) continue;
      const platform::Vec3 at = Body(*p);
      // Ahead, within the picture, under the floor the human runs on, and nothing below it
      // to land on: on its way to the knockout volume.
      if (at.z < h.z + 2.0f || at.z > h.z + 25.0f || std::abs(at.x - h.x) > 12.0f || at.y > h.y - 1.5f) continue;
      platform::RaycastHit hit;
      const uint32_t floors = game::Layers::Bit(game::Layers::kCourse) | game::Layers::Bit(game::Layers::kHexagon);
      if (engine.Service<platform::PhysicsWorld>().Raycast(at, platform::Vec3(0.0f, -1.0f, 0.0f), 60.0f, floors, hit))
        continue;
      m_FallShot.insert(gm->m_CurrentGameStageIdx);
      m_Due.push_back({frame, "knockout-" + std::to_string(gm->m_CurrentGameStageIdx + 1) + ".png"});
      return;
    }
  }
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
  std::set<int> m_FallShot;  // stages whose fall has been pictured

  // Where a racer's body is: a ragdoll's pelvis when it has one (it falls on its own), else the capsule.
  static platform::Vec3 Body(const game::Player& p) {
    if (const platform::GameObject* hip = p.m_PodiumRagdollImpulseTarget.Get()) return hip->transform().position();
    const platform::Component* capsule = p.movementController.Get();
    return (capsule ? capsule : static_cast<const platform::Component*>(&p))->transform().position();
  }
};

// Seconds since the process was started (by the kernel's clock, so loading the libraries
// counts too; in a browser, since the page was opened); TM_STARTUP=1 prints it when the renderer is up, the scene built
// and the first frame shown.
double SecondsSinceProcessStart() {
#ifdef __EMSCRIPTEN__
  return emscripten_get_now() / 1000.0;  // since the page began to load
#else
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
#endif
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

// The game (or a demo) in a window, one frame per Step: the desktop loop and the browser's
// frame callback drive the same step.
class WindowGame {
 public:
  explicit WindowGame(const Options& options)
      : m_Options(options),
        m_Album(!options.screenshots.empty()),
        m_Screenshot(!options.screenshot.empty() || m_Album),
        m_Game(options.demo.empty()) {}
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;
  ~WindowGame() {
    if (m_Listening) game::UIManager::onScreenShown.RemoveListener(m_Listener);
  }

  /// Opens the window and the renderer and builds the scene; false with status() set when
  /// the run cannot start.
  bool Start();
  /// One frame: events, the autopilot, the engine's frame, pictures, the swap. False once
  /// the run is over (the window closed, the frames ran out, the autoplayed match ended);
  /// status() then says how it went.
  bool Step();
  int status() const { return m_Status; }
  /// In the background the game is paused: the desktop loop then draws only a few frames
  /// a second to keep the window alive.
  bool idle() const { return !m_Window.focused() && !m_Screenshot; }

 private:
  bool Finish(int status) {
    m_Status = status;
    return false;
  }
  /// An autoplayed run whose match is over stops once its last save is stored for good (in
  /// the browser, once IndexedDB has it), so the next run or a reload starts from it.
  bool EndWhenStored();

  const Options m_Options;
  const bool m_Album, m_Screenshot, m_Game;
  // The window (and its GL context) outlives the engine's renderer.
  platform::Window m_Window;
  std::unique_ptr<platform::Engine> m_Engine;
  platform::Renderer* m_Renderer = nullptr;
  platform::Input* m_Input = nullptr;
  bool m_Timing = false;
  MatchSummary m_Summary;  // follows the screens before the first frame shows the menu
  std::unique_ptr<ScreenAlbum> m_AlbumOf;
  platform::Event<const std::string&>::ListenerId m_Listener{};
  bool m_Listening = false;
  Autopilot m_Autopilot;
  PageProbe m_Probe;  // what the browser page's scripts can see
  int m_Frames = -1, m_Stages = 0;
  int m_Frame = 0;
  int m_Status = 0;
  bool m_Ending = false;
  std::chrono::steady_clock::time_point m_Last;
  HeapTrim m_HeapTrim;
};

bool WindowGame::Start() {
  if (!platform::Window::HasDisplay()) {
    if (!m_Screenshot) {
      std::fputs(
          "tumblemates: no display found; run --headless --autoplay to play a match without one, or "
          "--screenshot FILE --frames N to render a picture\n",
          stderr);
      return Finish(1);
    }
    platform::Window::UseOffscreenDriver();
  }

  platform::Window::Settings settings;
  settings.fullscreen = m_Options.fullscreen && !m_Screenshot;
  if (m_Options.windowWidth) settings.width = *m_Options.windowWidth;
  if (m_Options.windowHeight) settings.height = *m_Options.windowHeight;
  settings.hidden = m_Screenshot;
  settings.openGlEs = platform::Window::EsRequested();
  platform::GLRenderer::Options rendering;
  platform::ApplyRenderQuality(platform::StoredRenderQuality(), settings, rendering);
  std::string error;
  if (!m_Window.Open(settings, error)) {
    std::fprintf(stderr, "tumblemates: %s (try --headless --autoplay, or --screenshot FILE --frames N)\n",
                 error.c_str());
    return Finish(1);
  }
  // A software rasteriser without a chosen level draws at the low one (the window's
  // multisampling is the same for both).
  platform::ApplyRenderQuality(platform::StoredRenderQuality(m_Window.softwareRendering()), settings, rendering);

  m_Engine = std::make_unique<platform::Engine>();
  platform::Engine& engine = *m_Engine;
  m_Renderer = &engine.SetService<platform::Renderer>(std::make_unique<platform::GLRenderer>(engine, rendering));
  if (!static_cast<platform::GLRenderer&>(*m_Renderer).ok()) {
    std::fputs("tumblemates: the OpenGL renderer could not start (see the message above)\n", stderr);
    return Finish(1);
  }
  m_Timing = std::getenv("TM_STARTUP") != nullptr;
  if (m_Timing)
    std::fprintf(stderr, "tumblemates: window and renderer up %.3f s after start\n", SecondsSinceProcessStart());
  m_Input = &engine.Service<platform::Input>();
  auto& pause = engine.Service<platform::AppPause>();
  m_Window.focusChanged.AddListener([&pause](bool focused) { pause.Set(!focused); });

  if (!m_Screenshot) {
    // Made while the scene builds; plays wait for it. Without a device nobody hears it, so
    // it is never made (a few megabytes and a tenth of a second of a core).
    if (std::string(platform::AudioBackend::Install(engine, true).Name()) != "null")
      platform::SoundBank::MakeMusicInBackground();
    m_Window.focusChanged.AddListener(
        [&engine](bool focused) { platform::AudioBackend::Of(engine).PauseAll(!focused); });
    platform::Haptics::InstallSdl(engine);
  }
  if (m_Album) {
    std::error_code ec;
    std::filesystem::create_directories(m_Options.screenshots, ec);
    if (ec) {
      std::fprintf(stderr, "tumblemates: cannot make the folder %s\n", m_Options.screenshots.c_str());
      return Finish(1);
    }
    m_AlbumOf = std::make_unique<ScreenAlbum>(m_Options.screenshots);
  }
  m_Listener = game::UIManager::onScreenShown.AddListener([this](const std::string& name) {
    if (m_AlbumOf) m_AlbumOf->Shown(name, m_Frame);
    // The race HUD a few seconds after GO (the countdown takes 3.3 s from the race screen).
    if (m_AlbumOf && name == "race") m_AlbumOf->Shown("hud", m_Frame + 5 * 60);
    m_Probe.Shown(name);
  });
  m_Listening = true;
  if (m_Game) {
    InstallGame(engine, m_Options.course);
  } else {
    engine.SetSceneBuilder(0,
                           [this](platform::Scene& scene) { BuildDemoScene(m_Options.demo, scene, m_Options.course); });
    engine.BuildSceneNow(0);
  }
  if (m_Timing) std::fprintf(stderr, "tumblemates: scene built %.3f s after start\n", SecondsSinceProcessStart());
  m_Autopilot.SetShop(m_Options.shop);
  m_Autopilot.SetRacing(Autopilot::RacingFor(m_Options.idle, m_Options.straight));
  m_Autopilot.SetPauseOnce(m_Options.pause, m_Options.seed.value_or(0));
  m_Autopilot.SetLeave(m_Options.leave);
  m_Frames = m_Options.frames.value_or(m_Album ? kMatchFrameLimit : m_Screenshot ? 60 : -1);
  m_Stages = m_Options.stages.value_or(1 << 20);
  m_Last = std::chrono::steady_clock::now();
  return true;
}

bool WindowGame::EndWhenStored() {
  if (!m_Ending) {
    m_Ending = true;
    if (!platform::Settings::Flush()) m_Status = 1;
  }
  if (!platform::PersistentStorage::Settled()) return true;
  m_Probe.Ended(*m_Engine, m_Frame);
  return Finish(m_Status);
}

bool WindowGame::Step() {
  if (m_Ending) return EndWhenStored();
  if (m_Frames >= 0 && m_Frame >= m_Frames) {
    if (m_Album) return Finish(m_Status);
    // Closed before the last frame (or no frames asked for): whatever was drawn, if anything.
    return Finish(m_Screenshot ? WriteScreenshot(*m_Renderer, m_Options.screenshot) : 0);
  }
  if (!m_Window.PumpEvents(*m_Input)) {
    if (m_Album) return Finish(m_Status);
    return Finish(m_Screenshot ? WriteScreenshot(*m_Renderer, m_Options.screenshot) : 0);
  }
  float dt = 1.0f / 60.0f;  // screenshots step like headless runs, so N frames are always the same picture
  if (!m_Screenshot) {
    const auto now = std::chrono::steady_clock::now();
    dt = std::clamp(std::chrono::duration<float>(now - m_Last).count(), 0.0f, kMaxFrameSeconds);
    m_Last = now;
  }
  platform::Engine& engine = *m_Engine;
  if (m_Game && m_Options.autoplay) m_Autopilot.Step(engine);
  engine.Frame(dt);
  m_Summary.AfterFrame();
  if (m_Game && m_Options.race && m_Frame == 0) StartFirstStage(engine);
  m_Probe.AfterFrame(engine, m_Frame);
  // The picture is read before Swap: afterwards the back buffer's content is undefined.
  if (m_AlbumOf) {
    m_AlbumOf->WatchFalls(engine, m_Frame);
    m_Status |= m_AlbumOf->Take(*m_Renderer, m_Frame);
  }
  if (!m_Album && m_Screenshot && m_Frame == m_Frames - 1)
    return Finish(WriteScreenshot(*m_Renderer, m_Options.screenshot));
  // An autoplayed match ends back at a fresh menu (or on its last asked-for podium, on the
  // frame its rewards are paid). (With --frames and no --stages it plays match after match
  // until the frames are run.)
  const bool over = m_Options.frames && !m_Options.stages
                        ? false
                        : m_Summary.BackAtMenu() || (!m_Summary.MatchOver() && m_Summary.CeremoniesDone() >= m_Stages);
  if (m_Game && m_Options.autoplay && over && !(m_AlbumOf && m_AlbumOf->Pending())) return EndWhenStored();
  m_Window.Swap();
  m_HeapTrim.AfterFrame();
  if (m_Frame == 0 && m_Timing)
    std::fprintf(stderr, "tumblemates: first frame shown %.3f s after start\n", SecondsSinceProcessStart());
  ++m_Frame;
  return true;
}

int RunWindow(const Options& options) {
#ifdef __EMSCRIPTEN__
  // The browser calls the step once per display frame. main returns at once; the page's
  // runtime stays, and so does the game, for the page's life.
  auto* game = new WindowGame(options);
  if (!game->Start()) return game->status();
  emscripten_set_main_loop_arg(
      [](void* g) {
        auto* game = static_cast<WindowGame*>(g);
        if (!game->Step()) {
          emscripten_cancel_main_loop();
          std::fflush(stdout);
        }
      },
      game, 0, false);
  return 0;
#else
  WindowGame game(options);
  if (!game.Start()) return game.status();
  while (game.Step())
    if (game.idle()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return game.status();
#endif
}

}  // namespace app
