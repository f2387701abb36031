/*
 * Runs character creation: a menu picks one of three input styles, and each style fills a record
 * loaded from the template with a name, class, race, gender and six attributes bought from the
 * scenario's point budget. Only a finished record gets its derived values from
 * CreateCharSetSecStats and is handed back. The prompt style asks line by line. The traditional
 * form fills fixed fields in a fixed order and restarts on a bad attribute. The enhanced form
 * keeps every field's text in FormValues, so the player can move between fields freely and verify
 * at the end. Form fields are addressed by index 0 to 10 into the shared row, column and width
 * tables.
 */
#include "play/party/CharacterCreation.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Keys.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/party/CharacterValues.h"
#include "scenario/RuleTables.h"
#include "scenario/SoundSet.h"
#include "text/GetString.h"
#include "text/Output.h"
#include "text/Speech.h"
#include "text/TextDisplay.h"

namespace {
// The attributes in the order the player buys them, and their places in
// the record (STRENGTH, AGILITY, STAMINA, INTEL., WISDOM, CHARISMA).
constexpr int AttribIndex[6] = {0, 1, 2, 5, 4, 3};
// Prompts and labels are in buying order, so index i here and in FormLabels goes with
// AttribIndex[i]; the fourth prompt, CHA, fills record place 5.
constexpr const char* PromptWords[6] = {"STR? ", "AGI? ", "STA? ", "CHA? ", "WIS? ", "INT? "};
constexpr const char* FormLabels[6] = {"STRENGTH.......", "AGILITY........", "STAMINA........",
                                       "CHARISMA.......", "WISDOM.........", "INTELLIGENCE..."};
// Longest name accepted by every interface, and also the width of the enhanced form's name field.
constexpr int NameMax = 32;

// A missing table counts as empty.
bool HasRecords(const ClassTable* t) { return t && t->Count() > 0; }

// All three interfaces check this first, so later code dereferences and lists the three tables
// without null checks.
bool TablesReady(const CGame& game) {
  const ScenarioData& s = game.scenario;
  return HasRecords(s.classes.get()) && HasRecords(s.races.get()) && HasRecords(s.genders.get());
}

// Prints one "id-name" line per filled slot, in the table's slot order; empty slots are skipped,
// so gaps in the numbering show.
void ListRecords(const ClassTable& t) {
  for (const auto& [id, rec] : t.Slots())
    if (rec) PrintLine("%d-%s", id, rec->name.c_str());
}

// 0 the value may be bought; 1 below the minimum, 2 above the maximum,
// 3 beyond the points left.
int CheckAttribute(const ScenarioConfig& c, long long v, long long left) {
  // The checks run in this order, so a value failing several gets the first code: with minimum 3,
  // maximum 18 and 10 points left, 2 gives 1, 20 gives 2 and 12 gives 3. A maximum of 0 means no
  // upper limit.
  if (v < c.ccMinAttrib) return 1;
  if (c.ccMaxAttrib != 0 && v > c.ccMaxAttrib) return 2;
  if (v > left) return 3;
  return 0;
}

bool AllDigits(const std::string& s) {
  // Empty text is rejected here, which sends it to the name search in ResolveRecord, where an
  // empty prefix would match the first filled slot; AcceptField keeps empty text away from that
  // search.
  if (s.empty()) return false;
  for (char ch : s)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  return true;
}

// A record named by its number or by the beginning of its name (any case).
uint16_t ResolveRecord(const ClassTable& t, const std::string& text) {
  // All-digit text is only ever an id: "12" names record 12 or nothing, never a record whose name
  // starts with 12. Numbers past 65535, including huge strings that strtol saturates, give 0.
  if (AllDigits(text)) {
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return n > 0 && n <= 65535 && t.Get(uint16_t(n)) ? uint16_t(n) : 0;
  }
  // The first filled slot in slot order whose name starts with the text wins, so when two names
  // share a prefix the earlier slot is chosen; names shorter than the text cannot match.
  for (const auto& [id, rec] : t.Slots()) {
    if (!rec || rec->name.size() < text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(rec->name[i])) == std::toupper(static_cast<unsigned char>(text[i]));
    if (same) return id;
  }
  return 0;
}

// ---- the forms on the full-screen display

// Rows and columns of the form's fields: six attributes, gender, race,
// class, name, satisfactory.
constexpr int FieldCount = 11;
// Index order: 0 to 5 are the attributes in buying order, 6 gender, 7 race, 8 class, 9 name, 10
// satisfactory; the enhanced form cycles through all 11, wrapping at both ends.
constexpr int FieldRow[FieldCount] = {4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16};
constexpr int FieldColumn[FieldCount] = {16, 16, 16, 16, 16, 16, 5, 5, 5, 5, 19};
// Widths both blank a field and cap how many printable characters the enhanced form accepts in it.
constexpr int FieldWidth[FieldCount] = {5, 5, 5, 5, 5, 5, 16, 24, 24, NameMax, 1};
constexpr int PointsRow = 2;
constexpr const char* PointsLabel = "POINTS LEFT TO DISTRIBUTE :   ";

// Moves the cursor only on a full-screen display; with plain line output the positioning is
// skipped and text simply follows.
void At(int row, int column) {
  if (TextDisplay* d = GetOutput()) {
    d->SetRow(row);
    d->SetColumn(column);
  }
}

// Blanks a field and leaves the cursor at its start.
void ClearField(int f) {
  At(FieldRow[f], FieldColumn[f]);
  if (GetOutput()) Print("%*s", FieldWidth[f], "");
  At(FieldRow[f], FieldColumn[f]);
}

void ShowPoints(int left) {
  At(PointsRow, 0);
  // %.2d pads to two digits (7 shows as 07), and the trailing space wipes a digit left over when
  // the count shrinks, e.g. from 100 to 99.
  Print("%s%.2d ", PointsLabel, left);
}

// What the ear hears of a field of the form: its label and its value.
std::string FieldSpoken(int field, const std::string& value) {
  // Labels are indexed by field number, so they follow FieldRow's order, not the record's
  // attribute order.
  static const char* const labels[FieldCount] = {"strength", "agility", "stamina", "charisma", "wisdom",
                                                 "intelligence", "M or F", "race", "type", "name",
                                                 "satisfactory, Y or N"};
  return std::string(labels[field]) + ": " + (value.empty() ? "empty" : value);
}

// Draws only the labels and the race and class lists, with the point total; genders are not
// listed. Values are written later at each field's position.
void DrawForm(const CGame& game, int left) {
  const ScenarioData& s = game.scenario;
  TextDisplay* d = GetOutput();
  if (d) {
    d->Clear();
    d->WriteCentred(0.5, "PLAYER GENERATION :", true);
  } else {
    PrintLine("PLAYER GENERATION :");
  }
  // With no full-screen display the At calls do nothing, so the form comes out as consecutive
  // lines.
  ShowPoints(left);
  PrintNewLine();
  for (int i = 0; i < 6; ++i) {
    At(FieldRow[i], 0);
    PrintLine("%s", FormLabels[i]);
  }
  const char* labels[5] = {" M/F-", "RACE-", "TYPE-", "NAME-", "SATISFACTORY (Y/N)-"};
  for (int i = 0; i < 5; ++i) {
    At(FieldRow[6 + i], 0);
    PrintLine("%s", labels[i]);
  }
  PrintNewLine();
  PrintLine("RACES:");
  ListRecords(*s.races);
  PrintLine("CLASSES:");
  ListRecords(*s.classes);
}

void PlayRefusal(CGame& game) { game.PlayGameSound(SoundCharGen, SoundSync); }

// A race or class number typed in its field until it names a record; false
// when the field is left empty.
bool AskRecordInPlace(int field, const ClassTable& t, uint16_t* out) {
  // Loops until a known id or an empty line: non-numeric text parses as 0 and, like an unknown id,
  // just clears the field for another try. Input is capped at 3 characters, so ids above 999
  // cannot be typed here.
  for (;;) {
    ClearField(field);
    const char* text = InputLine(3);
    if (!*text) return false;
    const long n = std::strtol(text, nullptr, 10);
    if (n > 0 && n <= 65535 && t.Get(uint16_t(n))) {
      *out = uint16_t(n);
      return true;
    }
  }
}

// The gender whose name begins with the letter of a key; 0 none.
uint16_t GenderByKey(const ClassTable& t, int key) {
  // Compares the key with the upper-cased first letter of each name, so only an upper-case letter
  // key can match a letter; when two genders share an initial, the first in slot order wins.
  for (const auto& [id, rec] : t.Slots())
    if (rec && !rec->name.empty() && std::toupper(static_cast<unsigned char>(rec->name[0])) == key) return id;
  return 0;
}
}  // namespace

