#include "convert.h"

namespace talvix {

// Not built yet.
int16_t Sj2Euc(std::string_view, char*) { return 0; }
int16_t Euc2Sj(std::string_view, char*) { return 0; }
int16_t Ebc2Asc(std::string_view, char*) { return 0; }
int16_t UnixDos(const char*, const char*, int16_t) { return 0; }

}  // namespace talvix
