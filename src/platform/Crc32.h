#pragma once
// The CRC-32 of zip, PNG and the save manifests (polynomial 0xEDB88320,
// reflected, inverted in and out). Feeding the data in pieces gives the same
// result: pass the previous result as `crc`.
#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);
