// The routines behind the value functions of the 14-bit library: sine and
// cosine with their quarter-wave table, ABS and negation, DCD, NCD, SQR and
// DIG. Byte and word entries of one routine are separate blocks that run
// into each other; what each block requests is in the order.
#include "state/context.h"
#include "state/settings.h"
#include "library/writer_14.h"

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

void Write_abs_w(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("abs@w", "movwf " + pp0);
  w.entry("abs@p", "btfsc " + w.reg("PP0H") + ",7");
  w.ins("call n@gt");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

void Write_abs_w32(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("abs@w32", "movwf " + pp0);
  w.entry("abs@p32", "btfsc PP0HHH,7");
  w.ins("call n@gt32");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

// Two's complement of PP0..PP0HHH in place; W unchanged.
void Write_n_gt32(Writer14& w) {
  const std::string bytes[] = {w.reg("PP0"), w.reg("PP0H"), "PP0HH", "PP0HHH"};
  w.entry("n@gt32", "comf " + bytes[0] + ",f");
  for (int i = 1; i < 4; ++i) w.ins("comf " + bytes[i] + ",f");
  w.ins("incf " + bytes[0] + ",f");
  for (int i = 1; i < 4; ++i) {
    w.ins("skpnz");
    w.ins("incf " + bytes[i] + ",f");
  }
  w.ins("return");
}

// Two's complement of PP0:PP0H in place; runs into i@pp0.
void Write_n_gt(Writer14& w) {
  w.entry("n@gt", "comf " + w.reg("PP0") + ",f");
  w.ins("comf " + w.reg("PP0H") + ",f");
}

void Write_i_pp0(Writer14& w) {
  w.entry("i@pp0", "incf " + w.reg("PP0") + ",f");
  w.ins("skpnz");
  w.ins("incf " + w.reg("PP0H") + ",f");
  w.ins("return");
}

// PP0:PP0H := 1 << (W & 15): c@bt gives the mask of the low three bits,
// bit 3 picks the byte it goes to.
void Write_dc_d(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("dc@d", "movwf " + pp4);
  w.ins("call c@bt");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("btfss " + pp4 + ",3");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

void Write_nc_d(Writer14& w) { w.entry("nc@d", "clrf " + w.reg("PP0H")); }

// W counts down from 17 while the value rotates left; the first set bit to
// leave the top stops it with W = its number + 1. The carry of the count
// feeds ones in from below, which never overtake the value's own bits; a
// value of 0 leaves after 17 passes with W = 0.
void Write_ncd_w(Writer14& w) {
  const std::string pp0 = w.reg("PP0");
  w.entry("ncd@w", "movwf " + pp0);
  w.entry("ncd@p", "movlw 17");
  w.ins("addlw (256 -1)");
  w.ins("rlf " + pp0 + ",f");
  w.ins("rlf " + w.reg("PP0H") + ",f");
  w.ins("skpc");
  w.ins("goto $ - 4");
  w.ins("movwf " + pp0);
  w.ins("goto i@nt");
}

void Write_sq_r(Writer14& w) { w.entry("sq@r", "clrf " + w.reg("PP0H")); }

// Two bits of the value per pass enter the remainder PP2:PP2H; PP1:PP1H
// holds twice the root so far, and shifted left with a 1 below it is the
// trial that the remainder is compared with.
void Write_sqr_w(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3");
  w.entry("sqr@w", "movwf " + pp0);
  w.entry("sqr@p", "clrf " + pp1);
  for (const auto& r : {pp1h, pp2, pp2h}) w.ins("clrf " + r);
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
  w.ins("movlw 8");
  w.ins("movwf " + pp3);
  // Loop: 31 words up to the decfsz.
  w.ins("setc");
  w.ins("rlf " + pp1 + ",f");
  w.ins("rlf " + pp1h + ",f");
  for (int twice = 0; twice < 2; ++twice)
    for (const auto& r : {pp0, pp0h, pp2, pp2h}) w.ins("rlf " + r + ",f");
  // Remainder - trial into W; the trial stays below 512, so PP1H + 1 never wraps.
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",w");
  w.ins("movfw " + pp1h);
  w.ins("skpc");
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
void Write_dig(Writer14& w) {
  const std::string pp3h = w.reg("PP3H");
  w.entry("dig", "addlw 1");
  w.ins("movwf " + pp3h);
  w.ins("movlw 10");
  w.entry("d@b", "movwf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  w.ins("call d@vd");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("goto $ - 2");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("return");
}

// l@div leaves the remainder in PP2..PP2HHH, so the divisor 10 is loaded
// again before every division; PP3 is l@div's own, GEN3H counts.
void Write_dig_32(Writer14& w) {
  const std::string gen3h = w.reg("GEN3H");
  w.label("dig@32");
  w.ins("addlw 1");
  w.ins("movwf " + gen3h);
  w.ins("movlw 10");
  w.entry("d@b32", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("PP2H"));
  w.ins("clrf PP2HH");
  w.ins("clrf PP2HHH");
  w.ins("call l@div");
  w.ins("decfsz " + gen3h + ",f");
  w.ins("goto $ - 7");
  w.ins("movfw " + w.reg("PP2"));
  w.ins("return");
}

}  // namespace kestra
