// The save file "ramplet.sav" behind TGL_save and TGL_load.
#include <string>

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

}  // namespace
