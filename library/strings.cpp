/*
 * Returns constants without reading an argument or writing through a pointer, so a caller's buffer
 * keeps its former bytes.
 */
#include "strings.h"

namespace talvix {

// Not built yet.
int16_t Before(std::string_view, std::string_view, char*) { return 0; }
int16_t After(std::string_view, std::string_view, char*) { return 0; }
int16_t EntryName(std::string_view, char*, int16_t) { return 0; }
// The only result here that is not 0.
int16_t Types(char*) { return -4; }
int16_t HighByte(int16_t) { return 0; }
int16_t LowByte(int16_t) { return 0; }
int16_t PackInt(int16_t, int16_t) { return 0; }

}  // namespace talvix
