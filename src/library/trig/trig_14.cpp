// SIN and COS of the 14-bit library, with their quarter-wave table.
#include "library/frame/writer_14.h"
#include "state/context.h"

namespace kestra {

namespace {

// 127 * sin(i * 90 / 64 degrees) rounded, i = 0 to 64, one returned word each.
constexpr struct {
  const char* line;
  uint32_t entries;
} kQuarterSine[] = {
    {"\tdt 0,3,6,9,12,16,19,22,25,28,31", 11},
    {"\tdt 34,37,40,43,46,49,51,54,57,60", 10},
    {"\tdt 63,65,68,71,73,76,78,81,83,85", 10},
    {"\tdt 88,90,92,94,96,98,100,102,104", 9},
    {"\tdt 106,107,109,111,112,113,115,116,117", 9},
    {"\tdt 118,120,121,122,122,123,124,125", 8},
    {"\tdt 125,126,126,126,127,127,127,127", 8},
};

}  // namespace

// cos(a) = sin(a + 64), the angle wrapping at 256.
void Write_cos(Writer14& w) { w.entry("cos", "addlw 64", '\t'); }

// The table is read by adding W to PCL with PCLATH cleared: the block
// stands first after the vectors, so the whole table lies below 256.
void Write_sin(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("sin", "movwf " + pp0);
  w.entry("sin@a", "andlw 127");
  // Second and fourth quarter: the index runs back down from 64.
  w.ins("btfsc " + pp0 + ",6");
  w.ins("sublw 128");
  w.ins("call si@g");
  // Second half turn: negative.
  w.ins("btfsc " + pp0 + ",7");
  w.ins("sublw 0");
  w.ins("movwf " + pp0);
  w.ins("return");
  w.entry("si@g", "clrf " + w.reg("PCLATH"));
  w.ins("addwf " + w.reg("PCL") + ",f");
  for (const auto& row : kQuarterSine) w.counted(row.line, row.entries);
}

}  // namespace kestra
