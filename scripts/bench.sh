#!/usr/bin/env bash
# Builds the Release programs and benchmark tools, makes the benchmark data (tables imported by
# vqbuild from generated CSV files, generated applications and dictionaries), runs every
# comparison side by side and prints one Markdown table: figure, what it is compared with, the
# ratio, the goal and whether it is met; the machine comes first.
# Usage: scripts/bench.sh [--quick] [--rounds=N] [--work=DIR]
#   --quick     tables and applications a tenth of the size, 3 rounds (about a minute)
#   --rounds=N  runs of every measure; the figure is the median (default 7)
#   --work=DIR  keep the data in DIR (default: a temporary directory, removed at the end)
# Timings are medians of the rounds, the compared programs run interleaved round by round.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

quick=0
rounds=7
work=""
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    --rounds=*) rounds=${arg#--rounds=} ;;
    --work=*) work=${arg#--work=} ;;
    *) echo "usage: scripts/bench.sh [--quick] [--rounds=N] [--work=DIR]" >&2; exit 2 ;;
  esac
done
if (( quick )); then
  [[ " $* " == *" --rounds="* ]] || rounds=3
  scan_rows=100000; scan_small=10000; lookup_rows=20000; lookup_keys=10000; import_rows=100000
  app_sizes=(1000 10000 100000)
  dict_scales=(1 4 16)
else
  scan_rows=1000000; scan_small=100000; lookup_rows=200000; lookup_keys=100000; import_rows=1000000
  app_sizes=(10000 100000 1000000)
  dict_scales=(1 4 16)
fi

bash scripts/install-deps.sh memcheck >&2   # with valgrind, for instruction counts
# strace counts the system calls and File 3 reads of the look-ups from outside the library; the
# sqlite3 shell is the peer of vqbuild's import. scripts/install-deps.sh installs both.
bash scripts/install-deps.sh >&2

build=$root/build-bench
# Compiled with no warning (a new one fails the build); the build's output goes to its log.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESPRA_BENCH=ON -DVESPRA_WERROR=ON >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" \
  --target vqbuild vqdump vqdict appxref dictdoc run_measure table_data db_compare app_data dict_data \
  >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log" >&2; exit 1; }

if [[ -z $work ]]; then
  work=$(mktemp -d /tmp/vqbench.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
measure=$build/bench/run_measure
vqbuild=$build/tools/vqbuild/vqbuild

# row GOAL MEASURE FIGURE COMPARED RATIO TARGET: one table row; RATIO and TARGET are numbers
# (TARGET "-" for a figure without a goal).
row() {
  awk -v g="$1" -v m="$2" -v f="$3" -v c="$4" -v r="$5" -v t="$6" 'BEGIN {
    if (c == "-") { printf "| %s | %s | %s | - | - | - | - |\n", g, m, f; exit }
    if (t == "-") { printf "| %s | %s | %s | %s | %.2fx | - | - |\n", g, m, f, c, r; exit }
    printf "| %s | %s | %s | %s | %.2fx | <= %.2fx | %s |\n", g, m, f, c, r, t, (r <= t ? "yes" : "no")
  }'
}
# memory ARGS...: a goal-5 row (row's arguments less the goal), printed at the end of the table.
memory_rows=()
memory() { memory_rows+=("$(row 5 "$@")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }
ms() { awk -v a="$1" 'BEGIN { printf (a < 100 ? "%.1f ms" : "%.0f ms"), a }'; }
mib() { awk -v a="$1" 'BEGIN { printf "%.1f MiB", a / 1024 }'; }
grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)
memory=$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}, $memory, $(uname -sr); $rounds rounds, medians."
echo
echo "| goal | measure | figure | compared with | ratio | target | met |"
echo "|---|---|---|---|---|---|---|"

