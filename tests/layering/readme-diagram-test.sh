#!/usr/bin/env bash
# README.md's layer diagram against the build's links: every arrow in it must be a link
# the walls file records, every library of engine/, framework/ and game/ must be named on
# its layer's lines, and every link inside a layer must be drawn or implied (a chain of
# arrows leads from the library to what it links). `A <- B` is B links A; each name right of an arrow links each name
# left of it (`A + B <- C`, `A <- B, C`). Text in parentheses is a remark.
# A README of one layer (engine/README.md) names it as the third argument: its diagram's
# lines carry no layer word.
# Usage: readme-diagram-test.sh <README.md> <layer-walls.txt> [layer]
set -u
readme=$1
walls=$2
only=${3:-}
awk -v walls="$walls" -v only="$only" -v name="$(basename "$(dirname "$readme")")/$(basename "$readme")" '
  BEGIN {
    prefix["engine"] = "mw_"; prefix["framework"] = "mw_fw_"; prefix["game"] = "mw_game_"
    while ((getline line < walls) > 0) {
      n = split(line, f, " ")
      if (f[1] != "library") continue
      layer = f[3]; sub(/\/.*/, "", layer)
      if (!(layer in prefix) || (only != "" && layer != only)) continue
      library[f[2]] = layer
      for (i = 4; i <= n; i++) links[f[2], f[i]] = 1
    }
    bad = 0; arrows = 0
  }
  /^```/ { inblock = !inblock; next }
  !inblock { next }
  {
    line = $0
    if (match(line, /^[a-z]+/)) {
      word = substr(line, 1, RLENGTH)
      layer = (word in prefix) ? word : ""
      if (layer != "") line = substr(line, RLENGTH + 1)
    } else if (line !~ /^ /) layer = ""
    if (only != "") layer = only
    if (layer == "") next
    gsub(/\([^)]*\)?/, "", line)
    words = line; gsub(/[^a-z_]+/, " ", words)
    nw = split(words, w, " ")
    for (i = 1; i <= nw; i++) { named[prefix[layer] w[i]] = 1; named[w[i]] = 1 }
    nc = split(line, chain, ";")
    for (c = 1; c <= nc; c++) {
      ng = split(chain[c], group, "<-")
      for (g = 1; g < ng; g++) {
        nl = split(group[g], left, /[+,]/)
        nr = split(group[g + 1], right, /[+,]/)
        for (l = 1; l <= nl; l++) for (r = 1; r <= nr; r++) {
          a = left[l]; b = right[r]; gsub(/ /, "", a); gsub(/ /, "", b)
          if (a == "" || b == "") continue
          arrows++
          drawn[prefix[layer] b, prefix[layer] a] = 1
          if (!((prefix[layer] b, prefix[layer] a) in links)) {
            printf "%s: %s <- %s, but %s%s does not link %s%s\n", name, a, b, prefix[layer], b, prefix[layer], a
            bad = 1
          }
        }
      }
    }
  }
  # Whether a chain of drawn arrows leads from <from> to <to>.
  function leads(from, to,   next_lib) {
    if ((from, to) in drawn) return 1
    visited[from] = 1
    for (next_lib in library)
      if (((from, next_lib) in drawn) && !(next_lib in visited) && leads(next_lib, to)) return 1
    return 0
  }
  END {
    for (lib in library) if (!(lib in named)) {
      printf "%s: the %s layer names no %s\n", name, library[lib], lib
      bad = 1
    }
    for (pair in links) {
      split(pair, ends, SUBSEP)
      if (!(ends[1] in library) || !(ends[2] in library) || library[ends[2]] != library[ends[1]]) continue
      split("", visited)
      if (!leads(ends[1], ends[2])) {
        printf "%s: %s links %s, which the diagram neither draws nor implies\n", name, ends[1], ends[2]
        bad = 1
      }
    }
    if (arrows == 0) { print name ": no arrow found in the layer diagram"; bad = 1 }
    exit bad
  }' "$readme"
