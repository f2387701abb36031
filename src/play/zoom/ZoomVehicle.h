#pragma once
// The party's vehicle while the party fights on a zoom map. The party fights
// on foot; its vehicle waits aside, whole (hit points, name, cargo, readied
// ammunition), and the party is back aboard it when the fight ends, at its
// world position. Scripts and creatures can still hurt it meanwhile.
class CGame;
struct CreatureObject;
struct VehicleObject;

// The vehicle held while the party fights on a zoom map, or null.
VehicleObject* ZoomMapVehicle(const CGame& game);
// A zoom fight begins: a party aboard a vehicle leaves it, and the vehicle
// is held until the fight ends.
void HoldZoomVehicle(CGame& game);
// The fight is over and the party stands on the world map: it boards the
// held vehicle again, a destroyed one too (the escape-craft question looks
// in its cargo). A vehicle boarded on the zoom map stays with the zoom map.
void RestoreZoomVehicle(CGame& game);
// After the escape-craft question found no craft: a party that was ashore
// when its vehicle was destroyed, and can stand on its cell on foot, leaves
// the wreck and goes on on foot. False when the party is lost with it.
bool LeaveWreckOnFoot(CGame& game);
// A creature of the zoom map that could not reach the party strikes at the
// waiting vehicle instead: the blow lands on the first cell towards the
// party (sx, sy), diagonal only when diagonal moves are allowed, whose
// terrain the creature cannot enter (the water the boat lies in). Nothing
// without such a cell, for an ally, or when no vehicle that can be hurt
// waits.
void AttackMapVehicle(CGame& game, const CreatureObject& n, int sx, int sy, bool diagonalAllowed);
