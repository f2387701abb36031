#pragma once
// Times `redraws` full overhead redraws on the page's canvas; milliseconds
// per redraw, -1 when the window cannot be made.
double RunOverheadBench(int redraws);
