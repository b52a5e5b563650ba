// The G key's GIF recording on the SDL2 front-end, driven without a window:
// names, the frame limit, a recording in which no frame ran, and G during
// a rewind.
#include <string>

#include "sdl_test_support.h"
#include "tgl_capture.h"
#include "tgl_files.h"

namespace {

using GifKey = TEST_SDL_FileTest;

// Runs fn and returns what it printed.
template <typename Fn>
std::string printed(Fn fn) {
  testing::internal::CaptureStdout();
  fn();
  return testing::internal::GetCapturedStdout();
}

TEST_F(GifKey, NamesAfterTheFrameAndNeverOverAnotherFile) {
  ASSERT_TRUE(TGL_FILES_write("ramplet_0000.gif", "someone else's"));
  EXPECT_EQ(printed(TGL_SDL_toggleGif), "recording GIF ramplet_0000-2.gif (G again to stop)\n");
  ASSERT_NE(TGL_FE_GF_frameObserver, nullptr);
  for (int i = 0; i < 3; i++) TGL_FE_GF_frameObserver();
  EXPECT_EQ(printed(TGL_SDL_toggleGif), "GIF saved: ramplet_0000-2.gif, 3 frames\n");
  std::string kept;
  ASSERT_TRUE(TGL_FILES_read("ramplet_0000.gif", &kept));
  EXPECT_EQ(kept, "someone else's");
  EXPECT_TRUE(std::filesystem::exists("ramplet_0000-2.gif"));
  // The name carries the frame at which the recording starts.
  _TGL_frame = 0x12abcd;
  EXPECT_EQ(printed(TGL_SDL_toggleGif), "recording GIF ramplet_abcd.gif (G again to stop)\n");
  TGL_SDL_endGif();
}

TEST_F(GifKey, EndsByItselfAfter4500Frames) {
  printed(TGL_SDL_toggleGif);
  for (int i = 0; i < TGL_FE_CAP_GIF_FRAMES_MAX - 1; i++) TGL_FE_GF_frameObserver();
  EXPECT_TRUE(TGL_FE_CAP_gifRecording());
  EXPECT_EQ(printed([] { TGL_FE_GF_frameObserver(); }),
            "GIF saved: ramplet_0000.gif, 4500 frames\n");
  EXPECT_FALSE(TGL_FE_CAP_gifRecording());
  EXPECT_EQ(TGL_FE_GF_frameObserver, nullptr);
}

TEST_F(GifKey, NoFrameRanSavesNothing) {
  printed(TGL_SDL_toggleGif);
  EXPECT_EQ(printed(TGL_SDL_toggleGif),
            "no frame ran while recording: ramplet_0000.gif not saved\n");
  EXPECT_FALSE(std::filesystem::exists("ramplet_0000.gif"));
  EXPECT_FALSE(std::filesystem::exists("ramplet_0000.gif.tmp"));
}

TEST_F(GifKey, DoesNothingDuringARewind) {
  ASSERT_TRUE(TGL_FILES_write("ramplet.rec", "00000100 10\n"));
  TGL_FE_GF_parameters['P'] = 1;
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_demoStart();
  ASSERT_TRUE(TGL_FE_GF_demoRewinding());
  EXPECT_EQ(printed(TGL_SDL_toggleGif), "");
  EXPECT_FALSE(TGL_FE_CAP_gifRecording());
  EXPECT_EQ(TGL_FE_GF_frameObserver, nullptr);
}

}  // namespace
