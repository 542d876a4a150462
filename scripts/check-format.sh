#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source differs from what the project's
# .clang-format makes of it. The tree is formatted with clang-format 14 (Debian 12's); other
# versions place some tokens differently, so that one is preferred. RIS_CLANG_FORMAT chooses
# another binary.
#
#   scripts/check-format.sh          checks; `clang-format -i FILE` mends a file it names
set -euo pipefail
cd "$(dirname "$0")/.."

tool="${RIS_CLANG_FORMAT:-}"
if [ -z "$tool" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then
      tool="$candidate"
      break
    fi
  done
fi
if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
  echo "clang-format is not installed (Debian package clang-format; scripts/setup.sh installs it)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h'; }
else
  list() { find src hospitaldb tests bench -name '*.cpp' -print0 -o -name '*.h' -print0; }
fi

# One formatter process per batch of files (its start-up costs more than a file); each error line
# begins with the file's name.
status=0
output="$(list | xargs -0 -r -n 32 -P "$(nproc)" "$tool" --style=file --dry-run -Werror --ferror-limit=1 2>&1)" \
  || status=$?
unformatted="$(printf '%s\n' "$output" \
  | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"

if [ -n "$unformatted" ]; then
  echo "These sources are not formatted with the project's .clang-format ($("$tool" --version | sed 's/.*version //')):" >&2
  printf '%s\n' "$unformatted" | sed 's/^/  /' >&2
  echo "Format each with: $tool -i FILE" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  printf "%s\n" "$output" | head -n 20 >&2
  echo "$tool failed." >&2
  exit 1
fi
