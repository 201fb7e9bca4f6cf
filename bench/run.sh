#!/usr/bin/env bash
# Builds, starts a throw-away MariaDB server, seeds it and runs a benchmark, printing its figures.
#
#   bench/run.sh table [seed and bench options]
#   bench/run.sh report [seed options] [--runs N]
#   bench/run.sh booking [seed options] [--bookings N]
#   bench/run.sh startup [seed options] [--runs N] [--warmups N]
#   bench/run.sh warehouse_delete [seed options] [--runs N]
#   bench/run.sh barcode [seed options] [--scans N]
#   bench/run.sh reversal [seed options] [--reversals N]
#   bench/run.sh movementviews [seed options] [--runs N] [--print-runs N] [--products-shown N] [--views N] [--typed N]
#     [--only a,b]
#   bench/run.sh overviews [seed options] [--runs N] [--print-runs N] [--only a,b]
#   bench/run.sh listings [seed options] [--runs N] [--print-runs N] [--only a,b]
#   bench/run.sh export [seed options] [--runs N] [--only a,b]
#   bench/run.sh statistics [seed options] [--runs N] [--only a,b]
#   bench/run.sh valuation [seed options] [--runs N] [--only a,b]
#   bench/run.sh labels [seed options] [--runs N] [--print-runs N] [--only a,b]
#   bench/run.sh effects
#   bench/run.sh read_memory [seed options] [--runs N]
#
# Seed options (passed to vemsor_seed): --products N --pictures N --movements N --warehouses N
# --jobs N --seed N --picture-bytes N. Bench options (passed to the benchmark): --runs N
# --warmups N --only a,b (table), --bookings N (booking), --scans N (barcode). Defaults are the full sizes: 10,000 products, 2,000 of them with a
# 100 kB picture, ten warehouses with 100,000 movement rows each.
# The table benchmark times table objects, each figure the best of --runs warm runs beside bare Qt
# SQL doing the same work in the same run. Rows are read when first used, so the opening figures
# (open_products, open_movements, open_products_pictures, open_filtered_movements: a table object
# opened with its filter set), refresh_products and filter_products are timed in a data grid shown
# without a screen (about 22 rows and 10 columns in view): from the call until the grid has
# painted its first screen of rows, beside plain SQL reading those rows (a screen's LIMIT) through
# the binary-protocol reader; each such figure's _last_row line times on from the same call until
# Ctrl+End (which reads the rows still coming) has painted the last row, beside plain SQL reading
# every row as it comes from the server (not stored first; a full read walking the order's index)
# (app_scroll_ms: the Ctrl+End alone). reopen_movements_at_end times a movement table object
# whose cursor was left on its last row opened again as the movement lists open (the refresh,
# the first row, the grid shown); order_movements_coming and order_movements_read a shown one
# given the order MEGN;TTSZ as the lists give it (the order and a refresh, the grid told once),
# its rows still coming or every row read before, each beside a screen of the rows by LIMIT (in
# that order). Try `--movements 1000000 --warehouses 1` for one large
# warehouse. rss_mb is the process's growth with every table opened and its first rows read
# (as its grid would show them). closed_list_rss shows the movement table in the grid (first
# screen, then Ctrl+End), closes it with its table object living on, and gives the process's
# resident memory before, at each step and once the table gave its rows back (kept_mb: closed
# less before, at most limit_mb). A grid that shows other rows than the server holds is
# reported on standard error. alike_products reads 200,000 products through a product table
# object, at once (last()) and in steps of 200 (a walk), with 20,000 of one name, with 20,000
# entered twice, with one group of 20,000 alike, and with 20,000 of one name forming 10,000 pairs
# that differ in their third column or in their last one, each beside 200,000 distinct products read
# the same way (ratio; the rows alike but for their pictures ask the server for the pictures'
# identities as they are read); peak_mb is the resident memory a read grows the process by at its
# peak (what earlier reads freed given back first), peak_ratio the shape's over the distinct read's. The report benchmark seeds one
# warehouse of 10,000 movement rows unless told otherwise, and renders a list of them to PDF.
# The booking benchmark books receipts, issues and transfers (from the first warehouse to the
# second) through their entry dialogs on the seeded database and on a small one (100 products,
# 100 movement rows in each warehouse), and compares the two per kind; the transfer line also
# gives first_ms, the first transfer of a freshly opened dialog into a target whose movement
# table object has not read its rows, and first_new_counter_ms, the same into the third
# warehouse when its document counter is yet to be made from its rows.
# The barcode benchmark reads 1,000 product codes under "Termék kód" into the barcode receipt's
# reading dialog (into the first warehouse) and 1,000 into the transfer's (from the first
# warehouse to the second), all queued at once so that the dialog sets the pace, on the same two
# databases as the booking benchmark; each kind timed from the first key delivered to the last
# commit, beside bare SQL writing the same rows one transaction a code, its product found and
# locked by the code. large_vs_small compares the time a code takes on the two databases, all
# kinds together, then each. A run that books fewer rows than codes read fails.
# The reversal benchmark books transfers with BookTransfer (the seeded transfer rows have no
# partner), then reverses receipts, issues and transfers (--reversals N of each, 100 by default)
# on the same two databases as the booking benchmark, through the reversal selector and dialogs:
# each timed from the selector's double click on the row to the commit (the dialog shown, "Tárol"
# pressed, the print question answered "Nem"), beside the bare transaction that locks and reads
# the same rows by index and writes the same rows; the _function lines time the reversal
# functions called in the state the selector hands over; large_vs_small compares the medians.
# The booking, barcode and reversal lines also give app_round_trips and sql_round_trips, the
# commands the server answered per booking, code or reversal (statements, prepares and the
# statement resets Qt's driver sends before each prepared execution; the server serves no one
# else), and app_cpu_per_trip_us and sql_cpu_per_trip_us, this program's processor time per round
# trip, with cpu_per_trip_ratio; app_store_round_trips (booking) counts from the store button to
# the commit, app_timed_round_trips (reversal) from the double click or call to the commit.
# Each database's run starts once the server has written out the pages left dirty before it.
# The movementviews benchmark drives the movement lists on the seeded database and on one a tenth
# its size with the same rows per product (1,000 products, 200 pictures, 10,000 movement rows in
# each warehouse; a tenth of the seed options given). movement_list_open is the main window's
# command with its eleven refreshes until the grid has painted the first warehouse's first
# screen, beside bare SQL reading the warehouses, a screen of its rows (LIMIT) and the first row's
# product; movement_list_count the same command until the count has painted (the rows read in
# idle time), beside the warehouses, every row of the warehouse and the first row's product read;
# movement_list_order the order "Dátum" applied, beside a screen of its ORDER BY; movement_list_print the
# print of the shown rows to the first page painted (first_page_ms; preview_up_ms when the
# window was up with every row copied) and on to the whole PDF,
# beside bare QPainter code drawing the same texts; product_movements TForm82 shown for 100
# products (placed as the product overview places them), beside the warehouses and the
# product's rows read by its name; transfer_view, after 200 transfers booked with BookTransfer
# (the seeded transfer rows have no partner), TForm85 shown from the movement list for 100 of
# them, beside the partner's indexed read; stock_card_open the main window's command until the
# card shows the first product's rows and their count, beside the products by name, the
# warehouses and that product's rows read by its name; stock_card_product 1,000 product names
# typed into the card's first search edit, beside each product's rows read by its name. Each line gives the medians of --runs runs
# (--print-runs for the print) and the statements a run sent; a figure of products or views
# gives per_item_ms, and large_vs_small compares it between the two databases. A dialog that
# showed other rows or values than the database holds fails the run.
# The overviews benchmark drives the master-data overviews on the same two databases as the
# movementviews benchmark: product_overview_open is the main window's command until the product
# overview has painted the first product's fields, picture, stock grid and count, beside bare SQL
# reading the products' non-picture columns ORDER BY MEGN and the first one's FOTO (decoded);
# product_search_column the product search opened by its command, "Cikkszám" ticked until the
# grid stands on the first row, closed by its button, beside the products read ORDER BY CIKKSZ
# and ORDER BY MEGN; warehouse_overview_movements the warehouse overview's "Tételek" button until
# the movement list has painted its rows and count, beside the warehouse's rows read ORDER BY TTSZ
# (their number the count), then again with the other nine warehouses' movement tables set aside for empty
# ones (put back afterwards; _full_vs_others_empty compares the two: the medians, the fastest
# runs, and ratio_over_bare, each median over its bare side's, which cancels the machine's drift);
# product_list_print_simple and _full the two product lists' commands to the first page painted
# (first_page_ms) and on to the whole PDF, beside the products read ORDER BY MEGN, each picture
# read by its product's name and decoded, and bare QPainter code drawing the same texts and
# pictures; filter_apply_on the product overview's filter builder (opened from its SpeedButton2)
# filled in with "Akt. készlet" > 5 And "Gyártó" = the maker of the most products, "Bekapcsolva",
# timed from "Beállít" until the overview's count has painted, beside the products' non-picture
# columns read through the filter's WHERE ORDER BY MEGN; filter_apply_off then "Kikapcsolva" and
# "Beállít", beside every product read ORDER BY MEGN (apply_statements: what the click sent;
# apply_product_rows_read: the rows the server read from Termek for it; product_reads: that over
# what the bare read reads, 1.00 when the rows are read once).
# statements and sql_statements are what a run of each side sent; movement_rows_read
# the rows the server read from each movement table during the application's runs, and
# unshown_movement_rows_read those of tables the figure does not show (the server's table
# statistics: run.sh turns userstat on). A figure whose dialog shows other rows than the
# database holds prints error="…" and the run ends with status 1.
# The startup benchmark starts the program (a new process each time) to its main window with
# every table open, the login answered by a script, on the seeded database and on an empty one
# that the first start creates as a fresh install does; it prints the medians of 7 starts each.
# The warehouse_delete benchmark deletes the first warehouse (100,000 movement rows, 10,000
# products; seeded without pictures and with two warehouses unless told otherwise) through its
# dialog, from the "yes" to the commit, beside bare SQL sending the same statements; the tables
# are put back from copies between runs (3 by default).
# The listings benchmark times the work-table runs and the listings through the application on
# one seeded database (bench/common/listing_seed.sh), each figure beside bare SQL doing the same
# work, as "name runs=… app_ms=… sql_ms=… ratio=… … statements=… sql_statements=…" with the
# medians of --runs runs (--print-runs for a whole PDF). work_table_end is the end of a
# 10,000-row Termek_tmp run (begun, and filled in one statement, untimed) with 50,000 rows of
# other runs present, beside the bare DELETE of its key; both sides must leave exactly the other
# runs' rows. work_table_end_contended is the same end while another connection holds an
# uncommitted 10,000-row insert under another key, beside the bare DELETE with no other run. movement_listing presses "Lista" of the movement listing in each warehouse over the
# whole seeded period, in item order, timed until the preview has produced every page
# (first_page_ms: the median time to the first page painted), beside the period's rows read bare
# in that order and their count; movement_listing_month the same for the seeded period's first
# month; movement_listing_pdf one warehouse's whole period to the whole PDF from the preview,
# beside the bare read and bare QPainter code drawing the same texts. The listings must print
# exactly the period's rows, the item numbers in order.
# stock_card_listing is "Lista" of the stock-card listing in each warehouse over the
# whole seeded period until the document has read every row it prints (first_page_ms: the
# slowest first page), beside bare SQL reading the products and the slot's rows by MEGN, TTSZ;
# stock_card_listing_filtered the same under a product filter of ten products;
# stock_card_listing_pdf one warehouse to the whole PDF, beside the read and bare QPainter
# drawing the same texts. The cards of the first, middle and last pages are compared with the
# database's rows. inventory_by_warehouse shows TForm96 for each warehouse in turn, beside the
# products read once through the binary-protocol reader (the table objects' own) and each
# warehouse's rows picked from them; minimum_stock opens the view and previews the list, beside
# the lock row, the qualifying names read without pictures, the marks written through the name
# index, the marked rows read binary and the marks cleared the same way, twice. A figure whose
# rows differ from what the database holds prints error="…" and the
# run ends with status 1; the other figures still run.
# The export benchmark times, on the same seeded database as the listings, "Indul" of the product
# export (export_products_csv, _txt: every product in name order) and of the movement export
# (export_movements_csv, _txt: warehouse E in "Bizonylat szám" order) until the file is
# committed, beside bare SQL selecting the same columns in the same ORDER BY through the
# binary-protocol reader (the table objects' own), making the same
# texts and writing them through a buffered file. The products' files must be the same byte for
# byte, the movements' hold the same lines (rows of one document number come in either order);
# otherwise the figure prints error="…" and the run ends with status 1.
# The statistics benchmark times, on the seeded database and on one a tenth its size with the
# same rows per product (seeded as for movementviews), with TCSB and TCSC set on a third of the
# products: distributions (TForm144 to TForm150 each opened by its command until its count and
# total are set, beside each statement read whole), product_groups ("Adatgyűjtés" of TForm151 to
# the list and total, beside the aggregate, the INSERT and the rows read back), product_summary
# ("Adatgyűjtés" of TForm152 to the fifteen figures, beside the same statements) and chart_draw
# ("Beállít" of TForm155 for 100 products of warehouse E over the whole period, beside their rows
# read by MEGN and dates in date order; per_item_ms compared between the two databases).
# distributions_vs_qt_dialog and chart_draw_vs_qt_chart time the same beside the bare SQL plus
# hand-written Qt code showing its result (a plain dialog with the rows in a table; a chart of the
# same axes and series given the points): what any Qt dialog or chart costs. A figure
# whose figures differ from the database's prints error="…" and the run ends with status 1.
# The valuation benchmark times, on the same seeded database, the valued inventory lists:
# valued_by_product is "Adatgyűjtés" of TForm160 until its grid has painted, over the whole seeded
# period and its last calendar year, each at the last and the average receipt price, beside one
# hand-written INSERT … SELECT per case writing the same work rows from the ten movement tables
# (each table's receipts grouped by name in one pass), read back through the binary-protocol
# reader; valued_by_warehouse the same with TForm163 for the warehouse of slot A over its one
# table; valued_print TForm161 from "Adatgyűjtés" to the preview's first page painted
# (first_page_ms: from the preview's request), beside the first case's bare statement;
# issues_per_job presses "Adatgyűjtés" of the issues per job number in slot A's first warehouse
# over its whole period, timed until the grid has painted, beside the pairs written by one
# hand-written INSERT … SELECT and read back the same way. Every run's work rows are compared
# with the bare statement's; a difference
# prints error="…" and the run ends with status 1. Its server's buffer pool (2 GB) holds the
# seeded tables.
# The stock lists of one warehouse for a period or at a date: stock_period and stock_at_date press
# "Adatgyűjtés" of TForm166 and TForm168 for slot A over the middle half of its days and at its
# middle date, until the grid has painted; valued_at_date TForm171 at the day with a tenth of
# slot A's rows on or before it, the middle date and the last day, the price period from the
# first day to the date, at the last and the average price; valued_period TForm169 over the middle
# half; valued_at_date_all TForm171 for each of the ten warehouses in turn at the middle date
# (slowest_case_ms: the slowest warehouse); each beside one hand-written INSERT … SELECT per case
# writing the same work rows (each name's rows in the range read once and grouped, the opening
# stock and the last price picked by ordered aggregates, the quantities summed exactly), the rows
# the list shows read back through the binary-protocol reader. valued_at_date_grown times valued_at_date at the tenth
# and the middle date with 400,000 rows dated after the last day added to slot A (removed
# afterwards), beside the hand-written statements of the two on the grown table; the line
# valued_at_date_growth compares what the added rows cost the list with what they cost a scan of
# slot A's table, one per case (app_growth_ms, scan_growth_ms, ratio).
# The labels benchmark, on the same seeded database, times as many codes as there are products
# (10,000 by default): label_series is "Generálás" until the last batch is stored, beside the same
# rows inserted bare in the same batches (label_series_crowded: the same among ten times as many
# keyed rows of other runs, twice the runs, each side run on the empty and on the crowded table in
# turn: vs_empty and min_vs_empty compare the application's medians and fastest runs on the two,
# bare_vs_empty and bare_min_vs_empty the bare side's; its statements count both tables' runs and
# the renames that swap them); label_sheet prints those codes on the designed A4 sheet through the
# preview to the whole PDF (first_page_ms: the first page painted), beside the same bars and texts
# drawn with bare QPainter code; label_picker_open is "Vonalkód" > "Adott termékekhez" until the
# picker's grid is painted, beside its 13 columns read ORDER BY MEGN.
#
# The read_memory benchmark seeds one warehouse of 1,000,000 movement rows (1,000 products, no
# pictures, unless told otherwise) and reads every row of its movement table through a table
# object in the program's own steps, 64 rows (idle time), 200 (next(), a grid's scroll) and 512,
# and in one read of all, each read in a process of its own, --runs N times (3 by default):
# peak_growth_mb is the lowest of the runs' resident memory at the peak less that before the read
# (a run on a busy machine whose steps stall has the drainer take rows ahead, a copy of their own
# until handed over), median_peak_growth_mb their median, held_mb what the rows hold, peak_vs_all
# and median_peak_vs_all a step's peak over the read of all's. It is not timed (ms, the median
# run's, is for the eye).
#
# The effects benchmark starts no database: it times the picture effects on a 2000 x 1500 noisy
# gradient beside a plain loop over the same bytes.
# The table figures on a tenth of the data, to compare with the full size:
#   bench/run.sh table --products 1000 --pictures 200 --movements 10000 --only open_filtered_movements,detail_rows
# VEMSOR_BUILD_DIR chooses the build directory; VEMSOR_SKIP_SETUP=1 skips the package check.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib/mariadb.sh"
. "$top/scripts/lib/build.sh"

