// SPDX-License-Identifier: MIT
// The fault seam of the file layer, the same on every platform: a plan
// installed on a thread makes the n-th file-system operation of that thread
// fail.
#include "sysfiles.h"

namespace talvix::sys {
namespace {

thread_local FaultPlan* current_plan = nullptr;

}  // namespace

bool FaultedOperation() {
  FaultPlan* plan = current_plan;
  if (plan == nullptr) return false;
  return plan->seen++ == plan->fail_at;
}

ScopedFaultPlan::ScopedFaultPlan(FaultPlan& plan) : previous_(current_plan) {
  current_plan = &plan;
}

ScopedFaultPlan::~ScopedFaultPlan() { current_plan = previous_; }

}  // namespace talvix::sys
