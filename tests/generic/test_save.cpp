// The save file "ramplet.sav" behind TGL_save and TGL_load.
#include <fcntl.h>
#include <linux/fs.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gf_test_platform.h"

namespace {

using SaveFile = TEST_GF_FileTest;

std::string bytes32(uint8_t index, uint8_t value) {
  std::string expected(32, '\0');
  expected[index] = (char)value;
  return expected;
}

TEST_F(SaveFile, NoFileReadsZerosAndUnchangedSaveWritesNothing) {
  for (uint8_t i = 0; i < 32; i++) EXPECT_EQ(TGL_load(i), 0) << int(i);
  for (uint8_t i = 0; i < 32; i++) TGL_save(i, 0);
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav"));
  EXPECT_EQ(TGL_load(32), 0);
  TGL_save(200, 1);
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav"));
}

TEST_F(SaveFile, FirstChangeCreatesTheWholeFileWithoutTemporary) {
  TGL_save(5, 7);
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), bytes32(5, 7));
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
  TGL_save(31, 0xff);
  std::string expected = bytes32(5, 7);
  expected[31] = (char)0xff;
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), expected);
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
}

TEST_F(SaveFile, ShortAndLongFiles) {
  const struct { size_t length; } cases[] = {{10}, {32}, {40}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.length);
    TEST_GF_reset();
    std::string content;
    for (size_t i = 0; i < c.length; i++) content.push_back((char)(i + 1));
    TEST_GF_writeFile("ramplet.sav", content);
    for (uint8_t i = 0; i < 32; i++) EXPECT_EQ(TGL_load(i), i < c.length ? i + 1 : 0) << int(i);
    // The first change writes exactly 32 bytes.
    TGL_save(0, 0x55);
    std::string expected;
    for (size_t i = 0; i < 32; i++) expected.push_back(i < c.length ? (char)(i + 1) : 0);
    expected[0] = 0x55;
    EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), expected);
  }
}

TEST_F(SaveFile, FileIsReadOnlyOnce) {
  TEST_GF_writeFile("ramplet.sav", bytes32(3, 9));
  EXPECT_EQ(TGL_FE_load(3), 9);
  // Another process changes the file: not seen, and overwritten by the
  // next change.
  TEST_GF_writeFile("ramplet.sav", bytes32(4, 1));
  EXPECT_EQ(TGL_FE_load(3), 9);
  EXPECT_EQ(TGL_FE_load(4), 0);
  TGL_FE_save(6, 2);
  std::string expected = bytes32(3, 9);
  expected[6] = 2;
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), expected);
}

TEST_F(SaveFile, SameValueTwiceWritesOnce) {
  TGL_save(3, 4);
  remove("ramplet.sav");
  TGL_save(3, 4);
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav"));
}

TEST_F(SaveFile, UnwritableTemporaryKeepsMemoryAndOldFile) {
  TEST_GF_writeFile("ramplet.sav", bytes32(1, 1));
  // A directory where the temporary file must go: it cannot be created.
  ASSERT_TRUE(std::filesystem::create_directory("ramplet.sav.tmp"));
  TGL_save(2, 2);
  EXPECT_EQ(TGL_load(2), 2);
  EXPECT_EQ(TGL_FE_load(2), 2);
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), bytes32(1, 1));
  // Once writing works again, the next change carries both.
  std::filesystem::remove("ramplet.sav.tmp");
  TGL_save(3, 3);
  std::string expected = bytes32(1, 1);
  expected[2] = 2;
  expected[3] = 3;
  EXPECT_EQ(TEST_GF_readFile("ramplet.sav"), expected);
}

TEST_F(SaveFile, FailedReplaceRemovesTheTemporary) {
  // A directory in the save file's place: the rename over it fails.
  ASSERT_TRUE(std::filesystem::create_directory("ramplet.sav"));
  TGL_save(2, 2);
  EXPECT_EQ(TGL_load(2), 2);
  EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory("ramplet.sav"));
}

