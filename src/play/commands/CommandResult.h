#pragma once
// What a player command did. The command loop (FinishCommand) ends the turn
// or shows the prompt once, after the command has returned; commands never
// do either themselves, except where a command waits for keys inside
// itself and prompts there.
class CGame;

enum class CommandResult {
  TookTurn,  // time passed: the world's turn follows, then the prompt
  NoTurn,    // no time passed (a refusal, a look, a cancelled prompt): the prompt follows
  Done,      // the command already showed what follows (the game ended, quit,
             // a nested wait that prompted): nothing follows
  Failed,    // an internal error: the controller reports it
};

// The result of a command that still ends its own turn and shows its own
// prompt: 0 failed, anything else done.
inline CommandResult FromLegacy(int result) { return result ? CommandResult::Done : CommandResult::Failed; }

// The command loop's end of a command: the world's turn and the prompt, or
// the prompt alone. 0 on an internal error (the controller reports it), else 1.
int FinishCommand(CGame& game, CommandResult result);

// An internal error found after the command had shown its outcome: the
// prompt follows at once, then the controller's report.
CommandResult FailedAfterPrompt(CGame& game);
