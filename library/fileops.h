// SPDX-License-Identifier: MIT
// Operations on whole records and files: fetch a record by its number, copy
// without one record, rename, test for existence, cut a box, search and
// replace. Source and result are always different files.
#pragma once

#include <cstdint>
#include <string_view>

#include "outcome.h"
#include "records.h"
#include "sysfiles.h"

namespace talvix {

// The opening of a call that reads `source` and writes `result`: why not,
// with nothing written, when both names are one file, or the source does not
// open, or the result cannot be written; no failure when both are open. A
// call that rewrites its source as well passes the writer of the source's
// new lines as `rewritten`: it starts (and locks the source) before the
// source is opened, so that the lines read are those of the file that will
// be replaced. `role` names the result in a refusal.
template <typename Reader>
Failure OpenSourceAndResult(const char* source, Reader& in, const char* result, TextWriter& out,
                            TextWriter* rewritten = nullptr, const char* role = "result") {
  if (sys::SameFile(source, result)) return SameFileRefusal(role);
  if (rewritten != nullptr && !rewritten->Rewrite(source))
    return SystemFailure(source, rewritten->error());
  if (!in.Open(source, rewritten != nullptr ? sys::ReadLock::kNone : sys::ReadLock::kShared))
    return SystemFailure(source, in.error());
  // A result that is new takes the source's permission bits where the
  // source is rewritten too, as the clip of its values.
  if (!out.Create(result, rewritten != nullptr ? source : nullptr))
    return SystemFailure(result, out.error());
  return {};
}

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
