// SPDX-License-Identifier: MIT
/* Cases only a Windows system answers: drive letters and backslashes. */
#ifndef TALVIX_CASES_WINDOWS_CASES_H
#define TALVIX_CASES_WINDOWS_CASES_H

#include "calls.h"

/* clang-format off */

static const TvxCall tvx_windows_cases[] = {
    {"ExistsDriveLetterAloneIsNoFolder", "EXISTS", {TVX_TEXT("A:"), TVX_INT(4)}, -1, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("a:"), TVX_INT(4)}, -1, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("C:"), TVX_INT(4)}, -1, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("c:"), TVX_INT(4)}, -1, {}, {}},
    {"ExistsDriveRoot", "EXISTS", {TVX_TEXT("C:\\"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("c:\\"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("C:/"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("C:\\"), TVX_INT(1)}, -1, {}, {}},
    {"ExistsBackslashNames", "EXISTS", {TVX_TEXT("sub\\f.txt"), TVX_INT(1)}, 0,
     {TVX_FOLDER("sub/"), TVX_FILE("sub/f.txt", "x")}, {}},
    {NULL, "EXISTS", {TVX_TEXT(".\\sub\\"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("sub\\f.txt"), TVX_INT(4)}, -1, {}, {}},
    {"SelectBackslashName", "SELECTFILES", {TVX_TEXT("sub\\in.txt"), TVX_INT(1), TVX_AREA(1024, "a\0")}, 1,
     {TVX_FOLDER("sub/"), TVX_FILE("sub/in.txt", "a\r\n")}, {}},
    {"RenameAcrossFoldersWithBackslashes", "RENAMEFILES", {TVX_TEXT("sub\\a.txt"), TVX_TEXT("b.txt")}, 0,
     {TVX_FOLDER("sub/"), TVX_FILE("sub/a.txt", "a\r\n"), TVX_FILE("b.txt", "b\r\n")},
     {TVX_GONE("sub/a.txt"), TVX_FILE("b.txt", "a\r\n")}},
};

/* Calls while another program holds a file of the case open. */
enum TvxHold {
  TVX_HOLD_WRITING = 1, /* it writes the file and lets others read and write */
  TVX_HOLD_READING,     /* it reads the file and lets others read and write */
  TVX_HOLD_EXCLUSIVE    /* it reads the file and lets nobody else open it */
};

typedef struct TvxHeldCase {
  int hold;
  const char *held; /* the name in the case folder */
  TvxCall call;
} TvxHeldCase;

static const TvxHeldCase tvx_held_cases[] = {
    /* The merge calls read with writing denied to others: a file that
       another program writes cannot be read by them. */
    {TVX_HOLD_WRITING, "base.txt",
     {"AddBaseBeingWritten", "ADDFILES",
      {TVX_PATH("base.txt"), TVX_PATH("join.txt"), TVX_PATH("out.txt"), TVX_INT(0), TVX_INT(1)}, -1,
      {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")}, {}}},
    {TVX_HOLD_WRITING, "join.txt",
     {"AddJoinBeingWritten", "ADDFILES",
      {TVX_PATH("base.txt"), TVX_PATH("join.txt"), TVX_PATH("out.txt"), TVX_INT(0), TVX_INT(1)}, -2,
      {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")}, {}}},
    {TVX_HOLD_READING, "base.txt",
     {"AddBaseBeingRead", "ADDFILES",
      {TVX_PATH("base.txt"), TVX_PATH("join.txt"), TVX_PATH("out.txt"), TVX_INT(0), TVX_INT(1)}, 1,
      {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")}, {TVX_FILE("out.txt", "a,1\r\n")}}},
    {TVX_HOLD_WRITING, "base.txt",
     {"InsColFileBeingWritten", "INSCOLFILES",
      {TVX_PATH("base.txt"), TVX_INT(0), TVX_INT(0), TVX_INT(0), TVX_INT(1), TVX_INT(0)}, -1,
      {TVX_FILE("base.txt", "a\r\n")}, {}}},
    /* The other calls read as the C runtime's streams do, beside a writer. */
    {TVX_HOLD_WRITING, "in.txt",
     {"SelectFileBeingWritten", "SELECTFILES", {TVX_PATH("in.txt"), TVX_INT(1), TVX_AREA(1024, "abc\0")}, 3,
      {TVX_FILE("in.txt", "abc\r\n")}, {}}},
    {TVX_HOLD_EXCLUSIVE, "in.txt",
     {"ExistsFileHeldExclusively", "EXISTS", {TVX_PATH("in.txt"), TVX_INT(1)}, -1,
      {TVX_FILE("in.txt", "abc\r\n")}, {}}},
    /* A file that another program holds open cannot be replaced: the call
       fails and every file keeps what it held. */
    {TVX_HOLD_READING, "new.txt",
     {"RenameOntoFileHeldOpen", "RENAMEFILES", {TVX_PATH("old.txt"), TVX_PATH("new.txt")}, -1,
      {TVX_FILE("old.txt", "old\r\n"), TVX_FILE("new.txt", "new\r\n")}, {}}},
    {TVX_HOLD_READING, "in.txt",
     {"QuoteOverwriteOfSourceHeldOpen", "QUOTEFILES",
      {TVX_PATH("in.txt"), TVX_PATH("out.txt"), TVX_TEXT("C"), TVX_INT(1), TVX_INT(1), TVX_INT(1)}, 0,
      {TVX_FILE("in.txt", "a\r\n")}, {TVX_FILE("out.txt", "'a'\r\n")}}},
    {TVX_HOLD_READING, "in.txt",
     {"DextractOfSourceHeldOpen", "DEXTRACT",
      {TVX_PATH("in.txt"), TVX_PATH("clip.txt"), TVX_INT(1), TVX_INT(1)}, 0,
      {TVX_FILE("in.txt", "a,b\r\n")}, {TVX_FILE("clip.txt", "a\r\n")}}},
    {TVX_HOLD_READING, "clip.txt",
     {"DextractOfClipHeldOpen", "DEXTRACT",
      {TVX_PATH("in.txt"), TVX_PATH("clip.txt"), TVX_INT(1), TVX_INT(1)}, 0,
      {TVX_FILE("in.txt", "a,b\r\n"), TVX_FILE("clip.txt", "old\r\n")}, {}}},
};

/* clang-format on */

#endif
