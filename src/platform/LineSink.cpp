/*
 * Keeps the single installed line sink; nullptr until SetLineSink, never deleted here.
 */
#include "platform/LineSink.h"

namespace {
ILineSink* lineSink = nullptr;
}  // namespace

void SetLineSink(ILineSink* sink) { lineSink = sink; }
ILineSink* GetLineSink() { return lineSink; }
