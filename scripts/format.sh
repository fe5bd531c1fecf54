#!/usr/bin/env bash
# scripts/format.sh [--check]: formats every C++ source of the repository with
# its .clang-format; with --check changes nothing and fails, naming the
# places, when a source is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[[ "${1:-}" == --check ]] && mode=(--dry-run --Werror)
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}"
