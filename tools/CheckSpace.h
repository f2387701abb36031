#pragma once
// korva-tool check, space travel: the star chart space.dat (read as the
// game reads it at a launch, its faults with file and line), the maps its
// places land on, the space picture space.til, and space craft in a
// scenario without a chart.
#include <string>

struct ScenarioData;

void CheckScenarioSpace(const std::string& dir, int scenario, const ScenarioData& data, int* errors, int* warnings);
