// SPDX-License-Identifier: MIT
// The start of a thread that works beside the caller, on memory of its own:
// the one that reads ahead of the work and the one that writes behind it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "sysfiles.h"

namespace talvix::sys {

// Makes a `State` for `file` in blocks of `block` bytes over `bytes` of fresh
// memory, and starts its Run on a thread of its own (state->thread). Null
// when the memory or the thread cannot be had: the caller then does the work
// itself. The memory is touched at once, so that a call takes the same
// memory whatever the size of its file. `prepare(state)` runs before the
// thread starts.
template <class State, class Prepare>
std::unique_ptr<State> StartWorker(File& file, size_t block, size_t bytes, Prepare&& prepare) {
  std::unique_ptr<char[]> memory(new (std::nothrow) char[bytes]);
  if (!memory) return nullptr;
  std::memset(memory.get(), 0, bytes);
  auto state = std::make_unique<State>(file, block, std::move(memory));
  prepare(*state);
  try {
    state->thread = std::thread(&State::Run, state.get());
  } catch (const std::system_error&) {
    return nullptr;
  }
  return state;
}

template <class State>
std::unique_ptr<State> StartWorker(File& file, size_t block, size_t bytes) {
  return StartWorker<State>(file, block, bytes, [](State&) {});
}

}  // namespace talvix::sys