// Shows the scenario's budget and limits (the maximum only when set) and returns only after a key.
void CreationInstructions(const CGame& game, bool enhanced) {
  const ScenarioConfig& c = game.scenario.config;
  if (TextDisplay* d = GetOutput()) d->Clear();
  PrintLine("PLAYER GENERATION QUICK INSTRUCTIONS");
  PrintLine("(Use the manual to reference during & for details)");
  PrintNewLine();
  PrintLine("ATTRIBUTE POINTS: %d", c.ccPoints);
  PrintLine("  MIN: %d", c.ccMinAttrib);
  if (c.ccMaxAttrib) PrintLine("  MAX: %d", c.ccMaxAttrib);
  PrintNewLine();
  PrintLine("COMMANDS:");
  PrintLine("BACKSPACE: Delete previous character");
  if (enhanced) {
    PrintLine("ESCAPE: Cancel");
    PrintLine("RETURN: Go to next entry");
    PrintLine("UP/DOWN: Navigate between entries");
  } else {
    PrintLine("ESCAPE: Erase line");
    PrintLine("RETURN: Complete entry or if no entry then cancel");
  }
  PrintLine("CTRL UP/DOWN: Scroll screen by line");
  PrintLine("PAGE UP/DOWN: Scroll screen by page");
  PrintNewLine();
  PrintLine("NOTES:");
  if (enhanced) {
    PrintLine("- All values must be complete to verify");
    PrintLine("- Empty values are valid for navigation purposes");
    PrintLine("- No text, space, and 0 are some empty values");
    PrintLine("- The line will reset for an invalid value");
    PrintLine("- Some text is automatically corrected");
    PrintLine("- Points update only when changing entries");
  } else {
    PrintLine("- Any attribute mistakes will restart all");
    PrintLine("- Any mistakes elsewhere will restart the line");
  }
  PrintNewLine();
  WaitAnyKey();
}