usage() {
  # The comment at the top, up to the first line of code.
  awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
  exit 2
}

bench=table
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  bench=$1
  shift
fi
case "$bench" in
  table|report|booking|startup|warehouse_delete|barcode|reversal|movementviews|overviews|listings|export|statistics|valuation|labels|read_memory) ;;
  effects)
    [ "${VEMSOR_SKIP_SETUP:-0}" = 1 ] || bash "$top/scripts/setup.sh"
    vem_build "$top"
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} exec "${VEMSOR_BUILD_DIR:-$top/build}/bench/vemsor_effects_bench" ;;
  *) echo "unknown benchmark: $bench (there are: table, report, booking, startup, warehouse_delete, barcode, reversal, movementviews, overviews, listings, export, statistics, valuation, labels, read_memory, effects)" >&2; usage ;;
esac

seed_args=()
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --products|--pictures|--movements|--warehouses|--jobs|--seed|--picture-bytes)
      [ $# -ge 2 ] || usage
      seed_args+=("$1" "$2")
      shift 2 ;;
    --runs|--warmups|--only|--bookings|--scans|--reversals|--print-runs|--products-shown|--views|--typed)
      [ $# -ge 2 ] || usage
      bench_args+=("$1" "$2")
      shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown option: $1" >&2; usage ;;
  esac
done

[ "${VEMSOR_SKIP_SETUP:-0}" = 1 ] || bash "$top/scripts/setup.sh"
vem_build "$top"
build=${VEMSOR_BUILD_DIR:-$top/build}

trap mdb_throwaway_stop EXIT
trap 'exit 130' INT TERM
pool=256M
# The lists over the full seed read every movement row of the ten warehouses (about 0.8 GB with
# their indexes, besides the products): timed on a server whose buffer pool holds them, as a
# server kept for the stock keeping does, not on one reading the disk for every run.
case "$bench" in
  valuation|listings|overviews|movementviews|statistics|export|labels|read_memory) pool=2G ;;
