// SPDX-License-Identifier: MIT
/* The library frame: the exit procedure and the stub entry. */
#ifndef TALVIX_CASES_FRAME_CASES_H
#define TALVIX_CASES_FRAME_CASES_H

#include "calls.h"

/* clang-format off */

static const TvxCall tvx_frame_cases[] = {
    {"WepReturnsOneForKindZero", "WEP", {TVX_INT(0)}, 1, {}, {}},
    {"WepReturnsOneForAnyKind", "WEP", {TVX_INT(-1)}, 1, {}, {}},
    {NULL, "WEP", {TVX_INT(32767)}, 1, {}, {}},
    {"StubReturnsZero", "___EXPORTEDSTUB", {}, 0, {}, {}},
    {NULL, "___EXPORTEDSTUB", {}, 0, {}, {}},
};

/* clang-format on */

#endif
