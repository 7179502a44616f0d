// Reads the archive the page's "기록 내려받기" makes, with Python's zipfile after its CRC check;
// every file in it must end each line in CR LF, and nowhere else hold a line break.
import { execFileSync } from "node:child_process";

const CHECKED = "import sys, zipfile\n" +
  "archive = zipfile.ZipFile(sys.argv[1])\n" +
  "assert archive.testzip() is None\n" +
  "def text(name):\n" +
  "    text = archive.read(name).decode('utf-8')\n" +
  "    assert text.endswith('\\r\\n') and '\\n' not in text.replace('\\r\\n', '')\n" +
  "    return text\n";

// Each file's name and its number of lines, in the archive's order.
export function zipLines(path) {
  const script = CHECKED + "for name in archive.namelist():\n" +
    "    print(name, text(name).count('\\r\\n'))\n";
  return execFileSync("python3", ["-c", script, path], { encoding: "utf8" }).trim().split("\n");
}

// The rows of one log, as lists of values (no value of the logs the tests make holds a comma).
export function zipRows(path, name) {
  const script = CHECKED + "sys.stdout.write(text(sys.argv[2]))\n";
  const text = execFileSync("python3", ["-c", script, path, name], { encoding: "utf8" });
  return text.split("\r\n").filter((line) => line !== "").map((line) => line.split(","));
}
