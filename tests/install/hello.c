/* SPDX-License-Identifier: MIT */
/* A C program built against the installed library. */
#include <stdio.h>
#include <talvixf.h>

int main(void) {
  char text[] = "aaa,www,ddd";
  char out[256];
  if (EXTRACT(1, 2, text, out) != 0) return 1;
  if (WEP(0) != 1) return 1;
  puts(out);
  return 0;
}
