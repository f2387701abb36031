// PNG files in the browser build: pictures are written uncompressed (stored
// deflate blocks; any PNG reader takes them) and reading is left to the
// desktop build, which has libpng.
#include <algorithm>

#include "data/PngFile.h"
#include "platform/Crc32.h"
#include "platform/Files.h"

namespace {

// Big-endian, as PNG stores its integers.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts only the data, while the CRC covers the four type bytes and the data, from
// start to the current end.
void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes.
std::string StoredZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  // Adler-32 of the uncompressed bytes, appended big-endian as (b << 16) | a after the last block.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  size_t pos = 0;
  // A do-while, so an empty input still yields one final empty block. Each block starts with a
  // byte holding the final-block flag, then its length and that length's one's complement, both
  // low byte first; 70000 bytes become blocks of 65535 and 4465.
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  Put32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, bool) {
  if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return false;
  std::string raw;
  // Each row is one filter byte plus three bytes per pixel: a width of 2 gives 7 bytes a row.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw += static_cast<char>((p >> 16) & 0xFF);
      raw += static_cast<char>((p >> 8) & 0xFF);
      raw += static_cast<char>(p & 0xFF);
    }
  }
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // Bit depth 8, colour type 2 (truecolour), then compression, filter and interlace methods 0.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  std::string file = "\x89PNG\r\n\x1a\n";
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", StoredZlib(raw));
  Chunk(file, "IEND", "");
  return AWriteFileAtomic(path, file);
}

// Decoding always fails in this build, so ReadPng fails after reading the file.
bool DecodePng(const std::string&, int*, int*, std::vector<uint32_t>*, std::string* error) {
  if (error) *error = "PNG pictures are not read in the browser; use BMP frames";
  return false;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels,
             std::string* error) {
  std::string bytes;
  if (!AReadFile(path, bytes)) {
    if (error) *error = "could not open " + path;
    return false;
  }
  return DecodePng(bytes, width, height, pixels, error);
}
