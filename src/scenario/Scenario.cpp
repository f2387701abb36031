/*
 * Loads a whole scenario. LoadScenario fills a ScenarioData step by step from the files of
 * scenario n, and each later step works with what the earlier ones left. The version and
 * DefaultsLast readers walk keyword files line by line through KeywordFile. Unload drops the owned
 * texts and tables so the same object can be loaded again.
 */
#include "scenario/Scenario.h"

#include "scenario/KeywordFile.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"

void ScenarioData::Unload() {
  config.strReady.reset();
  config.strWear.reset();
  defs = ObjDefTables();
  terrainGroups.reset();
  terrainInfo.reset();
  effects.reset();
  resistance.reset();
  classes.reset();
  races.reset();
  genders.reset();
  cspells.reset();
}

void LoadVersionText(ScenarioData& s, const std::string& text, const std::string& fileName) {
  KeywordFile file(fileName, text);
  std::string k, word;
  while (file.Next(k)) {
    if (k == "SAVE:" && file.Word(word)) s.saveVersion = word;
    // Every line is finished off whether or not its keyword matched, so the next call to Next
    // starts on a fresh line.
    file.SkipLine();
  }
}

void LoadVersionFile(ScenarioData& s) {
  std::string path = ScenarioPath(s.scenarioNumber, "version.dat");
  std::string text;
  if (ReadScenarioText(path, text)) LoadVersionText(s, text, path);
}

int LoadGameDefaultsLastText(ScenarioData& s, const char* onlyKeyword, const std::string& text,
                             const std::string& fileName) {
  KeywordFile file(fileName, text);
  std::string k, word;
  while (file.Next(k)) {
    if (onlyKeyword && k != onlyKeyword) {
      file.SkipLine();
      continue;
    }
    if (k == "INVORDER:" && !s.invOrder) {
      // The order is sized by the item table, so items must be loaded first; with no item table or
      // zero items the keyword is ignored. Example with 3 items: "INVORDER: 2 0 1" gives {2, 0,
      // 1}, fewer words leave the tail at 0, and a fourth word fails the load.
      const int n = s.defs.items ? s.defs.items->Count() : 0;
      if (n > 0) {
        std::vector<uint16_t> order(size_t(n), 0);
        size_t i = 0;
        bool tooLong = false;
        while (file.Word(word)) {
          if (i == order.size()) {
            tooLong = true;
            break;
          }
          order[i++] = uint16_t(DecimalToInt(word));
        }
        if (tooLong) {
          ScenarioMessage("ERROR (LoadInvOrder): Failed to load or create list");
          ScenarioMessage("ERROR (LoadGameDefaultsLastFile): Could not load inventory order");
          return 0;
        }
        s.invOrder = std::move(order);
      }
    }
    file.SkipLine();
  }
  return 1;
}

int LoadGameDefaultsLastFile(ScenarioData& s, const char* onlyKeyword) {
  std::string path = ScenarioPath(s.scenarioNumber, "DefaultsLast.dat");
  std::string text;
  // A missing DefaultsLast.dat is not an error, so the result stays 1.
  if (!ReadScenarioText(path, text)) return 1;
  return LoadGameDefaultsLastText(s, onlyKeyword, text, path);
}

int LoadScenario(ScenarioData& s, int scenarioNumber, const ScenarioLoadHooks* hooks) {
  s.scenarioNumber = scenarioNumber;
  const int n = scenarioNumber;
  // Runs a hook with the scenario number only when it is set.
  auto call = [&](const std::function<void(int)>& f) {
    if (f) f(n);
  };
  // Without hooks the configuration reader gets no plug-in hooks, so PLUGIN and PLUGINCMD lines do
  // nothing.
  ReadConfigFile(s.config, n, hooks ? &hooks->plugIns : nullptr);
  LoadVersionFile(s);
  // The five sections come from one file: read it once.
  const std::string objdefs = ScenarioPath(n, "objdefs.dat");
  std::string text;
  const bool haveObjdefs = ReadScenarioText(objdefs, text);
  if (haveObjdefs)
    LoadAllCreateDefsText(s.defs, text, objdefs);
  else
    for (char kind : {'C', 'N', 'L', 'V', 'I'}) LoadCreateDefs(s.defs, kind, n);  // reports the missing file
  s.terrainGroups = LoadTerrainGroups(n);
  s.terrainInfo = LoadTerrainGroupInfo(n);
  if (hooks) {
    call(hooks->loadStores);
    call(hooks->loadTreasure);
    call(hooks->loadTreasureEx);
  }
  s.effects = LoadEffectTable(n);
  s.resistance = LoadResistanceList(n);
  s.classes = LoadCreateClassList(n, nullptr);
  s.races = LoadCreateClassList(n, "RACES");
  s.genders = LoadCreateClassList(n, "GENDER");
  s.cspells = LoadCSpellList(n);
  if (hooks) call(hooks->loadSoundSet);
  return 1;
}
