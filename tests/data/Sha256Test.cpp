/*
 * Checks Sha256Hex against known digests for an empty string, a short string, a 56-byte string and
 * a million bytes, covering inputs that span block boundaries. Sha256OfFile is compared with
 * Sha256Hex of the same bytes written to a temporary file, and must yield a false result once that
 * file is gone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/Sha256.h"

TEST(Sha256, StandardVectorsAcrossBlockBoundaries) {
  struct {
    std::string data, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The failure message gives the input length, since printing the million-byte input would be
  // useless.
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.data), c.digest) << c.data.size() << " bytes";
}

TEST(Sha256, OfAFileReadInPiecesAndOfAMissingFile) {
  const std::string path = testing::TempDir() + "korva-sha256-test";
  const std::string data(200000, 'a');
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  EXPECT_EQ(Sha256OfFile(path), Sha256Hex(data));
  std::remove(path.c_str());
  // After removal the file can't be opened, so the result converts to false.
  EXPECT_FALSE(Sha256OfFile(path));
}
