#pragma once
// The pixels of the engine's bitmaps: four bytes each (blue, green, red, 0).
#include <cstdint>

void MakePixel(uint8_t* out, uint8_t red, uint8_t green, uint8_t blue);
void SplitPixel(const uint8_t* pixel, uint8_t* outRed, uint8_t* outGreen, uint8_t* outBlue);
// Whether `pixel` equals the `size`-byte element (x, y) of a width x height
// array; false outside the array.
bool PixelEquals(const uint8_t* pixel, int x, int y, const uint8_t* array, int width, int height,
                 int size);
