// The window's exit status: a game that could not save its last progress has failed, as the
// headless run has, even when a close signal ends it.
#include <signal.h>

#include <string>

#include "platform/quit_signals.h"
#include "platform/store/key_value_store.h"
#include "support/small_tmpfs.h"
#include "window_game_fixture.h"

namespace pitfolk::test {
namespace {

class WindowExit : public WindowGameTest {};

TEST_F(WindowExit, ACloseSignalAfterAFailedLastSaveExitsOneWithTheWarning) {
  SmallTmpfs disk(dir / "disk", 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.skipReason();
  options.dataDir = (disk.path() / "data").string();
  Open();
  WindowOptions w;
  w.width = options.screenWidth;
  w.height = options.screenHeight;
  w.seconds = 1e6;
  bool filled = false;
  w.beforeFrame = [&](double now) {
    if (now > 0.5 && !filled) {
      disk.Fill();
      // Progress made once the disk is full, which the last save cannot keep.
      platform().store().SetString("progress", std::string(8192, 'p'));
      filled = true;
    }
    if (now > 1.0) raise(SIGTERM);
  };
  ::testing::internal::CaptureStderr();
  const int status = RunWindowed(platform(), session->loop(), w);
  const std::string err = ::testing::internal::GetCapturedStderr();
  QuitSignals::Reset();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("Progress cannot be saved: the disk is full"), std::string::npos) << err;
  disk.Free();
  session.reset();
}

}  // namespace
}  // namespace pitfolk::test
