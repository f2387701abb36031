#pragma once
// SHA-256 digests (FIPS 180-4), written as 64 lowercase hex digits: the
// identity of a file the player has decided to trust.
#include <optional>
#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view data);
// The digest of a whole host file; none when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& hostPath);
