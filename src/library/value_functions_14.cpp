// The routines behind the value functions of the 14-bit library: sine and
// cosine with their quarter-wave table, ABS and negation, DCD, NCD, SQR and
// DIG. Byte and word entries of one routine are separate blocks that run
// into each other; what each block requests is in the order.
#include "library/arithmetic_steps.h"
#include "library/writer_14.h"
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

// The byte as both bytes of a word: negative exactly when the byte is, and
// the low byte of the word's magnitude is the byte's. Runs into abs@w.
void Write_ab_s(Writer14& w) { w.entry("ab@s", "movwf " + w.reg("PP0H")); }

void Write_abs_w(Writer14& w) { Abs_Entries(w, "", w.reg("PP0H") + ",7"); }
void Write_abs_w32(Writer14& w) { Abs_Entries(w, "32", "PP0HHH,7"); }

// Two's complement of PP0..PP0HHH in place; W unchanged.
// The 14-bit core's incf leaves only Z on a byte that wraps.
void Write_n_gt32(Writer14& w) { Negate_Dword_Value(w, "skpnz"); }

// Two's complement of PP0:PP0H in place; runs into i@pp0.
void Write_n_gt(Writer14& w) { Negate_Word(w); }
void Write_i_pp0(Writer14& w) { Increment_Pp0(w); }

void Write_dc_d(Writer14& w) { Decode_Word(w); }

void Write_nc_d(Writer14& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }

// The carry of the count feeds ones in from below, which never overtake
// the value's own bits.
void Write_ncd_w(Writer14& w) { Encode_Word(w, ""); }

void Write_sq_r(Writer14& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the value per pass enter the remainder PP2:PP2H; PP1:PP1H
// holds twice the root so far, and shifted left with a 1 below it is the
// trial that the remainder is compared with.
void Write_sqr_w(Writer14& w) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  // Loop: 31 words from the setc up to the decfsz. Remainder - trial into
  // W; the trial stays below 512, so PP1H + 1 never wraps.
  Square_Root_Head(w);
  w.ins("addlw 1");
  w.ins("subwf " + pp2h + ",w");
  w.ins("skpc");
  w.ins("goto $ + 8");
  // Not smaller: the trial comes off and the root's new bit is 1.
  w.ins("movwf " + pp2h);
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",f");
  w.ins("incf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("incf " + pp1h + ",f");
  w.ins("goto $ + 5");
  // Smaller: the new bit is 0.
  w.ins("movf " + pp1 + ",f");
  w.ins("skpnz");
  w.ins("decf " + pp1h + ",f");
  w.ins("decf " + pp1 + ",f");
  w.ins("decfsz " + pp3 + ",f");
  w.ins("goto $ - 31");
  w.ins("rrf " + pp1h + ",w");
  w.ins("rrf " + pp1 + ",w");
  w.ins("goto i@nt");
}

// n + 1 divisions by 10; d@vd keeps the divisor and leaves the quotient in
// PP0:PP0H for the next one, the remainder in PP2.
void Write_dig(Writer14& w) { Digit(w); }

// l@div leaves the remainder in PP2..PP2HHH, so the divisor 10 is loaded
// again before every division; PP3 is l@div's own, GEN3H counts.
void Write_dig_32(Writer14& w) {
  w.label("dig@32");
  Dword_Digit(w);
}

}  // namespace kestra
