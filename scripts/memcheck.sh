#!/usr/bin/env bash
# Runs the test programs of the user interface (ui/, designer/ and the dialogs of the modules
# and drivers) under Valgrind memcheck in the optimized tree (build-release/, configured
# here when missing). The sanitizer tree cannot see a freed Qt object touched inside Qt,
# which is not instrumented; memcheck sees every access. Any invalid read, write or free, or
# a jump on an uninitialised value, fails the check and its report is printed. Leaks are
# not checked. Each program runs as several shards side by side
# (ORVANE_MEMCHECK_JOBS, by default 8). CI runs it after scripts/tsan.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-release"
jobs=${ORVANE_MEMCHECK_JOBS:-8}
# the programs, slowest first, each with how many shards it is split into (about two
# minutes of memcheck each) and, after a second colon, a GoogleTest filter
programs=(
  DesignerWindowTests:6 DesignerFieldPagesTests:10 DesignerPrintDialogsTests:8 DesignerLabelDialogsTests:8
  DesignerFontPagesTests:5 DesignerShellTests:6 DesignerTextPageTests:4 DesignerTwoDPagesTests:5
  DesignerBarcodePageTests:4 DesignerMaxiCodablockTests:3 DbLinkDialogTests:4 DesignerDialogTests:3
  DesignerMediaPagesTests:3 PrinterDriverDialogTests:2 UiTests:2 DesignerBarcodeOptionTests:2 Gs1ComposerTests:1
  DesignerTwoDPagesZplTests:1 DesignerHibcDialogTests:1 DesignerModulesTests:1
  BarcodeViewerTests:1 DesignerPostCountryTests:1 DesignerHibcTests:1
  # the table of 100,000 records is a test of volume, whose fill alone would take memcheck
  # six minutes; the viewer's smaller tables run here
  "DatabaseDialogTests:3:-LargeTable.*"
  # this one test needs a process that never made a Qt application, as ctest gives it
  "DsBridgeTests:3:-DbIfSqlite.WithoutAUserInterfaceAnEmptyFolderShowsNoDialog"
)
command -v valgrind >/dev/null || {
  echo "memcheck: valgrind is missing (scripts/setup.sh installs it)" >&2
  exit 1
}
targets=()
for p in "${programs[@]}"; do targets+=("${p%%:*}"); done

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}" --target "${targets[@]}"

logs="$dir/memcheck"
rm -rf "$logs"
mkdir -p "$logs"
# Each shard names its tests in its filter (every count-th of the program's list) rather than
# through GoogleTest's shard variables, which a test that starts its own program as a child
# would hand on to it.
shards=()
for p in "${programs[@]}"; do
  IFS=: read -r name count filter <<<"$p"
  mapfile -t tests < <(QT_QPA_PLATFORM=offscreen "$dir/tests/$name" --gtest_filter="${filter:-*}" --gtest_list_tests |
    awk '/^[^ ]/ { suite = $1; next } { print suite $1 }')
  for ((i = 0; i < count; i++)); do
    names=()
    for ((t = i; t < ${#tests[@]}; t += count)); do names+=("${tests[t]}"); done
    if ((${#names[@]})); then shards+=("$name $count $i $(IFS=:; echo "${names[*]}")"); fi
  done
done

# one shard: the tests of program $1 that filter $4 names, the share with index $3 of $2; its
# output, with Valgrind's report among the tests, in $logs
run_shard() {
  local name=$1 count=$2 index=$3 filter=$4
  local started=$SECONDS
  # QT_ENABLE_REGEXP_JIT=0: code that PCRE2 compiles at run time has no symbols and reads
  # words it only partly set, which memcheck cannot tell from a fault
  if QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=no --undef-value-errors=yes \
      --num-callers=40 --suppressions="$root/scripts/memcheck.supp" \
      "$dir/tests/$name" --gtest_filter="$filter" >"$logs/$name.$index.out" 2>&1; then
    echo "memcheck: $name shard $index/$count passed in $((SECONDS - started)) s"
  else
    echo "memcheck: $name shard $index/$count FAILED (exit $?) in $((SECONDS - started)) s"
    return 1
  fi
}
export -f run_shard
export logs dir root

started=$SECONDS
status=0
printf '%s\n' "${shards[@]}" | xargs -P "$jobs" -L 1 bash -c 'run_shard "$0" "$1" "$2" "$3"' || status=1
echo "memcheck: ${#shards[@]} shards of ${#programs[@]} programs in $((SECONDS - started)) s"

if [ $status -ne 0 ]; then
  for out in "$logs"/*.out; do
    grep -q 'ERROR SUMMARY: 0 errors' "$out" && ! grep -q '^\[  FAILED  \]' "$out" && continue
    echo "=== $out"
    # each report under the test that made it, and the tests that failed
    awk '/^\[ RUN/ { test = $0; next }
         /^==[0-9]+== / { if (test != shown) { print test; shown = test } print; next }
         /^\[  FAILED  \]|Failure$/ { print }' "$out"
  done
  exit 1
fi