# ---- Goal 1: scans of SALES against SQLite and against reading the row file -------------------
mkdir -p "$work/scan" "$work/scan_small"
"$build/bench/table_data" scan "$work/scan" "$scan_rows"
"$build/bench/table_data" scan "$work/scan_small" "$scan_small"
"$vqbuild" "$work/scan/scan.vqd" "$work/scan/SCAN" 2>/dev/null
"$vqbuild" "$work/scan_small/scan.vqd" "$work/scan_small/SCAN" 2>/dev/null
"$build/bench/db_compare" scan "$work/scan/SCAN" "$work/scan/scan.csv" "$rounds"

# ---- Goal 2: indexed look-ups against SQLite ----------------------------------------------------
mkdir -p "$work/lookup"
"$build/bench/table_data" lookup "$work/lookup" "$lookup_rows"
"$vqbuild" "$work/lookup/lookup.vqd" "$work/lookup/LOOKUP" 2>/dev/null
"$build/bench/db_compare" lookup "$work/lookup/LOOKUP" "$work/lookup/lookup.csv" "$rounds" "$lookup_keys"
# System calls and File 3 pages per look-up, counted by strace from outside: the look-ups run
# twice less once, divided by their number: the calls of a look-up whose index pages and rows
# were read before (the goal: none in single-user mode).
count_keys=$(( lookup_keys < 10000 ? lookup_keys : 10000 ))
for column in IKEY TKEY; do
  kind=$([[ $column == IKEY ]] && echo INTEGER || echo TEXT)
  if command -v strace >/dev/null; then
    calls=() pages=()
    for passes in 1 2; do
      strace -f -c -o "$work/strace.count" "$build/bench/db_compare" lookup-once \
        "$work/lookup/LOOKUP" "$column" "$count_keys" "$passes" >/dev/null
      calls+=("$(awk '$NF == "total" { print $(NF-2) }' "$work/strace.count")")
      strace -f -y -e trace=read,pread64 -o "$work/strace.reads" "$build/bench/db_compare" \
        lookup-once "$work/lookup/LOOKUP" "$column" "$count_keys" "$passes" >/dev/null
      pages+=("$(awk '/LOOKUP3\.vqf>/ { n = $NF; if (n > 0) total += n } END { printf "%d", total / 512 }' \
        "$work/strace.reads")")
    done
    per_calls=$(awk -v a="${calls[0]}" -v b="${calls[1]}" -v k="$count_keys" 'BEGIN { printf "%.1f", (b - a) / k }')
    per_pages=$(awk -v a="${pages[0]}" -v b="${pages[1]}" -v k="$count_keys" 'BEGIN { printf "%.1f", (b - a) / k }')
  else
    per_calls=n/a per_pages=n/a
  fi
  met=$(awk -v c="$per_calls" 'BEGIN { print (c == "n/a" ? "-" : c == 0 ? "yes" : "no") }')
  echo "| 2 | $kind key look-up read before: system calls per look-up, strace | $per_calls | - | - | 0 | $met |"
  echo "| 2 | $kind key look-up read before: File 3 pages read per look-up, strace | $per_pages | - | - | - | - |"
done

# ---- Goal 6: vqbuild importing a CSV file with a NOTE column, against the sqlite3 shell ---------
# The same CSV file (table_data import) into the same table with the same two indexes: vqbuild
# builds the database, the shell runs import.sql (CREATE TABLE, CREATE INDEX, .import) into a new
# file database. Each run starts with neither database there; both row counts are checked. The
# peak memory is compared with that of half the rows: past the keys one index run holds (2^18 for
# each of the two indexes) it stays the same, so this compares two sizes past that bound.
import_small=$(( import_rows / 2 ))
for rows in "$import_rows" "$import_small"; do
  mkdir -p "$work/import_$rows"
  "$build/bench/table_data" import "$work/import_$rows" "$rows"
done
dir=$work/import_$import_rows
mapfile -t import_results < <("$measure" "$rounds" \
  -C "$dir" --rm IMPORT1.vqf --rm IMPORT2.vqf --rm IMPORT3.vqf -- "$vqbuild" import.vqd IMPORT --next \
  -C "$dir" --rm import.sqlite -- sqlite3 import.sqlite ".read import.sql")
