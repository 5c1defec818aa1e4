#!/usr/bin/env bash
# Finds the file-local names that would meet in a batch (unity) compile. In a batch the
# sources of a target are compiled as one file, so a name a source keeps to itself (in an
# anonymous namespace, `static` at namespace scope, a macro of the source, a using-declaration
# at file scope) is seen by the sources after it: where another source of the same target
# declares or names the same identifier, the batch either fails to compile or, worse, quietly
# binds that source's name to the neighbour's (an enumerator hiding one met through a
# using-directive, an overload chosen over the intended function). Neither compiler warns.
# Which sources share a batch shifts as sources are added, so every pair of sources of a
# target is checked, not only the batches of today.
# Reads the list CMake writes at configure time (<build>/batch-sources.txt: one
# "target<TAB>source<TAB>alone<TAB>kind" line a source, alone=1 for a source compiled outside
# the batches, kind library or test). Prints each clash; exit 1 if any.
# Usage: check_batch_names.sh [--tests] [--alone] <build-dir or list file> [source-root]
#   --tests  checks the test programs' batches too (their fixtures and case tables repeat
#            names from file to file)
#   --alone  checks the sources compiled alone as well: what keeps each of them out of the
#            batches (cmake/UnitySkip.cmake)
set -euo pipefail
kinds=library alone=0
while [ $# -gt 0 ]; do
  case $1 in
    --tests) kinds=library,test ;;
    --alone) alone=1 ;;
    *) break ;;
  esac
  shift
done
list=${1:?usage: check_batch_names.sh [--tests] [--alone] <build-dir or list file> [source-root]}
[ -d "$list" ] && list=$list/batch-sources.txt
root=$(cd "${2:-$(dirname "$0")/..}" && pwd)
ctags=$(command -v ctags-universal || command -v ctags || true)
[ -n "$ctags" ] || { echo "check_batch_names: universal-ctags missing" >&2; exit 2; }
exec python3 "$(dirname "$0")/batchnames.py" "$list" "$root" "$ctags" "$kinds" "$alone"
