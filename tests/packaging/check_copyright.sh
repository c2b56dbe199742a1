#!/usr/bin/env bash
# The package's copyright file names every font the app ships (each folder of assets/fonts/,
# compiled into the library) and no font that is gone, and every licence it names has its text.
#   check_copyright.sh <source folder>
set -euo pipefail
root="$1"
copyright="$root/packaging/copyright"
fail=0

listed="$(sed -n 's|^Files: assets/fonts/\([^/]*\)/\*$|\1|p' "$copyright" | sort)"
shipped="$(find "$root/assets/fonts" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)"
if [ "$listed" != "$shipped" ]; then
  echo "FAIL: the font paragraphs of packaging/copyright differ from the folders of assets/fonts/ (< listed, > shipped):" >&2
  diff <(echo "$listed") <(echo "$shipped") >&2 || true
  fail=1
fi

# A "License:" line followed by text carries its licence; one without text needs a stand-alone
# paragraph (starting with "License: <name>" and holding the text) for each name it combines.
missing="$(awk '
  BEGIN { RS = ""; FS = "\n" }
  $1 ~ /^License: / && $2 ~ /^ / { text[substr($1, 10)] = 1; next }
  {
    for (i = 1; i <= NF; i++)
      if ($i ~ /^License: /) {
        if (i < NF && $(i + 1) ~ /^ /) continue
        n = split(substr($i, 10), names, / (and|or) /)
        for (j = 1; j <= n; j++) wanted[names[j]] = 1
      }
  }
  END { for (name in wanted) if (!(name in text)) print name }
' "$copyright")"
if [ -n "$missing" ]; then
  echo "FAIL: packaging/copyright names licences without their text: $missing" >&2
  fail=1
fi

[ "$fail" = 0 ] && echo "copyright lists every shipped font with its licence: ok"
exit "$fail"
