// SPDX-License-Identifier: MIT
#include "numeric.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "fields.h"
#include "records.h"

namespace talvix {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Adds one to the decimal digits of `digits` (most significant first),
// carrying leftwards; a carry out of the first digit puts a 1 in front.
void Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The longest a result text may be: the caller's areas hold 1025 bytes.
constexpr size_t kAreaText = 1024;
// The refusal of figures whose text would not fit its area.
constexpr Failure kTooLong{Failure::Kind::kRefused, 0, "data",
                           "the results would be longer than 1024 bytes"};
// A ratio takes at least five characters ("0.000") and one separator, so more
// values than this give a ratio text too long for the area.
constexpr size_t kMostValues = (kAreaText + 1) / (5 + 1);

constexpr const char* kLogFile = "statis.txt";

// Copies `text` and its NUL into the caller's area.
void Deliver(const std::string& text, char* out) {
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

}  // namespace

std::string FormatDecimal(double value, int decimals) {
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  }
  // 16 significant digits: d.ddddddddddddddde±x.
  char buffer[40];
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::scientific, 15);
  std::string digits;
  digits.reserve(16);
  digits += buffer[0];
  digits.append(buffer + 2, 15);
  const char* e = std::find(buffer, r.ptr, 'e') + 1;
  if (*e == '+') ++e;
  int exponent = 0;
  std::from_chars(e, r.ptr, exponent);

  // The magnitude is digits × 10^(exponent - 15); times 10^decimals that is
  // the integer `scaled`, rounded half up at its last place.
  std::string scaled;
  int shift = exponent - 15 + decimals;
  if (shift >= 0) {
    scaled = digits + std::string(static_cast<size_t>(shift), '0');
  } else if (-shift <= 16) {
    size_t keep = static_cast<size_t>(16 + shift);
    scaled = digits.substr(0, keep);
    if (digits[keep] >= '5') Increment(scaled);
  }
  size_t first = scaled.find_first_not_of('0');
  scaled = first == std::string::npos ? "0" : scaled.substr(first);
  size_t places = static_cast<size_t>(std::max(decimals, 0));
  if (scaled.size() <= places) scaled.insert(0, places + 1 - scaled.size(), '0');

  std::string text;
  if (value < 0) text += '-';
  text.append(scaled, 0, scaled.size() - places);
  text += '.';
  text.append(scaled, scaled.size() - places, places);
  return text;
}

double ReadDecimal(std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  while (i < n && IsDigit(text[i])) ++i;
  const size_t integer_end = i;
  size_t fraction_begin = i;
  if (i < n && text[i] == '.') {
    fraction_begin = ++i;
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (integer_end == start && i == fraction_begin) return 0.0;  // no digit: no number
  long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool exponent_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent_negative = text[j++] == '-';
    if (j < n && IsDigit(text[j])) {
      for (; j < n && IsDigit(text[j]); ++j) {
        exponent = std::min(exponent * 10 + (text[j] - '0'), 1000000L);
      }
      if (exponent_negative) exponent = -exponent;
      i = j;
    }
  }
  double value = 0.0;
  std::from_chars_result r =
      std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the place of the first significant
    // digit tells which.
    std::string_view mantissa = text.substr(start, i - start);
    size_t lead = mantissa.find_first_of("123456789");
    long place = 0;
    if (lead < integer_end - start) {
      place = static_cast<long>(integer_end - start - lead) - 1;
    } else {
      place = -static_cast<long>(lead - (fraction_begin - start)) - 1;
    }
    value = place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// The values are the fields of `data`, taken by number (1, 2, 3 …) until the
// splitter finds no such field; a field without a number is the value 0. The
// result texts are made whole before anything is written: a text longer than
// an area holds, a figure that is not finite (overflow), no values or a total
// of zero give -1 with both areas untouched and no log line.
Outcome<int16_t> Statistic(char* data, char* ratios, char* summary, int16_t mode, int16_t log) {
  std::array<double, kMostValues> values;
  size_t count = 0;
  double total = 0.0;
  double maximum = 0.0;
  double minimum = 0.0;
  for (int16_t k = 1;; ++k) {
    Field field = ExtractField(mode, k, data);
    if (field.result != 0) break;
    // The ratio text could not fit the area.
    if (count == values.size()) return {-1, kTooLong};
    double v = ReadDecimal(field.text);
    if (count == 0) {
      maximum = minimum = v;
    } else {
      if (v > maximum) maximum = v;
      if (v < minimum) minimum = v;
    }
    total += v;
    values[count++] = v;
  }
  if (count == 0) return {-1, Refusal("data", "holds no values")};
  const double mean = total / static_cast<double>(count);
  if (total == 0.0) return {-1, Refusal("data", "the total is zero")};

  const char* separator = mode == 1 ? "," : " ";
  bool finite = std::isfinite(total) && std::isfinite(mean);
  std::string ratio_text;
  for (size_t i = 0; i < count; ++i) {
    double ratio = values[i] / total * 100.0;
    finite = finite && std::isfinite(ratio);
    if (i > 0) ratio_text += separator;
    ratio_text += FormatDecimal(ratio, 3);
  }
  std::string summary_text;
  for (double figure : {maximum, minimum, mean, total}) {
    if (!summary_text.empty()) summary_text += separator;
    summary_text += FormatDecimal(figure, 2);
  }
  if (log == 1) summary_text += "\r\n";
  if (!finite) return {-1, Refusal("data", "a figure overflows")};
  if (ratio_text.size() > kAreaText || summary_text.size() > kAreaText) return {-1, kTooLong};

  // The log is a convenience: when it cannot be opened, the figures are
  // still delivered. A line that could not be written whole is taken back,
  // and the call fails.
  if (log == 1 && sys::AppendWhole(kLogFile, summary_text) == sys::Appended::kFailed)
    return {-1, SystemFailure(kLogFile, sys::LastError())};
  Deliver(ratio_text, ratios);
  Deliver(summary_text, summary);
  return 0;
}

// One pass, one sample per record (a piece of a long line counts as a record),
// mean and spread updated as each arrives (Welford). With one sample the
// spread is written as 0.000; an empty file gives 0 with "0.000,0.000".
Outcome<int16_t> StandardDev(const char* file, char* out) {
  TextReader in;
  if (!in.Open(file)) return {0, SystemFailure(file, in.error())};
  int n = 0;
  double mean = 0.0;
  double m2 = 0.0;
  std::string_view record;
  while (in.Next(record)) {
    double x = ReadDecimal(TrimmedView(record));
    ++n;
    double d = x - mean;
    mean += d / n;
    m2 += (static_cast<double>(n - 1) / n) * d * d;
    if (n > 500) return {0, Refusal(file, "holds more than 500 samples")};
  }
  if (in.failed()) return {0, SystemFailure(file, in.error())};
  double deviation = n > 1 ? std::sqrt(m2 / (n - 1)) : 0.0;
  if (!std::isfinite(mean) || !std::isfinite(deviation))
    return {0, Refusal(file, "a figure overflows")};
  Deliver(FormatDecimal(mean, 3) + "," + FormatDecimal(deviation, 3), out);
  return static_cast<int16_t>(n);
}

}  // namespace talvix
