// The string and numeric function test windows: `Func4`, `S2E`, `E2S`,
// `E2A`, `TYP`, `EXIS`, `STAT` and `Sdev`, opened from `StrMain`.
#pragma once

namespace talvixvf {

class Program;

// Registers the string windows with the program's window registry.
void RegisterStringWindows(Program& program);

}  // namespace talvixvf