int CreateCharInputPrompt(CGame& game, PCRecord& r) {
  const ScenarioData& s = game.scenario;
  // Returns 0 for an empty table before anything is printed; after that, every empty answer or 0
  // returns 2 and leaves the record partly filled.
  if (!TablesReady(game)) return 0;
  PrintLine("*** Character Creation ***");
  PrintLine("(Use return or 0 to exit)");
  PrintNewLine();
  Print("Name? ");
  const char* name = InputLine(NameMax);
  if (!*name) return 2;
  r.def.name = std::string(name);
  struct Step {
    const char* title;
    const char* ask;
    const ClassTable* table;
    uint16_t* field;
  } steps[3] = {{"Classes:", "Class? ", s.classes.get(), &r.cls},
                {"Races:", "Race? ", s.races.get(), &r.race},
                {"Genders:", "Gender? ", s.genders.get(), &r.gender}};
  // Class, race and gender are asked in that order; an unknown number repeats the same question,
  // while 0 or failed input cancels.
  for (const Step& step : steps) {
    PrintLine("%s", step.title);
    ListRecords(*step.table);
    for (;;) {
      Print("%s", step.ask);
      uint16_t n = 0;
      if (!InputWord(&n) || n == 0) return 2;
      if (step.table->Get(n)) {
        *step.field = n;
        break;
      }
    }
  }
  PrintLine("Attributes:");
  const ScenarioConfig& c = s.config;
  // Each pass starts from the full budget and rebuys all six. A value out of range re-asks only
  // that attribute, but overspending restarts the whole set: with 60 points, 20, 20 and 25 leave
  // -5 after the third, so the message shows and STR is asked again.
  for (;;) {
    int left = c.ccPoints;
    int i = 0;
    while (i < 6) {
      PrintLine("Points remaining: %d", left);
      Print("%s", PromptWords[i]);
      int v = 0;
      if (!InputInt(&v) || v == 0) return 2;
      if (v < c.ccMinAttrib) {
        PrintLine("Minimum of %d; please try again.", c.ccMinAttrib);
        continue;
      }
      if (c.ccMaxAttrib != 0 && v > c.ccMaxAttrib) {
        PrintLine("Maximum of %d; please try again.", c.ccMaxAttrib);
        continue;
      }
      r.attrib[AttribIndex[i]] = uint16_t(v);
      left -= v;
      ++i;
      if (left < 0) break;
    }
    // Unspent points are allowed; the only requirement is that the total stays within the budget.
    if (left >= 0) return 1;
    PrintLine("Points spent exceeds maximum; please try again.");
  }
}

