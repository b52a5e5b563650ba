// The G key's GIF recording, the layer's policy on the SDL2 platform's GIF
// calls, driven without a window: names, the frame limit, a recording in
// which no frame ran, and G during a rewind.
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
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "recording GIF ramplet_0000-2.gif (G again to stop)\n");
  ASSERT_TRUE(TGL_FE_GF_gifRecording());
  for (int i = 0; i < 3; i++) TGL_FE_GF_gifCapture();
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "GIF saved: ramplet_0000-2.gif, 3 frames\n");
  std::string kept;
  ASSERT_TRUE(TGL_FILES_read("ramplet_0000.gif", &kept));
  EXPECT_EQ(kept, "someone else's");
  EXPECT_TRUE(std::filesystem::exists("ramplet_0000-2.gif"));
  // The name carries the frame at which the recording starts.
  _TGL_frame = 0x12abcd;
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "recording GIF ramplet_abcd.gif (G again to stop)\n");
  TGL_FE_GF_endGif();
}

TEST_F(GifKey, EndsByItselfAfter4500Frames) {
  printed(TGL_FE_GF_toggleGif);
  for (int i = 0; i < TGL_FE_GF_GIF_FRAMES_MAX - 1; i++) TGL_FE_GF_gifCapture();
  EXPECT_TRUE(TGL_FE_CAP_gifRecording());
  EXPECT_EQ(printed([] { TGL_FE_GF_gifCapture(); }), "GIF saved: ramplet_0000.gif, 4500 frames\n");
  EXPECT_FALSE(TGL_FE_CAP_gifRecording());
  EXPECT_FALSE(TGL_FE_GF_gifRecording());
}

TEST_F(GifKey, NoFrameRanSavesNothing) {
  printed(TGL_FE_GF_toggleGif);
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif),
            "no frame ran while recording: ramplet_0000.gif not saved\n");
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// The name announced at the start is taken by the end (another copy, the
// player): the GIF takes the next free name, never replacing a file, and
// says which; with every name taken it stays in its temporary file, and
// the line names that.
TEST_F(GifKey, ANameTakenWhileRecordingSendsTheGifToTheNextFreeName) {
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "recording GIF ramplet_0000.gif (G again to stop)\n");
  TGL_FE_GF_gifCapture();
  ASSERT_TRUE(TGL_FILES_write("ramplet_0000.gif", "the player's"));
  ASSERT_TRUE(TGL_FILES_write("ramplet_0000-2.gif", "another copy's"));
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "GIF saved: ramplet_0000-3.gif, 1 frames\n");
  std::string kept;
  ASSERT_TRUE(TGL_FILES_read("ramplet_0000.gif", &kept));
  EXPECT_EQ(kept, "the player's");
  ASSERT_TRUE(TGL_FILES_read("ramplet_0000-2.gif", &kept));
  EXPECT_EQ(kept, "another copy's");
  EXPECT_TRUE(std::filesystem::exists("ramplet_0000-3.gif"));

  _TGL_frame = 1;
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "recording GIF ramplet_0001.gif (G again to stop)\n");
  TGL_FE_GF_gifCapture();
  for (int suffix = 1; suffix <= 255; suffix++) {
    std::string name =
        suffix == 1 ? "ramplet_0001.gif" : "ramplet_0001-" + std::to_string(suffix) + ".gif";
    ASSERT_TRUE(TGL_FILES_write(name.c_str(), "taken"));
  }
  std::string line = printed(TGL_FE_GF_toggleGif);
  const std::string prefix = "every name for this frame's GIF is taken: it is left in ";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  std::string left = line.substr(prefix.size(), line.size() - prefix.size() - 1);
  EXPECT_EQ(left.rfind("ramplet_0001.gif.", 0), 0u) << left;
  EXPECT_TRUE(std::filesystem::file_size(left) > 0) << left;
  // A new recording starts afresh.
  _TGL_frame = 2;
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "recording GIF ramplet_0002.gif (G again to stop)\n");
  TGL_FE_GF_endGif();
}

TEST_F(GifKey, DoesNothingDuringARewind) {
  ASSERT_TRUE(TGL_FILES_write("ramplet.rec", "00000100 10\n"));
  TGL_FE_GF_setOption('P', 1);
  TGL_FE_GF_applyOptions();
  TGL_FE_GF_demoStart();
  ASSERT_TRUE(TGL_FE_GF_demoRewinding());
  EXPECT_EQ(printed(TGL_FE_GF_toggleGif), "");
  EXPECT_FALSE(TGL_FE_CAP_gifRecording());
  EXPECT_FALSE(TGL_FE_GF_gifRecording());
}

}  // namespace
