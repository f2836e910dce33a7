#include "merge.h"

namespace talvix {

// Not built yet.
int32_t AddFiles(const char*, const char*, const char*, int16_t, int16_t) { return -1; }
int32_t InsColFiles(const char*, int16_t) { return -1; }

}  // namespace talvix
