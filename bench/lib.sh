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

# make_pages SOURCE PAGES OUT: PAGES pages made of copies of SOURCE, each copy
# a distinct set of objects, as a document of that many pages is: qpdf is
# given every copy under a name of its own (a link to SOURCE), since one name
# repeated makes pages that share their content, fonts and images. The last
# copy is cut to the pages still wanted. Kept when OUT exists.
make_pages() {
  local source=$1 pages=$2 out=$3 have copies rest links target list=() i
  [ -f "$out" ] && return
  have=$(qpdf --show-npages "$source")
  copies=$(((pages + have - 1) / have))
  rest=$((pages - (copies - 1) * have))
  links=$out.copies
  target=$(realpath "$source")
  rm -rf "$links"
  mkdir -p "$links"
  for ((i = 1; i <= copies; i++)); do
    ln -s "$target" "$links/$i.pdf"
    list+=("$links/$i.pdf")
  done
  [ "$rest" -lt "$have" ] && list+=("1-$rest")
  qpdf --empty --pages "${list[@]}" -- "$out.part"
  rm -rf "$links"
  mv "$out.part" "$out"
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
