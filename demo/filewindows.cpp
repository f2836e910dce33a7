#include "filewindows.h"

#include "program.h"

namespace talvixvf {

void RegisterFileWindows(Program&) {}

}  // namespace talvixvf
