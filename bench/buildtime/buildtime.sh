#!/usr/bin/env bash
# Cold cost of the test command: builds the test configuration (as scripts/build.sh does)
# in a clean folder with the compiler cache off, runs every test, and prints the CPU
# seconds (user+sys) of configuring, compiling, linking and testing, the number of compile
# and link steps, and CPU seconds per thousand lines of code. CPU seconds rather than wall
# time, so that the figure does not depend on the cores or on what else runs (a busy
# machine still adds some: the load averages at the start and the end are printed). The
# costliest targets and compile steps are listed last.
# Usage: buildtime.sh [build-dir [cmake options...]]   (default build-cold; jobs from
#        ORVANE_JOBS; ORVANE_BUILDTIME_TESTS=0 builds only, for comparing two builds of one
#        tree, e.g. with -DORVANE_UNITY_LIBS=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$root/build-cold}
jobs=${ORVANE_JOBS:-$(nproc)}
export CCACHE_DISABLE=1
timer=/usr/bin/time
[ -x "$timer" ] || { echo "buildtime: $timer missing (package time)" >&2; exit 1; }

rm -rf "$dir"
mkdir -p "$dir"
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
steps="$dir/steps.log"
: >"$steps"
# Every compile and link step runs under GNU time, which appends "kind:user:sys:command" to the log.
launch() { echo "$timer;-a;-o;$steps;-f;$1:%U:%S:%C"; }
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
  "-DCMAKE_C_COMPILER_LAUNCHER=$(launch compile)" "-DCMAKE_CXX_COMPILER_LAUNCHER=$(launch compile)"
  "-DCMAKE_C_LINKER_LAUNCHER=$(launch link)" "-DCMAKE_CXX_LINKER_LAUNCHER=$(launch link)" "${@:2}")

cpu_of() { # cpu_of <out-file> command...: runs it, writes "user sys wall" to out-file
  local out=$1; shift
  "$timer" -o "$out" -f "%U %S %e" "$@"
}
sum() { awk -v k="$1" -F: '$1==k { s += $2 + $3; n++ } END { printf "%.1f %d\n", s, n }' "$steps"; }
# the figures are the last line: GNU time writes "Command exited with non-zero status" first
secs() { tail -n 1 "$1" | awk '{ printf "%.1f", $1 + $2 }'; }
wall() { tail -n 1 "$1" | awk '{ printf "%.0f", $3 }'; }

cpu_of "$dir/configure.time" cmake -S "$root" -B "$dir" "${cmake_args[@]}" >/dev/null
ORVANE_JOBS=$jobs cpu_of "$dir/build.time" "$root/scripts/build.sh" "$dir" "${cmake_args[@]}" >"$dir/build.out"
test_rc=0
if [ "${ORVANE_BUILDTIME_TESTS:-1}" != 0 ]; then
  "$root/scripts/services.sh" start
  trap '"$root/scripts/services.sh" stop' EXIT
  cpu_of "$dir/test.time" ctest --test-dir "$dir" -j "$jobs" --timeout 600 >"$dir/test.out" 2>&1 || test_rc=$?
else
  echo "0 0 0" >"$dir/test.time"
  : >"$dir/test.out"
fi

read -r compile ncompile < <(sum compile)
read -r link nlink < <(sum link)
configure=$(secs "$dir/configure.time")
build=$(secs "$dir/build.time")
testing=$(secs "$dir/test.time")
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
ntests=$(grep -cE 'Test +#' "$dir/test.out" || true)
loc=$(cd "$root" && git ls-files '*.cpp' '*.h' '*.c' | xargs cat | wc -l)
awk -v cf="$configure" -v b="$build" -v c="$compile" -v l="$link" -v t="$testing" \
    -v nc="$ncompile" -v nl="$nlink" -v loc="$loc" -v jobs="$jobs" -v nt="$ntests" \
    -v ls="$load_start" -v le="$load_end" \
    -v bw="$(wall "$dir/build.time")" -v tw="$(wall "$dir/test.time")" -v tested="$([ "${ORVANE_BUILDTIME_TESTS:-1}" != 0 ] && echo 1 || echo 0)" 'BEGIN {
  printf "cold build%s, compiler cache off, %d jobs (load %s at the start, %s at the end)\n", tested ? " and test" : "", jobs, ls, le
  printf "  configure     %8.1f CPU s\n", cf
  printf "  compile       %8.1f CPU s  (%d steps)\n", c, nc
  printf "  link          %8.1f CPU s  (%d steps)\n", l, nl
  printf "  other build   %8.1f CPU s  (re-configure, archives, ninja)\n", b - c - l
  printf "  build total   %8.1f CPU s  (%d s wall)\n", cf + b, bw
  if (tested) printf "  tests         %8.1f CPU s  (%d s wall, %d tests)\n", t, tw, nt
  else printf "  tests         not run\n"
  printf "  lines of code %8d\n", loc
  if (tested) printf "  build per 1000 lines %6.1f CPU s, tests per 1000 lines %6.1f CPU s\n", (cf + b) * 1000 / loc, t * 1000 / loc
  else printf "  build per 1000 lines %6.1f CPU s\n", (cf + b) * 1000 / loc
}'
# a step's target is the CMakeFiles/<target>.dir of its output (a program's or library's
# link step names its file)
echo "  costliest targets (CPU s of compile and link, steps):"
awk -F: '{ cmd = $0; sub(/^[^:]*:[^:]*:[^:]*:/, "", cmd); n = split(cmd, w, " "); out = ""
    for (i = 1; i < n; i++) if (w[i] == "-o") out = w[i + 1]
    t = out; if (match(out, /CMakeFiles\/[^\/]+\.dir/)) t = substr(out, RSTART + 11, RLENGTH - 15); else sub(/.*\//, "", t)
    cpu[t] += $2 + $3; steps[t]++ }
  END { for (t in cpu) printf "  %8.1f %4d  %s\n", cpu[t], steps[t], t }' "$steps" | sort -rn | sed -n 1,12p
echo "  costliest compile steps (CPU s):"
awk -F: '$1=="compile" { n = split($4, w, " "); printf "  %8.1f  %s\n", $2 + $3, w[n] }' "$steps" |
  sort -rn | sed -n "1,8{s|$root/||;p}"
if [ "$test_rc" -ne 0 ]; then
  echo "buildtime: some tests failed (see $dir/test.out)" >&2
  exit "$test_rc"
fi
