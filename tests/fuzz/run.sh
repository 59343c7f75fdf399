#!/bin/sh
# Builds the libFuzzer targets into $FUZZ_BUILD with clang++ and runs each of
# them for $FUZZ_SECONDS seconds, all at once, one core each.  Corpora stay in
# $FUZZ_OUT/<target>/corpus between runs (seeded from the repository), crash,
# timeout and out-of-memory inputs go to $FUZZ_OUT/<target>/findings/ (with
# slow-unit-* inputs, which are not counted), the
# output of each run to $FUZZ_OUT/<target>.log.  Needs the release build's kd
# in $BINDIR for the simulator's seed images.
set -u
SRC=$(cd "$(dirname "$0")/../.." && pwd)
FUZZ_SECONDS=${FUZZ_SECONDS:-600}
FUZZ_BUILD=${FUZZ_BUILD:-$SRC/build/fuzz}
FUZZ_OUT=${FUZZ_OUT:-$SRC/build/fuzz-run}
FUZZ_TARGETS=${FUZZ_TARGETS:-"pp_fuzz parse_fuzz compile_fuzz kas_fuzz ksim_fuzz"}
BINDIR=${BINDIR:-$SRC/build/bin}
JOBS=${JOBS:-8}

cmake -S "$SRC" -B "$FUZZ_BUILD" -DCMAKE_CXX_COMPILER=clang++ -DKELP_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
# shellcheck disable=SC2086
cmake --build "$FUZZ_BUILD" -j "$JOBS" --target $FUZZ_TARGETS >/dev/null || exit 1

# seed DIR FILE PREFIX: copies FILE into DIR, PREFIX (printf escapes) first.
seed() {
  { printf "$3"; cat "$2"; } >"$1/seed-$(basename "$2")-$(printf '%s' "$3" | tr -dc '0-9a-f')"
}

seed_corpus() {
  dir=$FUZZ_OUT/$1/corpus
  mkdir -p "$dir" "$FUZZ_OUT/$1/findings"
  case $1 in
  pp_fuzz) for f in "$SRC"/tests/preprocessor/cases/*.c; do seed "$dir" "$f" ""; done ;;
  parse_fuzz) for f in "$SRC"/tests/decl/cases/*.c; do seed "$dir" "$f" '\002'; done ;;
  compile_fuzz)
    # The masks of -O0, -O1 and -O4; large memory model, then small with
    # short calls, then IEEE floats.
    for f in "$SRC"/tests/programs/*.c "$SRC"/tests/decl/cases/*.c; do
      seed "$dir" "$f" '\000\000\000'
      seed "$dir" "$f" '\037\000\011'
      seed "$dir" "$f" '\277\035\004'
    done ;;
  kas_fuzz) for f in "$SRC"/lib/65816/*.asm; do seed "$dir" "$f" ""; done ;;
  ksim_fuzz)
    for f in "$SRC"/tests/programs/*.c; do
      n=$(basename "$f" .c)
      [ -e "$dir/seed-$n.img" ] && continue
      case $n in *float* | *printf* | *long*) continue ;; esac  # keep the seeds small
      opts=$(cat "$SRC/tests/programs/$n.opts" 2>/dev/null)
      # shellcheck disable=SC2086
      "$BINDIR/kd" -O4 $opts "$f" -o "$dir/seed-$n.img" >/dev/null 2>&1 || rm -f "$dir/seed-$n.img"
    done ;;
  esac
}

options() {
  case $1 in
  pp_fuzz) echo "-max_len=4096 -dict=$SRC/tests/fuzz/pp.dict" ;;
  parse_fuzz) echo "-max_len=4096 -dict=$SRC/tests/fuzz/c.dict" ;;
  compile_fuzz) echo "-max_len=8192 -dict=$SRC/tests/fuzz/c.dict" ;;
  kas_fuzz) echo "-max_len=8192 -dict=$SRC/tests/fuzz/kas.dict" ;;
  ksim_fuzz) echo "-max_len=65536" ;;
  esac
}

for t in $FUZZ_TARGETS; do
  seed_corpus "$t"
  # A fatal message abandons the compiler's state as the process would end
  # there: leak checks do not apply.
  # shellcheck disable=SC2046
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$FUZZ_BUILD/bin/$t" -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=4096 \
      -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$FUZZ_OUT/$t/findings/" \
      -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      $(options "$t") "$FUZZ_OUT/$t/corpus" >"$FUZZ_OUT/$t.log" 2>&1 &
done
wait

printf '%-14s %12s %10s %9s\n' target executions seconds findings
for t in $FUZZ_TARGETS; do
  log=$FUZZ_OUT/$t.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s+=$2} END {print s+0}')
  [ "$runs" = 0 ] && runs=$(grep -o '#[0-9]*' "$log" | tail -1 | tr -d '#')
  found=$(find "$FUZZ_OUT/$t/findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-14s %12s %10s %9s\n' "$t" "${runs:-0}" "$FUZZ_SECONDS" "$found"
done
