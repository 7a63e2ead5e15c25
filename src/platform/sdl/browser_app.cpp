#ifdef __EMSCRIPTEN__
#include "platform/sdl/browser_app.h"

#include "platform/render/gl.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/frame_pacer.h"
#include "platform/game_loop.h"
#include "platform/platform.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_input.h"
#include "platform/store/key_value_store.h"
#include "platform/view_area.h"

namespace pitfolk {

namespace {

// A stall (a slow tab, a debugger) must not arrive as one huge frame.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kFpsWindowSeconds = 0.5;

double NowSeconds() {
  return emscripten_get_now() / 1000.0;
}

class BrowserApp {
 public:
  BrowserApp(Platform& platform, GameLoop& loop, std::shared_ptr<void> owner,
             BrowserOptions options)
      : platform_(platform), loop_(loop), owner_(std::move(owner)), options_(std::move(options)) {}

  bool Start(std::string& error) {
    const int width = EM_ASM_INT({ return window.innerWidth; });
    const int height = EM_ASM_INT({ return window.innerHeight; });
    if (!window_.Open("Pitfolk", std::max(width, 1), std::max(height, 1), error)) return false;
    if (!renderer_.Init(error)) {
      error = "the renderer does not start: " + error;
      return false;
    }
    input_ = std::make_unique<SdlInput>(platform_, window_.handle(), options_.devKeys);
    haptics_.Attach(platform_.haptics);
    SyncScreen();
    // A frame whose commit saved a change asks for a copy to IndexedDB.
    auto commit = std::move(loop_.onFrameEnd);
    loop_.onFrameEnd = [this, commit](float dt) {
      const bool pending = platform_.hasStore() && platform_.store().hasPendingWrites();
      if (commit) commit(dt);
      if (pending && !platform_.store().hasPendingWrites()) RequestSync(false);
    };
    // The page's address can ask for every animation frame (measuring the frame rate).
    options_.uncapped =
        options_.uncapped || EM_ASM_INT({ return Module.pitfolkUncapped ? 1 : 0; }) != 0;
    lastFrame_ = fpsSince_ = NowSeconds();
    pacer_.Reset(lastFrame_);
    return true;
  }

  void Frame() {
    if (stopped_) return;
    const SdlInput::Events events = input_->Poll();
    if (events.resized) SyncScreen();
    // A hidden page gets no animation frames; its focus comes through OnVisibility.
    if (hidden_) return;
    const double now = NowSeconds();
    if (!options_.uncapped && !pacer_.Due(now, platform_.time.targetFrameRate)) return;
    const double dt = std::clamp(now - lastFrame_, 0.0, kMaxFrameSeconds);
    lastFrame_ = now;

    loop_.RunFrame(static_cast<float>(dt));
    if (loop_.hasQuit() || platform_.quitRequested()) {
      Stop();
      return;
    }
    CountFrame(now);
    const double drawFrom = NowSeconds();
    renderer_.Draw(platform_, window_.drawableSize(), area_, overlay_);
    window_.Swap();
    // Where the page's time goes: the game's frame and the draw calls (the GPU's own work
    // runs elsewhere). Kept here for the page to read when it wants (Module.pitfolkGameMs):
    // a frame makes no calls into the page's script but WebGL's own.
    figures_.gameMs = (drawFrom - now) * 1000.0;
    figures_.drawMs = (NowSeconds() - drawFrom) * 1000.0;
    if (!drawn_) {
      drawn_ = true;
      EM_ASM({
        Module.pitfolkFirstFrameMs = performance.now();
        if (Module.pitfolkOnFirstFrame) Module.pitfolkOnFirstFrame();
      });
    }
  }

  void OnVisibility(bool hidden) {
    if (stopped_ || hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
      // Fingers cannot stay down on a page that is gone; one frame delivers the loss (and
      // lets the game save) before the browser stops the frames.
      input_->ReleaseAll();
      loop_.QueueFocus(false);
      const double now = NowSeconds();
      loop_.RunFrame(static_cast<float>(std::clamp(now - lastFrame_, 0.0, kMaxFrameSeconds)));
      lastFrame_ = now;
      // The phone may end a hidden page without another word.
      RequestSync(true);
    } else {
      loop_.QueueFocus(true);
      // The time away is not a frame: the game credits it through its clock.
      lastFrame_ = NowSeconds();
      pacer_.Reset(lastFrame_);
    }
  }

  // Leaving the page is the app being closed: focus loss, then quit, then the saves are
  // handed to IndexedDB (the browser decides whether that finishes).
  void OnPageHide() {
    if (stopped_) return;
    input_->ReleaseAll();
    if (!loop_.hasQuit()) loop_.Quit();
    Stop();
  }

  std::string Describe() const { return options_.describe ? options_.describe() : "{}"; }

  // What the page reads of the frames (frames drawn, the last half second's rate, the last
  // frame's game and draw time in milliseconds).
  struct Figures {
    double frames = 0.0;
    double fps = 0.0;
    double gameMs = 0.0;
    double drawMs = 0.0;
  };
  [[nodiscard]] const Figures& figures() const { return figures_; }

