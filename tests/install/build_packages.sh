#!/usr/bin/env bash
# Fails when the build used a system header or library from a Debian package that
# scripts/setup.sh neither installs nor gets as a dependency of what it installs: such a
# build passes on a machine that happens to have the package and fails on a fresh one.
#
# What the build used: every header in the compiler's dependency files (*.o.d) and every
# library on the link lines (link.txt), outside the source and build trees. Who owns it:
# the dpkg file lists. What set-up brings: its list, closed over the Depends and
# Pre-Depends of the installed packages (an alternative counts when it is installed), plus
# the Essential packages every Debian system has.
set -euo pipefail
source_dir="$(cd "$1" && pwd -P)"
build_dir="$(cd "$2" && pwd -P)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Paths the build used.
find "$build_dir" -name '*.o.d' -print0 |
  xargs -0 cat | tr ' \\' '\n\n' | grep '^/' >"$work/headers.raw" || true
find "$build_dir" -name link.txt -print0 | xargs -0 cat | tr ' ' '\n' >"$work/link.words"
{
  grep -E '^/.*\.(so|a)(\.[0-9.]+)?$' "$work/link.words" || true
  for lib in $(grep -E '^-l' "$work/link.words" | sort -u | sed 's/^-l//'); do
    found="$(c++ -print-file-name="lib$lib.so")"
    [ "$found" != "lib$lib.so" ] && echo "$found"
  done
} >"$work/libs.raw"
[ -s "$work/headers.raw" ] || { echo "no compiler dependency files in $build_dir"; exit 1; }

# Canonical paths, both as written and resolved, outside the project's own trees.
sort -u "$work/headers.raw" "$work/libs.raw" |
  while read -r p; do [ -e "$p" ] && echo "$p"; done >"$work/paths"
realpath -ms -- $(cat "$work/paths") >"$work/plain"
realpath -m -- $(cat "$work/paths") >"$work/real"
paste "$work/paths" "$work/plain" "$work/real" |
  awk -F'\t' -v src="$source_dir/" -v bld="$build_dir/" \
    'index($3, src) != 1 && index($3, bld) != 1' >"$work/used"
echo "$(wc -l <"$work/used") system files used by the build"

# Owner of each used file, from the dpkg file lists (/lib and /usr/lib are one folder).
awk -F'\t' '
  FNR == NR { for (i = 1; i <= 3; ++i) { want[$i] = $1; alt = $i; sub(/^\/usr\//, "/", alt); want[alt] = $1 } next }
  {
    if (!($0 in want)) next
    pkg = FILENAME; sub(/.*\//, "", pkg); sub(/\.list$/, "", pkg); sub(/:.*/, "", pkg)
    owner[want[$0]] = pkg
  }
  END { for (f in want) if (want[f] == f) print f "\t" (f in owner ? owner[f] : "-") }
' "$work/used" /var/lib/dpkg/info/*.list | sort -u >"$work/owners"

# Packages set-up brings, closed over their dependencies.
"$source_dir/scripts/setup.sh" --list >"$work/roots"
dpkg-query -W -f='${Package}\t${db:Status-Abbrev}\t${Essential}\t${Depends}, ${Pre-Depends}\t${Provides}\n' \
  >"$work/installed"
awk -F'\t' '
  function name(dep) { sub(/^[ ]+/, "", dep); sub(/[ (:].*/, "", dep); return dep }
  FNR == NR { roots[$1] = 1; next }
  $2 ~ /^ii/ {
    installed[$1] = 1; deps[$1] = $4
    if ($3 == "yes") roots[$1] = 1
    n = split($5, provided, ",")
    for (i = 1; i <= n; ++i) providers[name(provided[i])] = providers[name(provided[i])] " " $1
  }
  END {
    for (r in roots) queue[++tail] = r
    for (head = 1; head <= tail; ++head) {
      p = queue[head]
      if (p in have) continue
      have[p] = 1
      n = split(deps[p], clause, ",")
      for (i = 1; i <= n; ++i) {
        m = split(clause[i], alt, "|")
        for (j = 1; j <= m; ++j) {
          a = name(alt[j])
          if (a == "") continue
          if (a in installed) queue[++tail] = a
          k = split(providers[a], prov, " ")
          for (l = 1; l <= k; ++l) queue[++tail] = prov[l]
        }
      }
    }
    for (p in have) print p
  }
' "$work/roots" "$work/installed" | sort -u >"$work/brought"

awk -F'\t' '
  FNR == NR { brought[$1] = 1; next }
  $2 == "-" { print "FAIL: " $1 " is used by the build but belongs to no Debian package"; bad = 1; next }
  !($2 in brought) { print "FAIL: " $1 " is used by the build and comes from " $2 ", which scripts/setup.sh does not bring"; bad = 1 }
  END {
    if (!bad) print "every system file the build used comes from a package scripts/setup.sh brings"
    exit bad
  }
' "$work/brought" "$work/owners"
