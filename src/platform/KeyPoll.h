#pragma once
// Polling the keyboard while something runs on its own, such as a flight:
// the caller moves on every period and looks at the keys pressed meanwhile
// without stopping for them. Keys caught by a poll never reach the
// controller; paints and timers go on being handled while a poll waits.
//
// On the headless backend a poll takes the next key of the key script when
// one is next, and a poll that finds none (a <wait:MS> token still running)
// lets the virtual clock move on by its period, so that the same script
// always flies the same way.

// Starts polling: keys remembered by earlier polls are forgotten.
void BeginKeyPoll();
// Waits `milliseconds` and returns the first key pressed meanwhile (a
// virtual-key code; Shift and Control alone do not count), or 0 when none
// was or the application is quitting. A further key pressed in the same
// period is kept for the next poll. -1 when there is nothing to poll (no
// backend or no window): a caller that loops on polls must stop then.
int PollKey(unsigned milliseconds);
