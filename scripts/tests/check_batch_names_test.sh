#!/usr/bin/env bash
# The batch name check on a small tree. The compiler shows that the clash it reports is real:
# a source's enumerator, met through a using-directive, takes another value once a neighbour
# with a file-local enumerator of the same name comes first in one batch. Every kind of
# file-local name (anonymous namespace, static, macro, using-declaration) is found; names in
# a namespace the other source never enters, names after `.`, `->` or `::`, and mentions in
# comments and strings are not; nor is one entity brought in alike by two sources.
set -euo pipefail
check=$(cd "$(dirname "$0")/.." && pwd)/check_batch_names.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/lib"
cat >"$tree/lib/Props.h" <<'EOF'
#pragma once
namespace props { enum Type : int { kSource = 7 }; }
EOF
cat >"$tree/lib/Record.cpp" <<'EOF'
namespace {
enum Offset : int { kSource = 31 };
}
int RecordSource() { return kSource; }
EOF
cat >"$tree/lib/Table.cpp" <<'EOF'
#include "lib/Props.h"
using namespace props;
namespace {
int Kind() { return kSource; }
}
int main() { return Kind(); }
EOF
# what the compiler makes of Table.cpp alone and after Record.cpp in one batch
printf '#include "lib/Record.cpp"\n#include "lib/Table.cpp"\n' >"$tree/batch.cpp"
c++ -std=c++20 -I"$tree" -o "$tree/alone" "$tree/lib/Table.cpp"
c++ -std=c++20 -I"$tree" -o "$tree/batched" "$tree/batch.cpp"
alone=0 batched=0
"$tree/alone" || alone=$?
"$tree/batched" || batched=$?
[ "$alone" = 7 ] && [ "$batched" = 31 ] || { echo "expected 7 alone and 31 in a batch: $alone, $batched"; exit 1; }

list="$tree/batch-sources.txt"
printf 'Lib\t%s\t0\tlibrary\nLib\t%s\t0\tlibrary\n' "$tree/lib/Record.cpp" "$tree/lib/Table.cpp" >"$list"
if out=$("$check" "$list" "$tree" 2>&1); then
  echo "the clash passed"
  exit 1
fi
echo "$out"
grep -qF 'Lib: kSource: enumerator in lib/Record.cpp:2; named there, line 4 in lib/Table.cpp' <<<"$out" ||
  { echo "missing the enumerator clash"; exit 1; }

# the same pair, one of them compiled alone, passes
printf 'Lib\t%s\t1\tlibrary\nLib\t%s\t0\tlibrary\n' "$tree/lib/Record.cpp" "$tree/lib/Table.cpp" >"$list"
"$check" "$list" "$tree" || { echo "a source compiled alone was checked"; exit 1; }
"$check" --alone "$list" "$tree" >/dev/null 2>&1 && { echo "--alone left out the source compiled alone"; exit 1; }

# other kinds of file-local names, and what is not a clash
cat >"$tree/lib/Locals.cpp" <<'EOF'
#include <string>
#define LOCAL_LIMIT 10
static int Twice(int v) { return 2 * v; }
namespace fmt { struct Writer { int Width; }; }
using fmt::Writer;
namespace inner { namespace { constexpr int kDepth = 3; } }
namespace { constexpr int kFree = 1; struct Member { int kDepth; }; }
EOF
cat >"$tree/lib/Users.cpp" <<'EOF'
#include <string>
namespace out { struct Writer { int Width; }; }
using namespace out;
// Twice in a comment, "LOCAL_LIMIT" in a text: neither is a use
const char* Name() { return "kFree Twice"; }
struct Holder { int kFree; int Width; };
int Sum(Holder h, Holder* p) { return h.kFree + p->kFree + ::out::Writer{}.Width; }
int Limit() { return LOCAL_LIMIT; }
double Twice(double v) { return v + v; }
int Depth() { return 4; }
void kDepth();
Writer Make() { return {}; }
EOF
cat >"$tree/lib/Same.cpp" <<'EOF'
namespace fmt { struct Writer { int Width; }; }
using fmt::Writer;
int Width(Writer w) { return w.Width; }
EOF
printf 'Lib\t%s\t0\tlibrary\nLib\t%s\t0\tlibrary\nLib\t%s\t0\tlibrary\nTests\t%s\t0\ttest\nTests\t%s\t0\ttest\n' \
  "$tree/lib/Locals.cpp" "$tree/lib/Users.cpp" "$tree/lib/Same.cpp" "$tree/lib/Record.cpp" "$tree/lib/Table.cpp" \
  >"$list"
out=$("$check" "$list" "$tree" 2>&1) && { echo "the other kinds passed"; exit 1; }
echo "$out"
for want in 'Lib: LOCAL_LIMIT: macro in lib/Locals.cpp:2; named there, line 8 in lib/Users.cpp' \
            'Lib: Twice: static in lib/Locals.cpp:3; named there, line 9 in lib/Users.cpp' \
            'Lib: Writer: using-declaration in lib/Locals.cpp:5; named there, line 2 in lib/Users.cpp'; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; exit 1; }
done
for unwanted in kFree kDepth 'also file-local' Tests:; do
  if grep -qF "$unwanted" <<<"$out"; then echo "reported: $unwanted"; exit 1; fi
done
grep -qF 'Lib: Writer: using-declaration in lib/Same.cpp:2; named there, line 2 in lib/Users.cpp' <<<"$out" ||
  { echo "missing the second using-declaration"; exit 1; }
[ "$(grep -c '^Lib:' <<<"$out")" = 4 ] || { echo "more than the four clashes"; exit 1; }

# the test programs' batches are checked when asked
out=$("$check" --tests "$list" "$tree" 2>&1) || true
grep -qF 'Tests: kSource: enumerator in lib/Record.cpp:2' <<<"$out" || { echo "--tests left out the tests"; exit 1; }
echo "batch name check: ok"