// Fields are filled strictly in order. Any attribute error plays the refusal sound and redraws the
// form from the first attribute with the full budget.
int CreateCharInputFS(CGame& game, PCRecord& r) {
  const ScenarioData& s = game.scenario;
  if (!TablesReady(game)) return 0;
  const ScenarioConfig& c = s.config;
  for (;;) {
    int left = c.ccPoints;
    DrawForm(game, left);
    bool restart = false;
    for (int i = 0; i < 6 && !restart; ++i) {
      ClearField(i);
      const char* text = InputLine(5);
      if (!*text) return 2;
      // strtoll reads only the leading digits, so "12a" counts as 12, and text without digits
      // counts as 0, which then meets the minimum check.
      const long long v = std::strtoll(text, nullptr, 10);
      if (CheckAttribute(c, v, left) != 0) {
        PlayRefusal(game);
        restart = true;
        break;
      }
      r.attrib[AttribIndex[i]] = uint16_t(v);
      // CheckAttribute has already ensured v is within left, so left never goes negative here.
      left -= int(v);
      ShowPoints(left);
    }
    if (restart) continue;
    ClearField(6);
    for (;;) {
      // Keys that match no gender are ignored; key 0 or Return cancels.
      const int key = GetKey();
      if (key == 0 || key == keys::Return) return 2;
      if (const uint16_t g = GenderByKey(*s.genders, key)) {
        r.gender = g;
        Print("%s", s.genders->Get(g)->name.c_str());
        break;
      }
    }
    // Race, then class; an empty entry in either cancels creation.
    if (!AskRecordInPlace(7, *s.races, &r.race) || !AskRecordInPlace(8, *s.classes, &r.cls)) return 2;
    ClearField(9);
    const char* name = InputLine(NameMax);
    if (!*name) return 2;
    r.def.name = std::string(name);
    ClearField(10);
    for (;;) {
      const int key = GetKey();
      if (key == 0 || key == keys::Return) return 2;
      // Only Y accepts. N starts the whole form over, attributes included. Other keys are ignored.
      if (key == 'Y') {
        PrintLine("Y");
        return 1;
      }
      if (key == 'N') break;
    }
  }
}

namespace {
// The enhanced form's values: the text of each field and what it names.
struct FormValues {
  // text is what each field shows and is put back into the editor when the field is revisited;
  // attrib and the ids hold only values that passed AcceptField.
  std::string text[FieldCount];
  int attrib[6] = {0, 0, 0, 0, 0, 0};  // form order; 0 empty
  uint16_t gender = 0, race = 0, cls = 0;

