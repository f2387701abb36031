/*
 * Checks the pixel helpers: MakePixel stores red, green and blue in four bytes, SplitPixel reads
 * them back, and PixelEquals compares a pixel with one inside a row-major pixel array.
 */
#include "platform/Pixels.h"

#include <gtest/gtest.h>

namespace {

TEST(Pixels, MakeSplitAndCompare) {
  uint8_t p[4];
  MakePixel(p, 1, 2, 3);
  // Bytes are stored blue, green, red, then a zero fourth byte.
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(p[3], 0);
  uint8_t r = 0, g = 0, b = 0;
  SplitPixel(p, &r, &g, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);

  uint8_t array[2 * 3 * 4] = {};
  // The offset is (x + y * width) * 4, here (1 + 2 * 2) * 4 = 20.
  MakePixel(array + (1 + 2 * 2) * 4, 1, 2, 3);  // (1, 2) in a 2 x 3 array
  EXPECT_TRUE(PixelEquals(p, 1, 2, array, 2, 3, 4));
  // Other cells, coordinates outside the 2 by 3 array, negative coordinates and null pointers all
  // compare false.
  EXPECT_FALSE(PixelEquals(p, 0, 2, array, 2, 3, 4));
  EXPECT_FALSE(PixelEquals(p, 2, 0, array, 2, 3, 4));
  EXPECT_FALSE(PixelEquals(p, 1, 3, array, 2, 3, 4));
  EXPECT_FALSE(PixelEquals(p, -1, 0, array, 2, 3, 4));
  EXPECT_FALSE(PixelEquals(nullptr, 1, 2, array, 2, 3, 4));
  EXPECT_FALSE(PixelEquals(p, 1, 2, nullptr, 2, 3, 4));
}

}  // namespace
