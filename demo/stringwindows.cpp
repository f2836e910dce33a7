#include "stringwindows.h"

#include "program.h"

namespace talvixvf {

// No string window yet: the rows of `StrMain` open nothing until their
// windows are registered here.
void RegisterStringWindows(Program&) {}

}  // namespace talvixvf
