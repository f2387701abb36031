// The Board command: a vehicle or a mount on the party's cell is boarded;
// a party already aboard a portable craft stores it in the inventory or in
// the new vehicle's cargo first.
#include <algorithm>

#include "play/Game.h"
#include "play/commands/Commands.h"
#include "play/objects/Objects.h"
#include "play/MapEdits.h"
#include "play/ScreenToggles.h"
#include "play/items/CommandSupport.h"
#include "play/items/Container.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "play/party/Party.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "scenario/EffectTable.h"
#include "scenario/ObjDefs.h"
#include "text/Output.h"

namespace {
// What can be boarded on the cell: a map vehicle, or a creature that is a
// mount (it names a vehicle definition and may be boarded).
struct Boardable {
  int kind = KindNone;
  uint16_t id = 0;
  const VehicleDef* def = nullptr;
  uint16_t requiredItem = 0;
  uint8_t guardians = 0;
  const char* name = "";
};

const VehicleDef* MountVehicle(const CGame& game, const CreatureObject& c) {
  if (!c.def || (c.def->boardFlags & (BoardFlagBoard | BoardFlagVehicle)) != (BoardFlagBoard | BoardFlagVehicle))
    return nullptr;
  return game.scenario.defs.vehicles ? game.scenario.defs.vehicles->Find(c.def->boardValue1) : nullptr;
}

Boardable FindBoardable(const CGame& game) {
  Boardable b;
  if (!game.qmap || !game.qmap->Inside(game.playerX, game.playerY)) return b;
  for (const QEntry& e : game.qmap->Stack(game.playerX, game.playerY)) {
    if (e.kind == KindVehicle) {
      const VehicleObject* v = game.vehicles ? game.vehicles->Get(e.id) : nullptr;
      if (!v || !v->def) continue;
      b.kind = KindVehicle, b.id = e.id, b.def = v->def, b.guardians = v->defender;
      b.name = VehicleName(*v);
      return b;
    }
    if (e.kind == KindCreature) {
      const CreatureObject* c = game.creatures ? game.creatures->Get(e.id) : nullptr;
      const VehicleDef* def = c ? MountVehicle(game, *c) : nullptr;
      if (!def) continue;
      b.kind = KindCreature, b.id = e.id, b.def = def, b.requiredItem = c->def->boardValue2;
      b.name = def->name ? def->name->c_str() : "";
      return b;
    }
  }
  return b;
}

// Members who cannot move keep the party from boarding.
bool MemberUnableToMove(CGame& game) {
  const int n = std::max(game.party.size, 1);
  for (int k = 1; k <= n; ++k) {
    PCRecord* m = game.party.size ? game.PartyMember(k) : game.pc.get();
    if (!m || !MemberPresent(*m) || m->body.moveImmobile == 0) continue;
    PrintNewLine();
    PrintLine("%s is unable to move!", MemberName(*m).c_str());
    return true;
  }
  return false;
}

// The boarded object becomes a vehicle held by nobody: a map vehicle is
// taken off the map, a mount leaves the map and its vehicle is made with
// the mount's share of its hit points.
std::shared_ptr<VehicleObject> TakeBoardable(CGame& game, const Boardable& b) {
  if (b.kind == KindVehicle) {
    if (!RemoveObject(game, KindVehicle, b.id, false)) return nullptr;
    std::shared_ptr<VehicleObject> v(game.vehicles->Take(b.id));
    if (v) v->off = 0;
    return v;
  }
  const CreatureObject* c = game.creatures ? game.creatures->Get(b.id) : nullptr;
  if (!c) return nullptr;
  auto v = NewVehicleObject(*b.def);
  if (c->def && c->def->maxHp > 0) v->hp = VehicleHp(int64_t(b.def->maxHp) * std::max<int>(c->hp, 0) / c->def->maxHp);
  if (!RemoveObject(game, KindCreature, b.id, true)) return nullptr;
  return v;
}

// Where the craft the party is in goes when it boards another vehicle.
enum Storage { StoreNone, StoreInventory, StoreCargo };

// The store menu; StoreNone after a refusal (prompt not yet shown).
Storage AskStorage(CGame& game, const ItemDef& craft, const VehicleDef& next, const Container* nextCargo) {
  {
    TextPauseOff pause(game);
    PrintLine("Store craft:");
    PrintLine("I: Inventory");
    PrintLine("C: Cargo");
  }
  Print("Where? ");
  switch (GetKey()) {
    case 'C': {
      PrintLine("CARGO");
      if (next.cargo <= 0) {
        PrintLine("No cargo capacity");
        return StoreNone;
      }
      Container empty;
      Container probe = nextCargo ? Container{nextCargo->weight, {}} : empty;
      if (CIContainer(probe, game.scenario.defs.items.get()).RoomShortfall(craft, 1, next.cargo) > 0) {
        PrintLine("There is not enough room");
        return StoreNone;
      }
      return StoreCargo;
    }
    case 'I': {
      PrintLine("INVENTORY");
      InvEntry* stack = GetInvItemObj(game, *game.pc, craft.id);
      if (!stack || OverMaxInvItem(game, *game.pc, stack, 1) > 0) return StoreNone;
      return StoreInventory;
    }
    default:
      PrintLine("NONE");
      PrintLine("Aborted!");
      return StoreNone;
  }
}

// The old craft goes into the inventory or the new vehicle's cargo. 0 after
// the error line (the craft is still in `old`).
int StoreCraft(CGame& game, Storage where, const ItemDef& craft, std::shared_ptr<VehicleObject>& old,
               VehicleObject& next) {
  if (where == StoreInventory) {
    InvEntry* stack = GetInvItemObj(game, *game.pc, craft.id);
    if (!stack || !ApplyIncInvItem(game, *game.pc, stack, 1, 0, old)) {
      PrintLine("ERROR (Board): Could not apply inventory item");
      return 0;
    }
    old.reset();
    return 1;
  }
  if (where != StoreCargo) {
    PrintLine("ERROR (Board): Undefined storage for secondary vehicle");
    return 0;
  }
  InvEntry e;
  e.id = e.defId = craft.id;
  e.quantity = 1;
  e.charges = craft.charges;
  e.vehicle = old;
  if (!CIContainer(*GetVehicleContainer(next), game.scenario.defs.items.get()).Add(std::move(e), next.def->cargo)) {
    PrintLine("ERROR (Board): Could not create cargo item");
    return 0;
  }
  old.reset();
  return 1;
}

// A boarding point of the cell's tile (an effect of the boarding kind) with
// its message: the text stands in for the vehicle; null when there is none.
const char* BoardingPointText(const CGame& game) {
  const CGEffect* e = TileEffectAt(game, game.playerX, game.playerY, EffectBoard);
  return e && e->message ? e->message->c_str() : nullptr;
}

// The boarded object goes back where it came from after a failure.
// (a mount stays a vehicle on the cell).
void PutBack(CGame& game, std::shared_ptr<VehicleObject> v) {
  if (!PlaceVehicle(game, v, game.playerX, game.playerY)) EnterVehicle(game, v);
}
}  // namespace

