#include "numeric.h"

namespace talvix {

// Not built yet.
int16_t Statistic(char*, char*, char*, int16_t, int16_t) { return -1; }
int16_t StandardDev(const char*, char*) { return 0; }

}  // namespace talvix
