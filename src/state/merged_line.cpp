// The tagged line format of the merged source.
#include "state/merged_source.h"

namespace kestra {

// Takes apart what `Make_Merged_Line` builds. A line that does not have the full tag is no error:
// it comes back whole in `text` with the other three fields empty, so a caller can tell an
// untagged line by its empty `line_index`. The file number is cut out as it stands, without a
// check that it is made of digits.
MergedLine Split_Merged_Line(const std::string& line) {
  MergedLine m;
  size_t close1 = line.find(']');
  // The order of the tests matters: `line[0]` is read only for a line that is not empty, and
  // `compare`, which throws for a position past the end, runs only once a "]" was found. A line
  // that ends at that "]" fails the comparison, as only one character is left to compare.
  if (line.empty() || line[0] != '[' || close1 == std::string::npos ||
      line.compare(close1, 2, "][") != 0) {
    m.text = line;
    return m;
  }
  // The name field ends at the "][" that opens the line index digits.
  size_t p = close1 + 2;
  // A file name may itself hold "][", so each one is tried until digits and a "]" follow. In
  // "[2][a][b.bas][14]x" the first candidate is followed by "b" and is passed over; the second is
  // followed by "14]", giving the name "a][b.bas" and the index "14". The search starts at `p`
  // itself so that the main file's empty name is found: "[][][12]x" matches there at once.
  for (size_t q = line.find("][", p); q != std::string::npos; q = line.find("][", q + 1)) {
    size_t d = q + 2;
    while (d < line.size() && line[d] >= '0' && line[d] <= '9') ++d;
    // The bound is tested first because the digits may run to the end of the line; without a
    // closing "]" this candidate is no index field. The first match ends the search, so brackets
    // in the statement text, as in "a[1][2]", stay untouched.
    if (d < line.size() && line[d] == ']') {
      m.file_number = line.substr(1, close1 - 1);
      m.file_name = line.substr(p, q - p);
      m.line_index = line.substr(q + 2, d - q - 2);
      // When nothing follows the tag, `d + 1` equals the line's length, which `substr` accepts and
      // answers with an empty text.
      m.text = line.substr(d + 1);
      return m;
    }
  }
  // The line began like a tag but had no index field, so it is handed back whole, just as an
  // untagged line is.
  m.text = line;
  return m;
}

// Builds the form that `Split_Merged_Line` reads back. Nothing is escaped: the name and the text
// go in as they are, and the split finds the fields by the brackets and digits alone.
std::string Make_Merged_Line(uint32_t file_number, const std::string& file_name,
                             uint32_t line_index, const std::string& text) {
  // File number 0 is the main file and is written as an empty field: 0, an empty name, index 12
  // and "x = 1" give "[][][12]x = 1", while file 2 starts with "[2]".
  std::string number = file_number == 0 ? std::string() : std::to_string(file_number);
  return "[" + number + "][" + file_name + "][" + std::to_string(line_index) + "]" + text;
}

std::string File_Name_Only(const std::string& path) {
  // Both separators are looked for whatever the host system, so "C:\src\lcd.inc" and "src/lcd.inc"
  // both give "lcd.inc". A path that ends in a separator gives an empty name, and one without any
  // comes back unchanged.
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace kestra