 private:
  // The game's column in the canvas, clear of the device's notch and home bar (the page
  // measures them in CSS pixels); the page's tests read it back as Module.pitfolkView.
  void SyncScreen() {
    const glm::ivec2 size = window_.drawableSize();
    const glm::ivec2 css = window_.windowSize();
    const double ratio = css.x > 0 ? static_cast<double>(size.x) / css.x : 1.0;
    const auto inset = [ratio](int side) {
      const double cssPixels = EM_ASM_DOUBLE(
          { return Module.pitfolkSafeInset ? Module.pitfolkSafeInset($0) : 0; }, side);
      return static_cast<int>(std::lround(cssPixels * ratio));
    };
    area_ = ViewArea::PortraitColumn(size.x, size.y,
                                     SafeInsets{inset(0), inset(1), inset(2), inset(3)});
    input_->SetArea(area_);
    platform_.screen.width = area_.width;
    platform_.screen.height = area_.height;
    // Rows from the top, as the page counts them.
    EM_ASM(
        {
          var view = {};
          view.x = $0;
          view.y = $1;
          view.width = $2;
          view.height = $3;
          view.pixelRatio = $4;
          Module.pitfolkView = view;
        },
        area_.x, size.y - area_.y - area_.height, area_.width, area_.height, ratio);
  }

  // Copies the save folder to IndexedDB: NOW when the page is going away, else soon (the
  // page copies at most once a second, however often the store commits).
  static void RequestSync(bool now) {
    EM_ASM(
        {
          if (Module.pitfolkSyncSaves) Module.pitfolkSyncSaves($0 != 0);
        },
        now ? 1 : 0);
  }

  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    haptics_.Detach();
    if (platform_.hasStore()) platform_.store().CommitFrame();
    RequestSync(true);
    emscripten_cancel_main_loop();
    EM_ASM({ Module.pitfolkStopped = true; });
  }

  void CountFrame(double now) {
    ++fpsFrames_;
    ++figures_.frames;
    if (now - fpsSince_ < kFpsWindowSeconds) return;
    figures_.fps = fpsFrames_ / (now - fpsSince_);
    fpsSince_ = now;
    fpsFrames_ = 0;
    if (options_.showFps) {
      overlay_ = std::to_string(static_cast<int>(figures_.fps + 0.5)) + " fps";
    }
  }

  Platform& platform_;
  GameLoop& loop_;
  std::shared_ptr<void> owner_;
  BrowserOptions options_;
  GlWindow window_;
  Renderer renderer_;
  std::unique_ptr<SdlInput> input_;
  SdlHaptics haptics_;
  std::string overlay_;
  ViewArea area_;
  FramePacer pacer_;
  Figures figures_;
  double lastFrame_ = 0.0;
  double fpsSince_ = 0.0;
  int fpsFrames_ = 0;
  bool hidden_ = false;
  bool stopped_ = false;
  bool drawn_ = false;
};

// The page runs one game, reached from the browser's C callbacks.
BrowserApp* page = nullptr;

void FrameCallback() {
  if (page != nullptr) page->Frame();
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (page != nullptr) page->OnVisibility(event->hidden != 0);
  return EM_FALSE;
}

}  // namespace

int RunInBrowser(Platform& platform, GameLoop& loop, std::shared_ptr<void> owner,
                 BrowserOptions options) {
  auto app = std::make_unique<BrowserApp>(platform, loop, std::move(owner), std::move(options));
  std::string error;
  if (!app->Start(error)) {
    std::fprintf(stderr, "pitfolk: %s\n", error.c_str());
    return 1;
  }
  page = app.release();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityCallback);
  EM_ASM({
    window.addEventListener(
        'pagehide', function() { Module._pitfolk_page_hide(); });
    // A page brought back from the back-forward cache has quit: start it afresh.
    window.addEventListener(
        'pageshow', function(e) {
          if (e.persisted) location.reload();
        });
  });
  // Every animation frame; Frame keeps the game's own target rate.
  emscripten_set_main_loop(FrameCallback, 0, EM_FALSE);
  return 0;
}

}  // namespace pitfolk

extern "C" {

EMSCRIPTEN_KEEPALIVE void pitfolk_page_hide() {
  if (pitfolk::page != nullptr) pitfolk::page->OnPageHide();
}

// One of the frame figures (0 frames drawn, 1 frames a second, 2 game ms, 3 draw ms).
EMSCRIPTEN_KEEPALIVE double pitfolk_frame_figure(int which) {
  if (pitfolk::page == nullptr) return 0.0;
  const auto& f = pitfolk::page->figures();
  const double values[] = {f.frames, f.fps, f.gameMs, f.drawMs};
  return which >= 0 && which < 4 ? values[which] : 0.0;
}

// The game's state as JSON, for the page's tests and tools; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pitfolk_state() {
  static std::string text;
  text = pitfolk::page != nullptr ? pitfolk::page->Describe() : std::string("{}");
  return text.c_str();
}
}

#endif  // __EMSCRIPTEN__
