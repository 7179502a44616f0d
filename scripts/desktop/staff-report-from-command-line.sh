#!/usr/bin/env bash
# The staff view's PDF report and tables, made from the command line (no display): the report
# names every player with their figures as text, one player's report holds only theirs, and the
# tables open in a spreadsheet with their Hangul; wrong input is refused with one Korean line and a
# non-zero status, and nothing is written.
#
# usage: staff-report-from-command-line.sh PATH_TO_TAVLO
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
staff="$work/staff"
python3 "$root/scripts/staff_fixture.py" "$staff/records"
range=(--from 2026-11-17 --to 2026-12-16)
"$game" --records-dir "$staff/records" --report "$staff/all.pdf" "${range[@]}" >"$staff/out"
[ "$(cat "$staff/out")" = "$staff/all.pdf" ] || { echo "printed: $(cat "$staff/out")"; exit 1; }
TAVLO_RECORDS_DIR="$staff/records" "$game" --report "$staff/park.pdf" --player 박철수 "${range[@]}" \
    >/dev/null
"$game" --records-dir "$staff/records" --export-csv "$staff/tables" "${range[@]}" >"$staff/out"
[ "$(wc -l <"$staff/out")" -eq 2 ] || { cat "$staff/out"; exit 1; }
pdftotext -enc UTF-8 "$staff/all.pdf" "$staff/all.txt" 2>/dev/null
pdftotext -enc UTF-8 "$staff/park.pdf" "$staff/park.txt" 2>/dev/null
# Each page drawn, for a look at what a doctor would read.
pdftoppm -r 80 -png "$staff/park.pdf" "$staff/park" 2>/dev/null
python3 - "$staff" <<'EOF'
import csv, sys
from pathlib import Path
staff = Path(sys.argv[1])
every = (staff / "all.txt").read_text(encoding="utf-8")
for text in ["기관 현황 보고서", "김영희 님의 기록", "박철수 님의 기록", "이순자 님의 기록",
             "2026년 11월 17일 ~ 2026년 12월 16일 (30일)", "문제 종류별 맞힌 비율",
             "가장 어려워하신 문제는 '오늘 며칠' 문제입니다", "이 기간에는 기록이 없습니다.",
             "진단이 아니며", "읽는 법", "답하는 데 걸린 시간", "게임마다 오른 단계",
             "2026년 12월 16일", "끝까지 함", "작성일: "]:
    assert text in every, text
# Every share with the counts behind it: "83% (229/276)".
import re
assert re.search(r"\d+% \(\d+/\d+\)", every), every
park = (staff / "park.txt").read_text(encoding="utf-8")
assert "박철수 님의 기록" in park and "김영희" not in park, park
assert "%" in park and "오늘 며칠" in park
for name, column in [("sessions", "started_at"), ("answers", "answered_at")]:
    path = staff / "tables" / f"모든 사람_2026-11-17_2026-12-16_{name}.csv"
    assert path.read_bytes().startswith(b"\xef\xbb\xbf"), "spreadsheets need the byte-order mark"
    with open(path, newline="", encoding="utf-8-sig") as file:
        rows = list(csv.DictReader(file))
    assert {row["player"] for row in rows} == {"김영희", "박철수"}, {row["player"] for row in rows}
    assert all("2026-11-17" <= row[column][:10] <= "2026-12-16" for row in rows)
    assert {row["player_code"] for row in rows} == {"p1", "p2"}
pages = len(list(staff.glob("park-*.png")))
print(f"the report names everyone with their figures; {pages} pages for one player; "
      "the tables open with Hangul")
EOF
# Wrong input: one Korean line and a non-zero status, and nothing written.
for case in "1|--report $staff/x.pdf --player 최말순" "2|--report $staff/x.pdf --from 2026-02-30" \
    "1|--export-csv /proc/tavlo-tables"; do
    status=0
    # shellcheck disable=SC2086 # the case's options are split on purpose
    "$game" --records-dir "$staff/records" ${case#*|} >/dev/null 2>"$work/err" || status=$?
    if [ "$status" -ne "${case%%|*}" ] || ! grep -qP '^Tavlo: .*[\x{AC00}-\x{D7A3}]' "$work/err"; then
        echo "$case: status $status"
        cat "$work/err"
        exit 1
    fi
done
[ ! -e "$staff/x.pdf" ] || { echo "a refused report was written"; exit 1; }
echo "refused with a Korean line: an unknown player, a date that does not exist, a folder not made"
