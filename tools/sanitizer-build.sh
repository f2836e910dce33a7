# SPDX-License-Identifier: MIT
# The sanitizer builds, shared by the test stages and tools/fuzz-long.sh.
# Sourced: `sanitizer_build DIR SANITIZERS [cmake options...]` configures DIR
# with clang and the given sanitizers; every warning is an error when
# TALVIX_WERROR is ON. The demonstration program (Qt's own allocations would
# be reported as leaks) and the benchmarks are left out.
sanitizer_build() {
  local dir=$1 sanitizers=$2
  shift 2
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALVIX_SANITIZE="$sanitizers" \
    -DTALVIX_WERROR="${TALVIX_WERROR:-OFF}" \
    -DTALVIX_BUILD_DEMO=OFF -DTALVIX_BUILD_BENCH=OFF \
    "$@" >/dev/null
}

# The build of the sanitizer stage: AddressSanitizer and UndefinedBehavior-
# Sanitizer, every undefined behaviour fatal, and coverage instrumentation so
# that the same build also links the fuzz targets with libFuzzer.
ASAN_DIR=build/asan
asan_build() {
  sanitizer_build "$ASAN_DIR" address,undefined -DTALVIX_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all"
}

# Every report is fatal and ends the run with a non-zero status.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# One line of figures from a libFuzzer log: executions, rate, coverage
# (edges "cov" and features "ft") and the corpus at the end of the run.
fuzz_summary() {
  local log=$1 execs rate last
  execs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
  rate=$(awk '/^stat::average_exec_per_sec/ {print $2}' "$log")
  last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 | sed -E 's/.*(cov: [0-9]+ ft: [0-9]+ corp: [^ ]+).*/\1/')
  echo "executions ${execs:-?} (${rate:-?}/s), ${last:-no coverage line}"
}

# The length options of a fuzz target. The targets of the bulk paths (files,
# columns, merge) take inputs of several KB, long enough for many lines of a
# block and for lines beyond a record, and grow their inputs soon.
fuzz_length_options() {
  case $1 in
    files | columns | merge) echo "-max_len=16384 -len_control=20" ;;
    *) echo "" ;;
  esac
}
