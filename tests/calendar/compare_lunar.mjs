// Holds the Korean calendar's lunar table (from ICU's Korean calendar) against a second source made
// from the Korea Astronomy and Space Science Institute's tables, the korean-lunar-calendar package,
// for every day from 1900 to 2050. Each day on which the two differ must be one of the days listed
// below with the reason; any other day, or a listed day that no longer differs, fails.
//   node tests/calendar/compare_lunar.mjs build/release-gcc/calendar_days
import { execFileSync } from "node:child_process";
import KoreanLunarCalendar from "korean-lunar-calendar";

// The days on which ICU and the institute's tables give different lunar dates, first and last
// of each run, and why.
const KNOWN = [
  {
    from: "2017-02-26",
    to: "2017-03-27",
    why:
      "the new moon of 26 February 2017 (the annular eclipse) came at 14:58 UTC, 23:58 in Korea: " +
      "the institute begins the 2nd month that day, ICU's coarser lunar theory puts the new moon " +
      "past midnight and begins it a day later, so each day of the month is one day behind in ICU",
  },
];
const knownRun = (date) => KNOWN.find((run) => run.from <= date && date <= run.to);

const [program] = process.argv.slice(2);
if (!program) {
  console.error("usage: node compare_lunar.mjs CALENDAR_DAYS_PROGRAM");
  process.exit(2);
}
const listing = execFileSync(program, ["lunar", "1900", "2050"], {
  encoding: "utf8",
  maxBuffer: 1 << 26,
});
const institute = new KoreanLunarCalendar();
const differing = [];
let days = 0;
for (const line of listing.split("\n")) {
  if (!line) continue;
  const [date, year, month, day, leap] = line.split(",");
  const [y, m, d] = date.split("-").map(Number);
  days += 1;
  if (!institute.setSolarDate(y, m, d)) {
    differing.push(`${date}: outside the institute's tables`);
    continue;
  }
  const theirs = institute.getLunarCalendar();
  const ours = `${year}-${month}-${day}${leap === "1" ? " leap" : ""}`;
  const other = `${theirs.year}-${theirs.month}-${theirs.day}${theirs.intercalation ? " leap" : ""}`;
  if (ours !== other) {
    differing.push(`${date}: ICU ${ours}, institute ${other}`);
  }
}
let faults = 0;
for (const entry of differing) {
  const date = entry.slice(0, 10);
  if (knownRun(date)) {
    console.log(`${entry} (known)`);
  } else {
    console.log(`${entry}: not among the known differences`);
    faults += 1;
  }
}
// Every day of a known run must still differ: a run that closed is a change to look into.
const seen = new Set(differing.map((entry) => entry.slice(0, 10)));
for (const run of KNOWN) {
  for (let day = new Date(`${run.from}T00:00:00Z`); day <= new Date(`${run.to}T00:00:00Z`); ) {
    const date = day.toISOString().slice(0, 10);
    if (!seen.has(date)) {
      console.log(`${date}: listed as differing, but the two sources now agree`);
      faults += 1;
    }
    day.setUTCDate(day.getUTCDate() + 1);
  }
  console.log(`${run.from} to ${run.to}: ${run.why}`);
}
console.log(`${days} days compared, ${differing.length} differ, ${faults} unexplained`);
process.exit(faults === 0 && days > 0 ? 0 : 1);
