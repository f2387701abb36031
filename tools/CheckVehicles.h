#pragma once
// korva-tool check, vehicle definitions: the numbers of the vehicle section
// of objdefs.dat. The game reads a word where a number belongs as nothing,
// so the field keeps its default (a landing terrain written as a capability
// name stays 0, and the aircraft can land nowhere); each such word is
// reported as a warning with its file and line.
#include <string>

void CheckVehicleNumbers(const std::string& dir, int* warnings);
