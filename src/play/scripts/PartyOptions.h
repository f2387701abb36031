#pragma once
// The Party script command (party management by options).
class ScriptContext;
class ScriptEngine;
struct ScriptLine;

bool PartyCommandScript(ScriptContext& context, ScriptEngine& engine, ScriptLine& line);
