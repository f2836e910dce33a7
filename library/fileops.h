// SPDX-License-Identifier: MIT
// Operations on whole records and files: fetch a record by its number, copy
// without one record, rename, test for existence, cut a box, search and
// replace. Source and result are always different files.
#pragma once

#include <cstdint>
#include <string_view>

#include "outcome.h"

namespace talvix {

// Record `number` (1-origin) into `area` (1024 bytes); see SELECTFILES.
Outcome<int16_t> SelectFiles(const char* file, int32_t number, char* area);

Outcome<int16_t> Purge(const char* source, const char* result, int16_t number);

Outcome<int16_t> RenameFiles(const char* old_name, const char* new_name);

Outcome<int16_t> Exists(const char* name, int16_t kind);

Outcome<int16_t> ScopeFiles(const char* source, const char* result, int16_t start_record,
                            int16_t start_byte, int16_t end_record, int16_t end_byte,
                            int16_t option);

// The piece of `content` (a record without its LF) that a box from byte
// `start` up to byte `end` takes, with the double-byte edge rule of `within`.
std::string_view BoxPiece(std::string_view content, int start, int end, bool within);

Outcome<int16_t> EditFiles(const char* source, const char* result, std::string_view search,
                           std::string_view replacement);

}  // namespace talvix