  // " " and "0" count as empty, so they can be entered to pass through a field without giving it a
  // value.
  static bool Empty(const std::string& t) { return t.empty() || t == " " || t == "0"; }
  int Spent() const {
    int n = 0;
    for (int v : attrib) n += v;
    return n;
  }
};

// Reads field f's text into the values; an invalid text is cleared, some
// texts are corrected (a record's name in place of its number or prefix).
void AcceptField(const CGame& game, FormValues& v, int f) {
  const ScenarioData& s = game.scenario;
  std::string& t = v.text[f];
  const bool empty = FormValues::Empty(t);
  if (f < 6) {
    // The field's own value is zeroed before Spent() so it does not count against itself: with 60
    // points, 40 spent elsewhere and 15 here, 20 are left and 18 is accepted.
    v.attrib[f] = 0;
    if (empty || !AllDigits(t)) {
      t.clear();
      return;
    }
    const long long n = std::strtoll(t.c_str(), nullptr, 10);
    if (CheckAttribute(s.config, n, s.config.ccPoints - v.Spent()) != 0) {
      t.clear();
      return;
    }
    v.attrib[f] = int(n);
    // Rewriting the text from the number drops leading zeros, so "007" shows as 7.
    t = std::to_string(n);
    return;
  }
  if (f >= 6 && f <= 8) {
    const ClassTable& table = f == 6 ? *s.genders : f == 7 ? *s.races : *s.classes;
    uint16_t& id = f == 6 ? v.gender : f == 7 ? v.race : v.cls;
    // An unknown number or prefix gives 0 and blanks the text; a match replaces the typed text
    // with the record's full name.
    id = empty ? 0 : ResolveRecord(table, t);
    t = id ? table.Get(id)->name : std::string();
    return;
  }
  // The name keeps any other text as typed; the satisfactory field never reaches this function.
  if (f == 9 && empty) t.clear();
}

// The name must be non-empty; texts such as " " were already blanked by AcceptField.
bool Complete(const FormValues& v) {
  for (int a : v.attrib)
    if (a == 0) return false;
  return v.gender && v.race && v.cls && !v.text[9].empty();
}

// Called only after Complete failed, so returning 9 means the name is what is missing.
int FirstIncomplete(const FormValues& v) {
  for (int f = 0; f < 6; ++f)
    if (v.attrib[f] == 0) return f;
  if (!v.gender) return 6;
  if (!v.race) return 7;
  if (!v.cls) return 8;
  return 9;
}
}  // namespace