esac
mdb_throwaway vemsor-bench-db "$pool"

echo "== seeding"
if [ "$bench" = booking ] || [ "$bench" = barcode ] || [ "$bench" = reversal ]; then
  "$build/bench/vemsor_seed" --database vemsor_bench ${seed_args[@]+"${seed_args[@]}"}
  "$build/bench/vemsor_seed" --database vemsor_bench_small --products 100 --pictures 20 --movements 100
elif [ "$bench" = movementviews ] || [ "$bench" = overviews ] || [ "$bench" = statistics ]; then
  "$build/bench/vemsor_seed" --database vemsor_bench ${seed_args[@]+"${seed_args[@]}"}
  # A tenth of the products, pictures and movement rows: the same rows per product.
  small_args=(--products 1000 --pictures 200 --movements 10000)
  for ((i = 0; i < ${#seed_args[@]}; i += 2)); do
    case "${seed_args[i]}" in
      --products|--pictures|--movements) small_args+=("${seed_args[i]}" $((seed_args[i + 1] / 10))) ;;
      *) small_args+=("${seed_args[i]}" "${seed_args[i + 1]}") ;;
    esac
  done
  "$build/bench/vemsor_seed" --database vemsor_bench_small "${small_args[@]}"
elif [ "$bench" = listings ] || [ "$bench" = export ] || [ "$bench" = valuation ] || [ "$bench" = labels ]; then
  . "$top/bench/common/listing_seed.sh"
  listing_seed "$build" ${seed_args[@]+"${seed_args[@]}"}
elif [ "$bench" = startup ]; then
  "$build/bench/vemsor_seed" --database vemsor_bench ${seed_args[@]+"${seed_args[@]}"}
elif [ "$bench" = warehouse_delete ]; then
  # The options given come after these defaults and win.
  "$build/bench/vemsor_seed" --database vemsor_bench --pictures 0 --warehouses 2 ${seed_args[@]+"${seed_args[@]}"}
elif [ "$bench" = report ]; then
  # The options given come after these defaults and win.
  "$build/bench/vemsor_seed" --database vemsor_bench --products 1000 --pictures 0 --warehouses 1 --movements 10000 \
    ${seed_args[@]+"${seed_args[@]}"}
elif [ "$bench" = read_memory ]; then
  # The options given come after these defaults and win.
  "$build/bench/vemsor_seed" --database vemsor_bench --products 1000 --pictures 0 --warehouses 1 --movements 1000000 \
    ${seed_args[@]+"${seed_args[@]}"}
else
  "$build/bench/vemsor_seed" --database vemsor_bench --copy-without-pictures vemsor_bench_nopic ${seed_args[@]+"${seed_args[@]}"}
fi
echo "== $bench"
if [ "$bench" = booking ]; then
  # The dialog runs without a screen.
  export QT_QPA_PLATFORM=offscreen
  large=$("$build/bench/vemsor_booking_bench" --database vemsor_bench --label large ${bench_args[@]+"${bench_args[@]}"})
  echo "$large"
  small=$("$build/bench/vemsor_booking_bench" --database vemsor_bench_small --label small ${bench_args[@]+"${bench_args[@]}"})
  echo "$small"
  # A figure of the line of one kind ("" for the receipts): per OUTPUT KIND LABEL NAME.
  per() { grep "^booking ${2:+$2 }$3 " <<<"$1" | sed -n "s/.* $4=\([0-9.]*\).*/\1/p"; }
  for kind in "" issue transfer; do
    l=$(per "$large" "$kind" large per_booking_ms)
    s=$(per "$small" "$kind" small per_booking_ms)
    [ -n "$l" ] && [ -n "$s" ] || continue
    awk -v k="${kind:+$kind }" -v l="$l" -v s="$s" \
        -v lm="$(per "$large" "$kind" large app_median_ms)" -v sm="$(per "$small" "$kind" small app_median_ms)" \
        'BEGIN { printf "booking %slarge_vs_small=%.2f median_large_vs_small=%.2f\n", k, l / s, lm / sm }'
  done
elif [ "$bench" = barcode ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  results=
  for db in large small; do
    database=vemsor_bench
    [ "$db" = small ] && database=vemsor_bench_small
    # A failed run prints the lines it finished before its error.
    out=$("$build/bench/vemsor_barcode_bench" --database "$database" --label "$db" ${bench_args[@]+"${bench_args[@]}"}) || {
      [ -z "$out" ] || echo "$out"
      exit 1
    }
    echo "$out"
    results+="$out"$'\n'
  done
  # The app's time a code on the large database over that on the small one: all kinds, then each.
  awk '/^barcode / {
         scans = app = db = ""
         for (i = 3; i <= NF; ++i) {
           split($i, f, "=")
           if (f[1] == "scans") scans = f[2]; else if (f[1] == "app_ms") app = f[2]; else if (f[1] == "db") db = f[2]
         }
         n[db] += scans; t[db] += app; kn[$2, db] = scans; kt[$2, db] = app; kinds[$2] = 1
       }
       END {
         if (!n["large"] || !n["small"]) exit 1
         printf "barcode large_vs_small=%.2f\n", (t["large"] / n["large"]) / (t["small"] / n["small"])
         for (k in kinds)
           if (kn[k, "large"] && kn[k, "small"])
             printf "barcode %s large_vs_small=%.2f\n", k, (kt[k, "large"] / kn[k, "large"]) / (kt[k, "small"] / kn[k, "small"])
       }' <<<"$results"
elif [ "$bench" = reversal ]; then
  # The selector and the reversal dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  # Each database's run starts on a server at rest: the pages that the seeding (and the run
  # before) left dirty are written out first, so that neither run pays for their flushing.
  settle() {
    local i dirty
    mdb_sql "$MDB_THROWAWAY_DIR" "SET GLOBAL innodb_max_dirty_pages_pct = 0" >/dev/null
    for i in $(seq 1 600); do
      dirty=$("$MARIADB_CLIENT" --no-defaults --socket="$MDB_THROWAWAY_DIR/mariadb.sock" -u "$(id -un)" -N \
                -e "SHOW GLOBAL STATUS LIKE 'Innodb_buffer_pool_pages_dirty'" | awk '{ print $2 }')
      [ "${dirty:-0}" -gt 0 ] || break
      sleep 0.1
    done
    mdb_sql "$MDB_THROWAWAY_DIR" "SET GLOBAL innodb_max_dirty_pages_pct = DEFAULT" >/dev/null
  }
  settle
  large=$("$build/bench/vemsor_reversal_bench" --database vemsor_bench --label large ${bench_args[@]+"${bench_args[@]}"})
  echo "$large"
  settle
  small=$("$build/bench/vemsor_reversal_bench" --database vemsor_bench_small --label small ${bench_args[@]+"${bench_args[@]}"})
  echo "$small"
  median() { sed -n "s/^reversal_$1 $2 .* app_median_ms=\([0-9.]*\).*/\1/p" <<<"$3"; }
  for kind in receipt issue transfer; do
    awk -v k="$kind" -v l="$(median "$kind" large "$large")" -v s="$(median "$kind" small "$small")" \
        'BEGIN { printf "reversal_%s large_vs_small median_large_ms=%.3f median_small_ms=%.3f ratio=%.2f\n", k, l, s, l / s }'
  done
elif [ "$bench" = movementviews ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  results=
  for db in large small; do
    database=vemsor_bench
    [ "$db" = small ] && database=vemsor_bench_small
    # A failed run prints the lines it finished before its error.
    out=$("$build/bench/vemsor_movementviews_bench" --database "$database" --label "$db" ${bench_args[@]+"${bench_args[@]}"}) || {
      [ -z "$out" ] || echo "$out"
      exit 1
    }
    echo "$out"
    results+="$out"$'\n'
  done
  # The time a product or view takes on the large database over that on the small one.
  awk '{ for (i = 3; i <= NF; ++i) if ($i ~ /^per_item_ms=/) { split($i, f, "="); t[$1, $2] = f[2]; names[$1] = 1 } }
       END {
         for (n in names)
           if (t[n, "large"] && t[n, "small"])
             printf "%s large_vs_small per_item_large_ms=%.3f per_item_small_ms=%.3f ratio=%.2f\n", n, t[n, "large"], t[n, "small"], t[n, "large"] / t[n, "small"]
       }' <<<"$results"
elif [ "$bench" = overviews ]; then
  # The dialogs run without a screen; the server counts the rows read from each table.
  export QT_QPA_PLATFORM=offscreen
  mdb_sql "$MDB_THROWAWAY_DIR" "SET GLOBAL userstat = 1" >/dev/null
  failed=0
  for db in large small; do
    database=vemsor_bench
    [ "$db" = small ] && database=vemsor_bench_small
    # A failed figure says so on its line; the others still run.
    "$build/bench/vemsor_overviews_bench" --database "$database" --label "$db" ${bench_args[@]+"${bench_args[@]}"} || failed=1
  done
  exit "$failed"
elif [ "$bench" = statistics ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  results=
  failed=0
  for db in large small; do
    database=vemsor_bench
    [ "$db" = small ] && database=vemsor_bench_small
    # The seed fills TCSA only: the second and third groups on a third of the products.
    mdb_sql "$MDB_THROWAWAY_DIR" "UPDATE $database.Termek SET TCSB = CONCAT('Csoport ', MOD(CRC32(MEGN), 17)),
      TCSC = TCSA WHERE MOD(CRC32(MEGN), 3) = 0" >/dev/null
    # A failed figure says so on its line; the others still run.
    out=$("$build/bench/vemsor_statistics_bench" --database "$database" --label "$db" ${bench_args[@]+"${bench_args[@]}"}) || failed=1
    echo "$out"
    results+="$out"$'\n'
  done
  # The chart's time per product on the large database over that on the small one.
  awk '{ for (i = 3; i <= NF; ++i) if ($i ~ /^per_item_ms=/) { split($i, f, "="); t[$1, $2] = f[2]; names[$1] = 1 } }
       END {
         for (n in names)
           if (t[n, "large"] && t[n, "small"])
             printf "%s large_vs_small per_item_large_ms=%.3f per_item_small_ms=%.3f ratio=%.2f\n", n, t[n, "large"], t[n, "small"], t[n, "large"] / t[n, "small"]
       }' <<<"$results"
  exit "$failed"
elif [ "$bench" = listings ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_listings_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = export ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_export_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = valuation ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_valuation_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = labels ]; then
  # The dialogs run without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_labels_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = startup ]; then
  # The main window is shown without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_startup_bench" --database vemsor_bench --empty-database vemsor_bench_empty \
    ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = warehouse_delete ]; then
  # The dialog runs without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_warehouse_delete_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = report ]; then
  "$build/bench/vemsor_report_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
elif [ "$bench" = read_memory ]; then
  "$build/bench/vemsor_read_memory_bench" --database vemsor_bench ${bench_args[@]+"${bench_args[@]}"}
else
  # The grids are shown without a screen.
  export QT_QPA_PLATFORM=offscreen
  "$build/bench/vemsor_bench" --database vemsor_bench --nopic-database vemsor_bench_nopic ${bench_args[@]+"${bench_args[@]}"}
fi