(( ${#import_results[@]} == 2 )) || { echo "bench.sh: import runs failed" >&2; exit 1; }
read -r import_ms import_rss import_code <<< "${import_results[0]}"
read -r sqlite_ms _ sqlite_code <<< "${import_results[1]}"
(( import_code == 0 && sqlite_code == 0 )) || { echo "bench.sh: an import failed" >&2; exit 1; }
vq_count=$("$build/tools/vqdump/vqdump" "$dir/IMPORT" --rows 0 | awk '$1 == "ORDERS" && $5 == "rows" { print $4 }')
sq_count=$(sqlite3 "$dir/import.sqlite" "SELECT count(*) FROM ORDERS")
[[ $vq_count == "$import_rows" && $sq_count == "$import_rows" ]] ||
  { echo "bench.sh: imported rows: vqbuild $vq_count, sqlite3 $sq_count, not $import_rows" >&2; exit 1; }
row 6 "vqbuild import, $(grouped "$import_rows") CSV rows with a NOTE column, 2 indexes" "$(ms "$import_ms")" \
  "sqlite3 .import $(ms "$sqlite_ms")" "$(ratio "$import_ms" "$sqlite_ms")" 0.50
read -r _ import_small_rss _ < <("$measure" 1 -C "$work/import_$import_small" -- "$vqbuild" import.vqd IMPORT)
memory "peak memory of vqbuild import, $(grouped "$import_rows") rows" "$(mib "$import_rss")" \
  "$(grouped "$import_small") rows $(mib "$import_small_rss")" "$(ratio "$import_rss" "$import_small_rss")" 1.10
memory "peak memory of vqbuild import, $(grouped "$import_rows") rows, against 32 MiB" "$(mib "$import_rss")" \
  "32 MiB" "$(ratio "$import_rss" 32768)" 1.00

# ---- Peak memory of the scans: it does not grow with the table --------------------------------
read -r _ rss_big _ < <("$measure" 1 -- "$build/bench/db_compare" scan-once "$work/scan/SCAN")
read -r _ rss_small _ < <("$measure" 1 -- "$build/bench/db_compare" scan-once "$work/scan_small/SCAN")
memory "peak memory of the scans, $(grouped "$scan_rows") rows" "$(mib "$rss_big")" \
  "$(grouped "$scan_small") rows $(mib "$rss_small")" "$(ratio "$rss_big" "$rss_small")" 1.10
read -r _ rss_lookup _ < <("$measure" 1 -- "$build/bench/db_compare" lookup-once "$work/lookup/LOOKUP" IKEY "$lookup_keys")
memory "peak memory of $(grouped "$lookup_keys") look-ups" "$(mib "$rss_lookup")" "-" 0 -

# ---- Goal 3: appxref on generated applications, against wc -l on the same files ---------------
# The runs measure an application analysed again: one run first makes appxref's listings and work
# files in the directory, and the directory is then left alone (the rounds append to OUT.LST and
# rewrite the other files in place). A directory changed in the last two seconds is read anew for
# every name looked up without regard to case, which a settled one is not.
commands=()
for lines in "${app_sizes[@]}"; do
  dir=$work/app_$lines
  mkdir -p "$dir"
  "$build/bench/app_data" "$dir" "$lines" >/dev/null
  cp common/messages/ky_call.msg "$dir/"
  files=$(cd "$dir" && ls ./*.CMD)
  # shellcheck disable=SC2086  # the file names are the generator's, without blanks
  commands+=(-C "$dir" -- "$build/appxref/appxref" 80 1 1 OUT.LST "" MAIN.CMD --next
          -C "$dir" -- wc -l $files --next)
done
unset 'commands[${#commands[@]}-1]'
for lines in "${app_sizes[@]}"; do
  (cd "$work/app_$lines" && "$build/appxref/appxref" 80 1 1 OUT.LST "" MAIN.CMD >/dev/null 2>&1) || true
done
sleep 2
mapfile -t app_results < <("$measure" "$rounds" "${commands[@]}")
(( ${#app_results[@]} == 2 * ${#app_sizes[@]} )) || { echo "bench.sh: appxref runs failed" >&2; exit 1; }
declare -A app_ms app_rss
for i in "${!app_sizes[@]}"; do
  lines=${app_sizes[$i]}
  read -r app_ms[$lines] app_rss[$lines] code <<< "${app_results[$((2 * i))]}"
  # 1: command files are missing (every tenth module runs one); anything else is a failure.
  (( code <= 1 )) || { echo "bench.sh: appxref ended with exit code $code" >&2; exit 1; }
  read -r wc_ms _ _ <<< "${app_results[$((2 * i + 1))]}"
  row 3 "appxref, $(grouped "$lines") lines" "$(ms "${app_ms[$lines]}")" "wc -l $(ms "$wc_ms")" \
    "$(ratio "${app_ms[$lines]}" "$wc_ms")" 20
done
big=${app_sizes[2]} mid=${app_sizes[1]}
row 3 "appxref growth, $(grouped "$big") lines" "$(ms "${app_ms[$big]}")" \
  "$(grouped "$mid") lines $(ms "${app_ms[$mid]}")" "$(ratio "${app_ms[$big]}" "${app_ms[$mid]}")" 11
for lines in "${app_sizes[@]}"; do
  memory "peak memory of appxref, $(grouped "$lines") lines" "$(mib "${app_rss[$lines]}")" - 0 -
done

# ---- Goal 4: dictdoc selector 0, growth with the dictionary's size -----------------------------
commands=()
declare -A dict_items
for scale in "${dict_scales[@]}"; do
  dir=$work/dict_$scale
  mkdir -p "$dir"
  dict_items[$scale]=$("$build/bench/dict_data" "$dir/dict.vqd" "$scale")
  "$vqbuild" "$dir/dict.vqd" "$dir/DICT" 2>/dev/null
  cp common/messages/dict.msg "$dir/"
  commands+=(-C "$dir" --rm DICT.DOC -- "$build/dictdoc/dictdoc" DICT DICT.DOC 0 BOSS --next)
done
unset 'commands[${#commands[@]}-1]'
mapfile -t dict_results < <("$measure" "$rounds" "${commands[@]}")
(( ${#dict_results[@]} == ${#dict_scales[@]} )) || { echo "bench.sh: dictdoc runs failed" >&2; exit 1; }
declare -A dict_ms dict_rss
for i in "${!dict_scales[@]}"; do
  read -r dict_ms[${dict_scales[$i]}] dict_rss[${dict_scales[$i]}] code <<< "${dict_results[$i]}"
  (( code == 0 )) || { echo "bench.sh: dictdoc ended with exit code $code" >&2; exit 1; }
done
describe() {  # the dictionary of a scale in words
  local s=$1
  if (( s == 16 )); then echo "80 entries, 800 columns, $(grouped "${dict_items[$s]}") items"
  else echo "scale $s/16, $(grouped "${dict_items[$s]}") items"; fi
}
last=${dict_scales[-1]} previous=${dict_scales[-2]}
for scale in "${dict_scales[@]}"; do
  (( scale == last || scale == previous )) && continue
  row 4 "dictdoc 0, $(describe "$scale")" "$(ms "${dict_ms[$scale]}")" - 0 -
done
# The time's growth against the size's growth (1.00x is linear), from the next smaller dictionary
# (the smallest takes little more than starting the program).
growth() {  # BIG SMALL: the growth of the figures against that of the items
  awk -v t="$1" -v u="$2" -v a="${dict_items[$last]}" -v b="${dict_items[$previous]}" \
    'BEGIN { printf "%.4f", (t / u) / (a / b) }'
}
row 4 "dictdoc 0, $(describe "$last"): time growth per size growth" "$(ms "${dict_ms[$last]}")" \
  "$(describe "$previous") $(ms "${dict_ms[$previous]}")" \
  "$(growth "${dict_ms[$last]}" "${dict_ms[$previous]}")" 1.10
# The same by instructions, which a busy machine does not disturb.
if command -v valgrind >/dev/null; then
  declare -A dict_instructions
  for scale in "$previous" "$last"; do
    dict_instructions[$scale]=$(cd "$work/dict_$scale" && rm -f DICT.DOC &&
      valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build/dictdoc/dictdoc" DICT DICT.DOC 0 BOSS 2>&1 |
      awk '/refs:/ { gsub(",", "", $NF); print $NF }')
  done
  row 4 "dictdoc 0, $(describe "$last"): instruction growth per size growth" \
    "$(awk -v n="${dict_instructions[$last]}" 'BEGIN { printf "%.1f M instructions", n / 1e6 }')" \
    "$(describe "$previous") $(awk -v n="${dict_instructions[$previous]}" 'BEGIN { printf "%.1f M", n / 1e6 }')" \
    "$(growth "${dict_instructions[$last]}" "${dict_instructions[$previous]}")" 1.10
fi
for scale in "${dict_scales[@]}"; do
  memory "peak memory of dictdoc 0, $(describe "$scale")" "$(mib "${dict_rss[$scale]}")" - 0 -
done

# ---- Export: vqdict's SQLite and CSV exports against the sqlite3 shell ----------------------------
# The same rows both ways: SALES of goal 1, and ORDERS of goal 6 (seven columns with a DATE and a
# NOTE, two indexes). vqdict export --sqlite against the shell's .import of vqdict's CSV of the
# table into the same schema, indexes included (a fresh file each time); vqdict export --csv
# against the shell writing the table out of vqdict's SQLite file as CSV (-csv -header, .once).
vqdict=$build/tools/vqdict/vqdict
orders=$work/import_$import_rows
[[ -e $orders/IMPORT1.vqf ]] || (cd "$orders" && "$vqbuild" import.vqd IMPORT 2>/dev/null)
commands=()
for database_table in "$work/scan/SCAN/SALES" "$orders/IMPORT/ORDERS"; do
  db=${database_table%/*} table=${database_table##*/}
  dir=$work/export_$table
  rm -rf "$dir" && mkdir -p "$dir"
  # Unmeasured: the CSV to import, the SQLite file to write out, and the table's schema.
  "$vqdict" export "$db" --csv "$dir/source" >/dev/null
  "$vqdict" export "$db" --sqlite "$dir/source.sqlite" >/dev/null
  sqlite3 "$dir/source.sqlite" ".schema $table" > "$dir/schema.sql"
  commands+=(-C "$dir" --rm out.sqlite -- "$vqdict" export "$db" --sqlite out.sqlite --next
          -C "$dir" --rm peer.sqlite -- sqlite3 peer.sqlite ".read schema.sql"
            ".import --csv --skip 1 source/$table.csv $table" --next
          -C "$dir" --rm "csv/$table.csv" --rm csv/dictionary.json -- "$vqdict" export "$db" --csv csv --next
          -C "$dir" --rm peer.csv -- sqlite3 -csv -header source.sqlite ".once peer.csv" "SELECT * FROM $table" --next)
done
unset 'commands[${#commands[@]}-1]'
mapfile -t export_results < <("$measure" "$rounds" "${commands[@]}")
(( ${#export_results[@]} == 8 )) || { echo "bench.sh: export runs failed" >&2; exit 1; }
for i in 0 4; do
  label=$([[ $i == 0 ]] && echo "SALES (six columns)" || echo "ORDERS (a NOTE, a DATE, two indexes)")
  rows=$([[ $i == 0 ]] && echo "$scan_rows" || echo "$import_rows")
  read -r sqlite_ms sqlite_rss code <<< "${export_results[$i]}"
  read -r import_ms _ import_code <<< "${export_results[$((i + 1))]}"
  read -r csv_ms _ csv_code <<< "${export_results[$((i + 2))]}"
  read -r out_ms _ out_code <<< "${export_results[$((i + 3))]}"
  (( code == 0 && import_code == 0 && csv_code == 0 && out_code == 0 )) ||
    { echo "bench.sh: an export run ended with a code other than 0" >&2; exit 1; }
  row export "vqdict export --sqlite, $(grouped "$rows") rows of $label" "$(ms "$sqlite_ms")" \
    "sqlite3 .import $(ms "$import_ms")" "$(ratio "$sqlite_ms" "$import_ms")" 0.50
  row export "vqdict export --csv, $(grouped "$rows") rows of $label" "$(ms "$csv_ms")" \
    "sqlite3 -csv $(ms "$out_ms")" "$(ratio "$csv_ms" "$out_ms")" 1.00
  memory "peak memory of vqdict export --sqlite, $(grouped "$rows") rows of $label" \
    "$(mib "$sqlite_rss")" - 0 -
done
# ---- Goal 7: vqdoc against dictdoc, appxref and vqlint together --------------------------------
# The site of a database at the format's limits (the dictionary of goal 4's largest scale: 80
# entries, 800 columns) and of the generated application of goal 3 at 100,000 lines (10,000 with
# --quick), against the three programs whose work it puts together, run on the same inputs; the
# figure to compare is the sum of their medians. vqdoc writes its site beside the data, not into
# the application's directory, as the README advises.
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target vqdoc vqdict vqlint lstview >/dev/null
doc_lines=${app_sizes[1]}
doc_app=$work/app_$doc_lines doc_db=$work/dict_16/DICT doc_out=$work/vqdoc_out
mkdir -p "$doc_out"
doc_files=$(cd "$doc_app" && ls ./*.CMD | wc -l)
cp common/messages/dict.msg "$doc_app/"
(cd "$doc_app" && "$build/tools/vqdoc/vqdoc" --user BOSS --output "$doc_out/site" "$doc_db" MAIN.CMD >/dev/null 2>&1) ||
  { echo "bench.sh: vqdoc failed" >&2; exit 1; }
sleep 2
mapfile -t doc_results < <("$measure" "$rounds" \
  -C "$doc_app" -- "$build/tools/vqdoc/vqdoc" --user BOSS --output "$doc_out/site" "$doc_db" MAIN.CMD --next \
  -C "$doc_app" --rm "$doc_out/DICT.DOC" -- "$build/dictdoc/dictdoc" "$doc_db" "$doc_out/DICT.DOC" 0 BOSS --next \
  -C "$doc_app" -- "$build/appxref/appxref" 80 1 1 OUT.LST "" MAIN.CMD --next \
  -C "$doc_app" -- "$build/tools/vqlint/vqlint" --user BOSS "$doc_db" MAIN.CMD)
(( ${#doc_results[@]} == 4 )) || { echo "bench.sh: the vqdoc comparison failed" >&2; exit 1; }
read -r vqdoc_ms vqdoc_rss code <<< "${doc_results[0]}"
(( code == 0 )) || { echo "bench.sh: vqdoc ended with exit code $code" >&2; exit 1; }
read -r doc_dictdoc_ms _ _ <<< "${doc_results[1]}"
read -r doc_appxref_ms _ _ <<< "${doc_results[2]}"
read -r doc_vqlint_ms _ _ <<< "${doc_results[3]}"
three_ms=$(awk -v a="$doc_dictdoc_ms" -v b="$doc_appxref_ms" -v c="$doc_vqlint_ms" 'BEGIN { print a + b + c }')
row 7 "vqdoc, 80 entries / 800 columns and $(grouped "$doc_lines") lines in $doc_files files" "$(ms "$vqdoc_ms")" \
  "dictdoc $(ms "$doc_dictdoc_ms") + appxref $(ms "$doc_appxref_ms") + vqlint $(ms "$doc_vqlint_ms")" \
  "$(ratio "$vqdoc_ms" "$three_ms")" 3
memory "peak memory of vqdoc, $(grouped "$doc_lines") lines" "$(mib "$vqdoc_rss")" - 0 -

# ---- Goal 5: peak memory of every run -------------------------------------------------------------
printf '%s\n' "${memory_rows[@]}"
