// SPDX-License-Identifier: MIT
// The box cut of one record against the walk one character at a time: every
// start and end from before the record to past it, under both options.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fileops.h"
#include "sjis_model.h"

namespace talvix::testing {

// `label` names the record in a failure. Stops at the first difference; call
// it under ASSERT_NO_FATAL_FAILURE to stop the test there too.
inline void ExpectEveryBoxPieceAsModel(const std::string& content, const std::string& label) {
  const int length = static_cast<int>(content.size());
  for (int start = 0; start <= length + 1; ++start) {
    for (int end = start + 1; end <= length + 2; ++end) {
      for (bool within : {true, false}) {
        ASSERT_EQ(BoxPiece(content, start, end, within),
                  model::BoxPiece(content, start, end, within))
            << label << ", bytes " << start << " to " << end << ", within " << within;
      }
    }
  }
}

}  // namespace talvix::testing