// r is written only when verify succeeds, so a cancel leaves it as it was passed in.
int CreateCharInputFSv2(CGame& game, PCRecord& r) {
  CGetString* in = GetKeyInput();
  if (!in || !TablesReady(game)) {
    PrintLine("ERROR (CreateCharInputFSv2): Failed");
    return 0;
  }
  CreationInstructions(game, true);
  const ScenarioConfig& c = game.scenario.config;
  FormValues v;
  DrawForm(game, c.ccPoints);
  int field = 0;
  for (;;) {
    // Each visit speaks the field, then reopens it for editing with its current text, so leaving
    // and returning keeps what was accepted.
    SpeakChoice(FieldSpoken(field, v.text[field]));
    ClearField(field);
    char buffer[InputLineMax + 1];
    // snprintf truncates a longer text to the buffer, so the buffer always holds a terminated
    // string.
    std::snprintf(buffer, sizeof buffer, "%s", v.text[field].c_str());
    int length = 0;
    in->CGetStringInit(buffer, &length, true);
    int move = 0;  // -1 previous, 1 next, 2 cancel, 3 verify
    while (move == 0) {
      int key = 0, isCharacter = 0;
      // Any result other than 1 from the key reader is treated as a cancel.
      if (in->CGetStringGetKey(&key, &isCharacter) != 1) {
        move = 2;
        break;
      }
      // Up and Down move only when not delivered as characters. On the satisfactory field only y
      // or Y verifies and every other key is ignored. Elsewhere, printable characters beyond the
      // field's width are dropped while editing keys still work.
      if (!isCharacter && key == keys::Up) move = -1;
      else if (!isCharacter && key == keys::Down) move = 1;
      else if (key == keys::Escape) move = 2;
      else if (key == keys::Return) move = 1;
      else if (field == 10) move = isCharacter && (key == 'y' || key == 'Y') ? 3 : 0;
      else if (isCharacter && key >= 32 && length >= FieldWidth[field]) continue;
      else in->CGetStringProcessKey(buffer, &length, key, isCharacter);
    }
    in->CGetStringEnd(buffer, length);
    if (move == 2) return 2;
    // The satisfactory field keeps no text. Every other field is re-read, corrected and redrawn,
    // and the points line updates only here, when the field is left.
    if (field != 10) {
      v.text[field] = buffer;
      AcceptField(game, v, field);
      ClearField(field);
      Print("%s", v.text[field].c_str());
      ShowPoints(c.ccPoints - v.Spent());
    }
    if (move == 3) {
      if (Complete(v)) {
        ClearField(10);
        PrintLine("Y");
        // The form stores attributes in buying order; AttribIndex puts each one in its record
        // place.
        for (int i = 0; i < 6; ++i) r.attrib[AttribIndex[i]] = uint16_t(v.attrib[i]);
        r.gender = v.gender;
        r.race = v.race;
        r.cls = v.cls;
        r.def.name = v.text[9];
        return 1;
      }
      // An incomplete form sends the cursor to its first gap instead of moving on.
      field = FirstIncomplete(v);
      continue;
    }
    // Adding FieldCount keeps the sum positive for the modulo: Up at field 0 gives (0 - 1 + 11) %
    // 11 = 10, and Down at field 10 gives 0.
    field = (field + move + FieldCount) % FieldCount;
  }
}

int CreateCharacter(CGame& game, std::unique_ptr<PCRecord>* out) {
  const ScenarioConfig& c = game.scenario.config;
  // A budget of 5 or less is refused before any record is loaded.
  if (c.ccPoints <= 5) {
    PrintLine("ERROR (CreateCharacter): Invalid point total defined: %d", c.ccPoints);
    return 0;
  }
  std::unique_ptr<PCRecord> rec = LoadPCTemplate(game);
  if (!rec) return 0;
  // The instruction keys redisplay the menu; every other choice ends the loop on its first pass.
  for (;;) {
    if (TextDisplay* d = GetOutput()) {
      d->Clear();
      d->WriteCentred(0.5, "Character Creation", true);
    } else {
      PrintLine("Character Creation");
    }
    PrintLine("E: Enhanced interface");
    PrintLine("T: Traditional interface");
    PrintLine("P: Prompt interface");
    PrintLine("1: Quick instructions, enhanced");
    PrintLine("2: Quick instructions, traditional");
    PrintLine("(Any other key to cancel)");
    PrintNewLine();
    Print("CHOICE: ");
    const int key = GetKey();
    int result = 2;
    switch (key) {
      case '1':
      case '2':
        PrintLine("%c", key);
        CreationInstructions(game, key == '1');
        continue;
      case 'E':
        PrintLine("E");
        result = CreateCharInputFSv2(game, *rec);
        break;
      case 'T':
        PrintLine("T");
        result = CreateCharInputFS(game, *rec);
        break;
      case 'P':
        PrintLine("P");
        result = CreateCharInputPrompt(game, *rec);
        break;
      default:
        PrintNewLine();
        return 2;
    }
    // Cancel (2) and failure (0) drop the record. Only a filled record gets derived values, and it
    // is handed over only if those succeed.
    if (result != 1) return result;
    if (!CreateCharSetSecStats(game, *rec)) return 0;
    *out = std::move(rec);
    return 1;
  }
}
