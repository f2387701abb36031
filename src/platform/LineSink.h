#pragma once
// Where the platform floor's own error and debug lines go. The platform sits
// below the text output, so it writes its lines to a sink the text floor
// installs when the game's output is set up; until then they are dropped.
class ILineSink {
 public:
  virtual ~ILineSink() = default;
  // One finished line, printed as it is.
  virtual void Line(const char* text) = 0;
  // Whether debug lines are shown; DebugLine is only called when they are.
  virtual bool DebugLinesShown() const = 0;
  // One debug line, shown with the debug lines' marker.
  virtual void DebugLine(const char* text) = 0;
};

void SetLineSink(ILineSink* sink);
// The installed sink, or nullptr.
ILineSink* GetLineSink();
