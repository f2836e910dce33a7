// SPDX-License-Identifier: MIT
// Round trips of the kanji conversions on valid text, with exact-size areas:
// EUC2SJ(SJ2EUC(x)) == x for Shift-JIS text x, and SJ2EUC(EUC2SJ(y)) == y for
// EUC text y. Valid text is ASCII without CR (a CR LF pair after the first
// byte above 0x7E becomes LF), half-width katakana and the 94 x 94 two-byte
// cells; the fuzzer's bytes are folded into it.
//
// Input: any bytes.
#include <string>

#include "support.h"
#include "talvixf.h"

namespace {

using talvix::fuzz::Area;
using talvix::fuzz::Check;
using talvix::fuzz::ExactText;

// Every input byte gives a character; a two-byte character takes the next
// input byte for its trail as well.
std::string ShiftJisText(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text += (b == 0 || b == '\r' || b == 0x7F) ? 'x' : static_cast<char>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      text += static_cast<char>(b);
    } else {
      // A lead byte 0x81-0x9F or 0xE0-0xEF and one of the 188 trail bytes
      // 0x40-0x7E, 0x80-0xFC.
      unsigned char lead = static_cast<unsigned char>(0x81 + b % 47);
      if (lead > 0x9F) lead = static_cast<unsigned char>(lead - 0xA0 + 0xE0);
      unsigned t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) % 188 : 0;
      text += static_cast<char>(lead);
      text += static_cast<char>(t < 63 ? 0x40 + t : 0x80 + t - 63);
    }
  }
  return text;
}

std::string EucText(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text += (b == 0 || b == '\r' || b == 0x7F) ? 'x' : static_cast<char>(b);
    } else if (b < 0xA1) {
      text += '\x8e';
      text += static_cast<char>(0xA1 + b % 63);  // half-width katakana
    } else {
      unsigned t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) % 94 : 0;
      text += static_cast<char>(0xA1 + b % 94);
      text += static_cast<char>(0xA1 + t);
    }
  }
  return text;
}

std::string Sj2Euc(const std::string& sj) {
  ExactText in(sj);
  Area out(2 * sj.size() + 1);
  int16_t n = SJ2EUC(in.data(), out.data());
  Check(n >= 0 && static_cast<size_t>(n) <= 2 * sj.size() && out.data()[n] == '\0',
        "SJ2EUC length");
  return std::string(out.data(), static_cast<size_t>(n));
}

std::string Euc2Sj(const std::string& euc) {
  ExactText in(euc);
  Area out(euc.size() + 2);
  int16_t n = EUC2SJ(in.data(), out.data());
  Check(n >= 0 && static_cast<size_t>(n) <= euc.size() + 1 && out.data()[n] == '\0',
        "EUC2SJ length");
  return std::string(out.data(), static_cast<size_t>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Results are 16-bit lengths: keep texts well inside them.
  std::string_view bytes(reinterpret_cast<const char*>(data), size < 8000 ? size : 8000);
  const std::string sj = ShiftJisText(bytes);
  if (!sj.empty()) {
    std::string euc = Sj2Euc(sj);
    Check(Euc2Sj(euc) == sj, "EUC2SJ(SJ2EUC(x)) == x");
  }
  const std::string euc = EucText(bytes);
  if (!euc.empty()) {
    std::string back = Sj2Euc(Euc2Sj(euc));
    Check(back == euc, "SJ2EUC(EUC2SJ(y)) == y");
  }
  return 0;
}
