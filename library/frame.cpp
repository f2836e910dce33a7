// SPDX-License-Identifier: MIT
// The export table: one-line wrappers that turn the caller's texts, areas and
// 16-bit integers into calls on the core. A NULL text reads as the empty text;
// a NULL area gives the function's failure value.
#include <string_view>

#include "columns.h"
#include "convert.h"
#include "fields.h"
#include "fileops.h"
#include "merge.h"
#include "numeric.h"
#include "talvixf.h"
#include "textfuncs.h"

namespace {

// Gives C callers access to the talvix core through functions with C linkage. Each file wrapper
// normalises its pointers, makes one core call and hands back only the `value` of the outcome, so
// whatever else the core reports stops here. File names travel as C strings through `Text`, while
// search keys and texts to convert travel as views through `View`, which measures them up to their
// terminating NUL. Nothing is kept between calls, so the wrappers need no set order.
const char* Text(const char* p) { return p ? p : ""; }
std::string_view View(const char* p) { return p ? std::string_view(p) : std::string_view(); }
// `Extract` is handed a writable text, so the literal behind `Text` can't stand in for NULL here.
// The one-byte local array does instead, and it lives only until this call returns.
int16_t ExtractInto(int16_t mode, int16_t n, char* text, char* out) {
  char empty[1] = {'\0'};
  return talvix::Extract(mode, n, text ? text : empty, out).value;
}

}  // namespace

extern "C" {

int16_t TALVIXF_CALL WEP(int16_t) { return 1; }
int16_t TALVIXF_CALL ___EXPORTEDSTUB(void) { return 0; }

// A NULL `record` gives -1 before the file is touched. Otherwise the caller must supply the full
// 1024 bytes, since no length is passed along.
int16_t TALVIXF_CALL SELECTFILES(const char* file, int32_t number, char* record) {
  return record ? talvix::SelectFiles(Text(file), number, record).value : -1;
}
// `number` is 16 bits wide here but 32 in SELECTFILES: record 40000 can be fetched, yet can't be
// named in this call, whose highest number is 32767.
int16_t TALVIXF_CALL PURGE(const char* source, const char* result, int16_t number) {
  return talvix::Purge(Text(source), Text(result), number).value;
}
int16_t TALVIXF_CALL RENAMEFILES(const char* old_name, const char* new_name) {
  return talvix::RenameFiles(Text(old_name), Text(new_name)).value;
}
int16_t TALVIXF_CALL EXISTS(const char* name, int16_t kind) {
  return talvix::Exists(Text(name), kind).value;
}
int16_t TALVIXF_CALL SCOPEFILES(const char* source, const char* result, int16_t start_record,
                                int16_t start_byte, int16_t end_record, int16_t end_byte,
                                int16_t option) {
  // The four box bounds share one type, so the compiler won't notice if two are swapped; keep them
  // as record, byte, record, byte.
  return talvix::ScopeFiles(Text(source), Text(result), start_record, start_byte, end_record,
                            end_byte, option)
      .value;
}
int16_t TALVIXF_CALL EDITFILES(const char* source, const char* result, const char* search,
                               const char* replacement) {
  return talvix::EditFiles(Text(source), Text(result), View(search), View(replacement)).value;
}

// The failure value for a NULL `out` is 1 here, not the 0 or -1 of the neighbouring calls. A NULL
// `text` is no failure and runs as an empty one.
int16_t TALVIXF_CALL EXTRACT(int16_t mode, int16_t n, char* text, char* out) {
  return out ? ExtractInto(mode, n, text, out) : 1;
}
int32_t TALVIXF_CALL CUTCOLFILES(const char* source, const char* result, int16_t column,
                                 int16_t mode) {
  return talvix::CutColFiles(Text(source), Text(result), column, mode).value;
}
int32_t TALVIXF_CALL QUOTEFILES(const char* source, const char* result, const char* selection,
                                int16_t mode, int16_t quote_kind, int16_t overwrite) {
  return talvix::QuoteFiles(Text(source), Text(result), View(selection), mode, quote_kind,
                            overwrite)
      .value;
}
int32_t TALVIXF_CALL DEXTRACT(const char* source, const char* clip, int16_t column, int16_t mode) {
  return talvix::Dextract(Text(source), Text(clip), column, mode).value;
}
int32_t TALVIXF_CALL ADDFILES(const char* base, const char* join, const char* result, int16_t start,
                              int16_t mode) {
  return talvix::AddFiles(Text(base), Text(join), Text(result), start, mode).value;
}
// Only `file` and `mode` reach the core. The unnamed parameters have no effect, but they must stay
// in the list because callers pass six arguments.
int32_t TALVIXF_CALL INSCOLFILES(const char* file, int32_t, int32_t, int16_t, int16_t mode,
                                 int16_t) {
  return talvix::InsColFiles(Text(file), mode).value;
}

// The core returns a plain integer here, hence no `.value`. `out` comes without a size, so the
// caller must provide enough room.
int16_t TALVIXF_CALL BEFORE(const char* text, const char* key, char* out) {
  return out ? talvix::Before(View(text), View(key), out) : 0;
}
int16_t TALVIXF_CALL AFTER(const char* text, const char* key, char* out) {
  return out ? talvix::After(View(text), View(key), out) : 0;
}
int16_t TALVIXF_CALL ENTRYNAME(const char* path, char* out, int16_t mode) {
  return out ? talvix::EntryName(View(path), out, mode).value : 0;
}
// NULL gets its own answer, -4, rather than being read as empty text, because the core takes the
// caller's writable buffer itself.
int16_t TALVIXF_CALL TYPES(char* text) { return text ? talvix::Types(text) : -4; }
int16_t TALVIXF_CALL HIGHBYTE(int16_t value) { return talvix::HighByte(value); }
int16_t TALVIXF_CALL LOWBYTE(int16_t value) { return talvix::LowByte(value); }
int16_t TALVIXF_CALL PACKINT(int16_t high, int16_t low) { return talvix::PackInt(high, low); }

int16_t TALVIXF_CALL SJ2EUC(const char* text, char* out) {
  return out ? talvix::Sj2Euc(View(text), out) : 0;
}
int16_t TALVIXF_CALL EUC2SJ(const char* text, char* out) {
  return out ? talvix::Euc2Sj(View(text), out) : 0;
}
int16_t TALVIXF_CALL EBC2ASC(const char* text, char* out) {
  return out ? talvix::Ebc2Asc(View(text), out) : 0;
}
int16_t TALVIXF_CALL UNIXDOS(const char* source, const char* result, int16_t direction) {
  return talvix::UnixDos(Text(source), Text(result), direction).value;
}

// `&&` binds tighter than `?:`, so one NULL among the three areas is enough to return -1 without
// calling the core.
int16_t TALVIXF_CALL STATISTIC(char* data, char* ratios, char* summary, int16_t mode, int16_t log) {
  return data && ratios && summary ? talvix::Statistic(data, ratios, summary, mode, log).value : -1;
}
// Only `out` is tested; a NULL `file` goes on as an empty name, and the core decides the result.
int16_t TALVIXF_CALL STANDARDDEV(const char* file, char* out) {
  return out ? talvix::StandardDev(Text(file), out).value : 0;
}

}  // extern "C"
