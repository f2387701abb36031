/*
 * Carries out a script's TeleportMove. The facing is set first, and a coordinate of -1 resolves to
 * the party's own. A move that changes neither map nor cell only turns the view; any other move
 * goes through ChangeMap, and afterwards a party that is not split is gathered to the player.
 */
#include "play/Teleport.h"

#include "play/Game.h"
#include "play/maps/Maps.h"
#include "play/party/Party.h"

int TeleportParty(CGame& game, const TeleportMove& move, bool* mapChanged) {
  *mapChanged = false;
  if (move.facing >= 0 && move.facing <= 3) {
    game.facing = move.facing;
    if (game.pc) game.pc->body.facing = uint8_t(move.facing);
  }
  const int x = move.x < 0 ? game.playerX : move.x;
  const int y = move.y < 0 ? game.playerY : move.y;
  if (move.moveAction >= 0) game.arrival.howArrived = uint8_t(move.moveAction);
  const bool otherMap = move.map != 0 && move.map != game.mapNumber;
  // A same-map move to the party's own cell skips ChangeMap and its scripts entirely.
  if (!otherMap && x == game.playerX && y == game.playerY) {
    // Only the facing changed: the view turns with the party.
    if (CMapView* v = game.View()) v->Move(game.playerX, game.playerY, game.facing);
    game.redrawPending = true;
    return 1;
  }
  // The buffering request is raised before the map change, and for a move within the same map it
  // is dropped again afterwards.
  if (move.conditionalBuffering) game.arrival.condBufferRequest = true;
  const uint16_t before = game.mapNumber;
  // Map 0 asks ChangeMap to reload the current map.
  const int ok = ChangeMap(game, otherMap ? move.map : 0, x, y, true);
  *mapChanged = game.mapNumber != before;
  // A party together arrives with the player.
  if (ok && HasParty(game) && !PartySplit(game)) MembersToPlayer(game);
  if (!otherMap) game.arrival.condBufferRequest = false;
  return ok;
}
