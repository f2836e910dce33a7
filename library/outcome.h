// SPDX-License-Identifier: MIT
// What a core function gives back: the value its export returns and, when the
// call failed, why. The exports take the value alone; the command-line tool
// also tells the failure from a count of 0 and reports its cause.
//
// A failure names a file and carries the system's reason (an errno value), or
// names a file or an argument and says in a few words what is wrong with it.
// Names point at the caller's own texts, or at constant texts: an outcome
// lives no longer than the arguments of its call.
#pragma once

#include <cstdint>

namespace talvix {

struct Failure {
  enum class Kind : uint8_t { kNone, kSystem, kRefused };
  Kind kind = Kind::kNone;
  int error = 0;                 // kSystem: the errno value
  const char* name = nullptr;    // the file or argument concerned
  const char* reason = nullptr;  // kRefused: what is wrong with it

  // True for a failure, false for none.
  explicit operator bool() const { return kind != Kind::kNone; }
};

// The file `name` failed for the system's reason `error`.
inline Failure SystemFailure(const char* name, int error) {
  return {Failure::Kind::kSystem, error, name, nullptr};
}

// The call refused `name` (an argument's name, or a file) for `reason`.
inline Failure Refusal(const char* name, const char* reason) {
  return {Failure::Kind::kRefused, 0, name, reason};
}

template <typename T>
struct Outcome {
  // A call that did its work.
  Outcome(T v) : value(v) {}  // NOLINT(google-explicit-constructor)
  Outcome(T v, Failure f) : value(v), failure(f) {}
  // The outcome of a call with a narrower value, as one with a wider value.
  template <typename U>
  Outcome(const Outcome<U>& other)  // NOLINT(google-explicit-constructor)
      : value(other.value), failure(other.failure) {}

  bool failed() const { return static_cast<bool>(failure); }

  T value;
  Failure failure;
};

}  // namespace talvix
