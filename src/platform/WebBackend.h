#pragma once
// The browser backend: the engine's canvas is shown in the page's <canvas
// id="canvas">, scaled by whole factors; keys come from the canvas's key
// events (DomKeys.h), timers from the browser's clock. A wait for a message
// hands control back to the browser (the build uses Asyncify), so the
// engine's nested waits run unchanged. When the engine waits for the player
// and the save directory changed, the page stores it first (see web/pre.js).
#include <memory>
#include <string>

#include "platform/Backend.h"

std::unique_ptr<PlatformBackend> CreateWebBackend(std::string& error);
