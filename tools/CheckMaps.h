#pragma once
// korva-tool check, maps and orders: every object list of the scenario's
// map files (the files holding an ILIST: or VLIST: section) is read for
// item records and container entries that name no item definition, and the
// default inventory order of DefaultsLast.dat is checked against the
// definitions. Each finding is printed with its file and line.
#include <string>

struct ScenarioData;

void CheckScenarioMaps(const std::string& dir, ScenarioData& scenario, int* errors, int* warnings);