CommandResult BoardCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  PCRecord& pc = *game.pc;
  Print("BOARD ");
  if (PartySplit(game)) {
    PrintNewLine();
    PrintLine("You must gather your party before you can board");
    return CommandResult::NoTurn;
  }
  if (MemberUnableToMove(game)) return CommandResult::NoTurn;
  const Boardable b = FindBoardable(game);
  if (!b.def) {
    if (const char* text = BoardingPointText(game)) {
      PrintNewLine();
      PrintLines(text);
      PrintNewLine();
      return CommandResult::TookTurn;
    }
    return Refused("WHAT?");
  }
  InvEntry* required = nullptr;
  if (b.requiredItem) {
    required = pc.inventory.Find(b.requiredItem);
    if (!required || required->quantity < 1) return Refused("WHAT?");
  }
  PrintLine("%s", b.name);

  // A party aboard a craft stores it before it boards the new vehicle.
  Storage where = StoreNone;
  const ItemDef* craft = nullptr;
  if (pc.vehicle) {
    const uint16_t portable = pc.vehicle->def ? pc.vehicle->def->portableItem : 0;
    if (!portable) {
      PrintLine("THINK AGAIN %s", MemberName(pc).c_str());
      return CommandResult::NoTurn;
    }
    if (!(craft = ItemDefOf(game, portable))) {
      PrintLine("ERROR (Board): Could not get item object for secondary vehicle");
      return CommandResult::Failed;
    }
    const VehicleObject* mapVehicle = b.kind == KindVehicle ? game.vehicles->Get(b.id) : nullptr;
    where = AskStorage(game, *craft, *b.def, mapVehicle ? mapVehicle->cargo.get() : nullptr);
    if (where == StoreNone) return CommandResult::NoTurn;
  }

  std::shared_ptr<VehicleObject> v = TakeBoardable(game, b);
  if (!v) {
    PrintLine("ERROR (Board): Could not take the vehicle off the map");
    return CommandResult::Failed;
  }
  if (craft) {
    std::shared_ptr<VehicleObject> old;
    if (!LeaveVehicle(game, &old)) {
      PrintLine("ERROR (Board): Exit failed");
      PutBack(game, v);
      return CommandResult::Failed;
    }
    if (!StoreCraft(game, where, *craft, old, *v)) {
      EnterVehicle(game, old);
      PutBack(game, v);
      return CommandResult::Failed;
    }
  }
  if (!EnterVehicle(game, v)) {
    PrintLine("ERROR (Board): Board failed");
    PutBack(game, v);
    return CommandResult::Failed;
  }
  if (required) UseItemCharge(game, pc, required);
  AlertGuardians(game, b.guardians);
  game.redrawPending = true;
  return CommandResult::TookTurn;
}
