// SPDX-License-Identifier: MIT
#include "textcodes.h"

#include <iconv.h>

#include <cerrno>

namespace talvix::cli {

// Decides whether a locale is a UTF-8 one and converts whole strings through iconv. The two
// functions share no state, and each call of Recode opens and closes its own descriptor. Recode is
// all or nothing: a malformed, cut or unmappable sequence discards what was already converted and
// gives nullopt.
bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = nullptr;
  for (const char* candidate : {lc_all, lc_ctype, lang}) {
    if (candidate != nullptr && *candidate != '\0') {
      name = candidate;
      break;
    }
  }
  if (name == nullptr) return false;
  std::string_view locale(name);
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  // A modifier is cut off: "UTF-8@x" leaves "UTF-8". Without '@', find gives npos and substr keeps
  // everything.
  codeset = codeset.substr(0, codeset.find('@'));
  std::string plain;
  for (char ch : codeset) {
    if (ch == '-' || ch == '_') continue;
    // Lowercased by ASCII arithmetic, so the result does not depend on the active locale: "UTF-8"
    // and "utf8" both become "utf8".
    plain += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  return plain == "utf8";
}

std::optional<std::string> Recode(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four bytes out for each byte in is enough between these encodings; more
  // room is made if ever it is not.
  std::string out(text.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  size_t done = 0;
  bool ok = true;
  while (src_left > 0) {
    char* dst = out.data() + done;
    size_t dst_left = out.size() - done;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    done = out.size() - dst_left;
    if (r != static_cast<size_t>(-1)) break;
    if (errno != E2BIG) {
      ok = false;
      break;
    }
    // iconv has already advanced `src` and `src_left`, so the next pass goes on where this one
    // stopped. Growing may move the buffer, which is why `dst` is worked out anew from `done` each
    // time.
    out.resize(out.size() * 2);
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(done);
  return out;
}

}  // namespace talvix::cli
