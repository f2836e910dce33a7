// SPDX-License-Identifier: MIT
// The layouts of the ten file function test windows and of the viewer.
#pragma once

#include "layout.h"

namespace talvixvf {

extern const WindowLayout kSeleLayout;
extern const WindowLayout kQuotLayout;
extern const WindowLayout kRnamLayout;
extern const WindowLayout kPurgLayout;
extern const WindowLayout kCutCLayout;
extern const WindowLayout kDextLayout;
extern const WindowLayout kUnixLayout;
extern const WindowLayout kScopLayout;
extern const WindowLayout kEditsLayout;
extern const WindowLayout kAddFLayout;

// The viewer: its size, font and caption (it has no controls).
extern const WindowLayout kViewerLayout;

}  // namespace talvixvf