// The save file behind links of the player's (or root's): read through
// them, and replaced in the directory of the file they lead to, which keeps
// its permission bits; every link stays as it was. A dangling one leads to
// where the file is made. A link owned by anyone else is not followed: one
// line, memory 0, nothing written.
TEST_F(SaveFile, LinksOfThePlayerAreFollowedOthersAreNot) {
  const std::string foreign =
      "save file ramplet.sav is a link owned by another user: it is left as it is and nothing is "
      "saved\n";
  const struct {
    const char *name;
    std::vector<std::pair<const char *, const char *>> links;  // name, target
    bool exists;   // the file at the end of the links is there at start
    bool foreign;  // the first link is owned by another user
  } cases[] = {
      {"relative", {{"ramplet.sav", "synced/game.sav"}}, true, false},
      {"chain", {{"ramplet.sav", "link2"}, {"link2", "synced/game.sav"}}, true, false},
      {"relative to its own directory",
       {{"ramplet.sav", "synced/link2"}, {"synced/link2", "game.sav"}},
       true,
       false},
      {"dangling", {{"ramplet.sav", "synced/game.sav"}}, false, false},
      {"another user's", {{"ramplet.sav", "synced/game.sav"}}, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.foreign && geteuid() != 0) continue;  // only root can give a link away
    TEST_GF_reset();
    std::filesystem::remove_all("synced");
    std::filesystem::remove_all("ramplet.sav");
    std::filesystem::remove_all("link2");
    ASSERT_TRUE(std::filesystem::create_directory("synced"));
    if (c.exists) {
      TEST_GF_writeFile("synced/game.sav", bytes32(1, 7));
      ASSERT_EQ(chmod("synced/game.sav", 0640), 0);
    }
    for (const auto &link : c.links) ASSERT_EQ(symlink(link.second, link.first), 0);
    if (c.foreign) {
      ASSERT_EQ(lchown("ramplet.sav", 65534, 65534), 0);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(TGL_load(1), c.exists && !c.foreign ? 7 : 0);
    TGL_save(2, 2);
    TGL_save(3, 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.foreign ? foreign : "");
    std::string expected = bytes32(1, c.exists && !c.foreign ? 7 : 0);
    expected[2] = 2;
    expected[3] = 3;
    if (c.foreign) {
      EXPECT_EQ(TEST_GF_readFile("synced/game.sav"), bytes32(1, 7));
    } else {
      EXPECT_EQ(TEST_GF_readFile("synced/game.sav"), expected);
      struct stat st;
      ASSERT_EQ(stat("synced/game.sav", &st), 0);
      if (c.exists) {
        EXPECT_EQ(st.st_mode & 07777, 0640u);
      }
    }
    for (const auto &link : c.links) {
      char target[256] = {0};
      ASSERT_GT(readlink(link.first, target, sizeof target - 1), 0) << link.first;
      EXPECT_STREQ(target, link.second);
    }
    // No temporary file stays anywhere.
    std::set<std::string> names, expectedNames = {"game.sav"};
    for (const auto &entry : std::filesystem::directory_iterator("synced"))
      names.insert(entry.path().filename().string());
    for (const auto &link : c.links)
      if (strncmp(link.first, "synced/", 7) == 0) expectedNames.insert(link.first + 7);
    EXPECT_EQ(names, expectedNames);
    EXPECT_FALSE(TEST_GF_exists("ramplet.sav.tmp"));
    TGL_FE_POSIX_reset();
  }
}

// A writable save file in a directory that takes no new file (no write
// permission; for root, who ignores those, the immutable attribute): no
// temporary file can be made beside it, so it is written in place, the
// same file, and never shorter than before.
TEST_F(SaveFile, ADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  ASSERT_TRUE(std::filesystem::create_directory("locked"));
  std::string content = bytes32(1, 1) + "and more of an older, longer file";
  TEST_GF_writeFile("locked/ramplet.sav", content);
  struct stat before, after;
  ASSERT_EQ(stat("locked/ramplet.sav", &before), 0);
  bool immutable = false;
  if (geteuid() == 0) {
    int fd = open("locked", O_RDONLY | O_DIRECTORY);
    int flags = 0;
    immutable = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) close(fd);
    if (!immutable) GTEST_SKIP() << "no immutable attribute on this file system";
  } else {
    ASSERT_EQ(chmod("locked", 0500), 0);
  }
  TEST_GF_saveName = "locked/ramplet.sav";
  testing::internal::CaptureStdout();
  EXPECT_EQ(TGL_load(1), 1);
  TGL_save(2, 2);
  TGL_save(3, 3);
  std::string out = testing::internal::GetCapturedStdout();
  TEST_GF_saveName = NULL;
  EXPECT_EQ(out, "");
  std::string expected = bytes32(1, 1);
  expected[2] = 2;
  expected[3] = 3;
  EXPECT_EQ(TEST_GF_readFile("locked/ramplet.sav"), expected);
  ASSERT_EQ(stat("locked/ramplet.sav", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_FALSE(TEST_GF_exists("locked/ramplet.sav.tmp"));
  if (immutable) {
    int fd = open("locked", O_RDONLY | O_DIRECTORY);
    int flags = 0;
    ASSERT_EQ(ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
    flags &= ~FS_IMMUTABLE_FL;
    EXPECT_EQ(ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    close(fd);
  } else {
    chmod("locked", 0700);
  }
}

}  // namespace
