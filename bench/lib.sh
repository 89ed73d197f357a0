# Shell helpers the benchmark scripts share (sourced, not run).

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# spread: half the range of the numbers on standard input as a share of their
# median, in percent.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (!NR) exit
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.0f", (m > 0) ? 50 * (v[NR] - v[1]) / m : 0 }'
}

# make_pages SOURCE PAGES OUT: SOURCE's pages repeated by qpdf and cut to
# PAGES; kept when OUT exists.
make_pages() {
  local source=$1 pages=$2 out=$3 have copies list=()
  [ -f "$out" ] && return
  have=$(qpdf --show-npages "$source")
  copies=$(((pages + have - 1) / have))
  for ((i = 0; i < copies; i++)); do list+=("$source"); done
  qpdf --empty --pages "${list[@]}" -- "$out.whole"
  qpdf --empty --pages "$out.whole" "1-$pages" -- "$out"
  rm -f "$out.whole"
}

# peak_and_time LOG CMD...: "kilobytes seconds" of one run of CMD (its output
# discarded): the peak resident set and wall time GNU time reports with -v.
peak_and_time() {
  local log=$1
  shift
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  awk -F': ' '/Maximum resident set size/ { kb = $2 }
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
    END { print kb, s }' "$log"
}
