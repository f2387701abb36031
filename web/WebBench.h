#pragma once
// Times five rounds of `redraws` full overhead redraws on the page's canvas;
// milliseconds per redraw of the best round, -1 when the window cannot be
// made.
double RunOverheadBench(int redraws);
