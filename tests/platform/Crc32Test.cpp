#include "platform/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The standard check value: saves written with the earlier zlib-based
// checksum keep matching their manifests.
TEST(Crc32, MatchesTheStandardCheckValueWholeAndInPieces) {
  const std::string data = "123456789";
  EXPECT_EQ(Crc32(data.data(), data.size()), 0xCBF43926u);
  EXPECT_EQ(Crc32(data.data() + 4, 5, Crc32(data.data(), 4)), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

}  // namespace
