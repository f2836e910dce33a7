// The ten file function test windows (`AddF`, `Rnam`, `Purg`, `CutC`,
// `Dext`, `Unix`, `Scop`, `Edits`, `Sele`, `Quot`) and the viewer of `Scop`.
#pragma once

namespace talvixvf {

class Program;

void RegisterFileWindows(Program& program);

}  // namespace talvixvf
