#include "columns.h"

namespace talvix {

// Not built yet.
int32_t CutColFiles(const char*, const char*, int16_t, int16_t) { return 0; }
int32_t QuoteFiles(const char*, const char*, std::string_view, int16_t, int16_t, int16_t) {
  return 0;
}
int32_t Dextract(const char*, const char*, int16_t, int16_t) { return 0; }

}  // namespace talvix
