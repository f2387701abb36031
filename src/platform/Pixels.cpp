/*
 * Packs and unpacks the four-byte pixels stored as blue, green, red, zero, and compares one pixel
 * with an element of a row-major array; a null pointer makes each call do nothing or return false.
 */
#include "platform/Pixels.h"

#include <cstddef>
#include <cstring>

void MakePixel(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue) {
  if (!out) return;
  out[0] = blue;
  out[1] = green;
  out[2] = red;
  out[3] = 0;
}

void SplitPixel(const uint8_t* pixel, uint8_t* outRed, uint8_t* outGreen, uint8_t* outBlue) {
  if (!pixel) return;
  if (outRed) *outRed = pixel[2];
  if (outGreen) *outGreen = pixel[1];
  if (outBlue) *outBlue = pixel[0];
}

bool PixelEquals(const uint8_t* pixel, int x, int y, const uint8_t* array, int width, int height,
                 int size) {
  if (!pixel || !array || size <= 0) return false;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // Row-major offset: element (3, 2) of a 10-wide array of 4-byte elements starts at byte (3 + 2 *
  // 10) * 4 = 92.
  size_t index = (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)) *
                 static_cast<size_t>(size);
  return std::memcmp(pixel, array + index, static_cast<size_t>(size)) == 0;
}
