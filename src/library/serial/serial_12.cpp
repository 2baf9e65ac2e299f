// Decimal output and the software serial transmitter and receiver on the
// declared RSOUT and RSIN pins of the 12-bit library. The bit loops are
// counted in cycles: B, the bit's delay in microseconds, leaves out what
// the loops spend around dlus@w (Rs_Bit); rsin2's wait is
// Serial_Rsin_Timed_Wait.
#include <string>

#include "library/serial/serial_steps.h"
#include "library/frame/loop_timing.h"
#include "library/frame/writer_12.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

uint32_t xtal_12(const Writer12& w) { return w.ctx.dev.Xtal_Mhz ? w.ctx.dev.Xtal_Mhz : 4; }

// Bit time in microseconds, less what the loops spend around dlus@w.
uint32_t bit_time(const Writer12& w) {
  const uint32_t baud = w.ctx.settings.Serial_Baud ? w.ctx.settings.Serial_Baud : 9600;
  const uint32_t b = Rs_Bit(w.core, xtal_12(w), baud).delay;
  return b ? b : 1;
}

// The decimal converter of RSOUT or PRINT: five digits of PP2H:PP2, each
// the quotient of a division by its power of ten, leading zeros left out;
// each character goes to `sender` with GPR bit 5 set, which sends it back to
// the digit step `next`. The step clears bit 5 first, so that the converter
// returns to its caller with it clear and a later character of the
// program's own returns to the program.
struct DecimalLabels {
  const char* byte_entry;  // r@dec2b
  const char* entry;       // r@dec
  const char* first;       // r@decb
  const char* digits[4];   // r@dec3, r@dec2, r@dec1, r@dec0
  const char* next;        // rs@g
  const char* table;       // rso@tbl, or nullptr: the table has no label
  const char* sender;      // rsoutd
};

constexpr DecimalLabels kRsoutDecimal{
    "r@dec2b", "r@dec", "r@decb", {"r@dec3", "r@dec2", "r@dec1", "r@dec0"},
    "rs@g",    "rso@tbl", "rsoutd"};
constexpr DecimalLabels kPrintDecimal{
    "pr@dec2b", "pr@dec", "pr@decb", {"pr@d3", "pr@d2", "pr@d1", "pr@d0"},
    "pr@g",     nullptr,  "printd"};

void byte_entry(Writer12& w, const DecimalLabels& l) {
  w.entry(l.byte_entry, "clrf " + w.reg("PP2H"));
}

void decimal(Writer12& w, const DecimalLabels& l) {
  const std::string gpr = w.reg("GPR"), pp0 = w.reg("PP0"), pp1h = w.reg("PP1H"),
                    pp2 = w.reg("PP2"), pp4 = w.reg("PP4");
  w.entry(l.entry, "bsf " + gpr + ",7");
  w.entry(l.first, "movlw 5");
  w.ins("movwf " + pp4);
  w.ins("movlw 39");
  w.ins("movwf " + pp1h);
  w.ins("movlw 16");
  w.ins("goto $ + 14");
  w.entry(l.digits[0], "movlw 3");
  w.ins("movwf " + pp1h);
  w.ins("movlw 232");
  w.ins("goto $ + 10");
  w.entry(l.digits[1], "clrf " + pp1h);
  w.ins("movlw 100");
  w.ins("goto $ + 7");
  w.entry(l.digits[2], "clrf " + pp1h);
  w.ins("movlw 10");
  w.ins("goto $ + 4");
  w.entry(l.digits[3], "movfw " + pp2);
  w.ins("movwf " + pp0);
  w.ins("goto $ + 12");
  // The digit: PP0 := PP2H:PP2 / divisor, PP2H:PP2 := the remainder.
  w.ins("movwf " + w.reg("PP1"));
  w.ins("movfw " + pp2);
  w.ins("movwf " + pp0);
  w.ins("movfw " + w.reg("PP2H"));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("call d@vd");
  w.ins("movf " + pp0 + ",f");
  w.ins("btfss " + w.zero());
  w.ins("bcf " + gpr + ",7");
  w.ins("btfsc " + gpr + ",7");
  w.ins("goto $ + 5");
  w.ins("movlw '0'");
  w.ins("addwf " + pp0 + ",w");
  w.ins("bsf " + gpr + ",5");
  w.ins("goto " + std::string(l.sender));
  w.entry(l.next, "bcf " + gpr + ",5");
  w.ins("decf " + pp4 + ",f");
  w.ins("clrf " + w.reg("STATUS"));
  w.ins("movfw " + pp4);
  w.ins("addwf " + w.reg("PCL") + ",f");
  if (l.table) w.entry(l.table, "retlw 0");
  else w.ins("retlw 0");
  for (int i = 3; i >= 0; --i) w.ins("goto " + std::string(l.digits[i]));
}

// One wait for the start bit: the pin's level that starts a character.
std::string start_bit_test(const Writer12& w) {
  const auto& s = w.ctx.settings;
  return std::string(s.Rsin_Mode == 1 ? "btfsc " : "btfss ") + Writer12::pin(s.Rsin_Port, s.Rsin_Bit);
}

}  // namespace

void Write_r_dec2b_12(Writer12& w) { byte_entry(w, kRsoutDecimal); }
void Write_r_dec_12(Writer12& w) { decimal(w, kRsoutDecimal); }
void Write_pr_dec2b_12(Writer12& w) { byte_entry(w, kPrintDecimal); }
void Write_pr_dec_12(Writer12& w) { decimal(w, kPrintDecimal); }

void Write_rsout_12(Writer12& w) {
  const auto& s = w.ctx.settings;
  const bool with_dec = w.need.Need_r_dec != 0;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), gpr = w.reg("GPR");
  w.text("RSOUT_PORT = " + s.Rsout_Port);
  w.text("RSOUT_PIN = " + dec(s.Rsout_Bit));
  w.text("RSOUT_MODE = " + dec(s.Rsout_Mode));
  if (with_dec) {
    w.entry("rsout", "bcf " + gpr + ",5");
    w.entry("rsoutd", "movwf " + pp1);
  } else {
    w.entry("rsout", "movwf " + pp1);
  }
  w.tris_num_bit("rsoutb", 0, s.Rsout_Port, s.Rsout_Bit);
  // The start bit, eight data bits from the lowest, the stop bit.
  w.ins("movlw 9");
  w.ins("movwf " + pp1h);
  w.ins("bcf " + w.carry());
  w.ins("call r@bi");
  w.ins("rrf " + pp1 + ",f");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto $ - 3");
  w.ins("bsf " + w.carry());
  w.ins("call r@bi");
  if (s.Rsout_Pace > 0) delay_us(w, s.Rsout_Pace);
  if (with_dec) {
    w.ins("btfsc " + gpr + ",5");
    w.ins("goto rs@g");
  }
  w.ins("goto i@nt");
  // One bit of C: six cycles on either path to sr@dly, the pin set at the
  // fourth. Inverted mode drives a 1 low.
  Serial_Rsout_Bit(w, "r@bi", s.Rsout_Mode == 1, w.fill(), "sr@dly");
}

// The time-out of RSIN_TIMEOUT milliseconds is loaded here; the wait
// jumps to the reception, rsin@st, at the start bit.
void Write_rsin2_12(Writer12& w) {
  const auto& s = w.ctx.settings;
  Serial_Rsin2_Entry(w);
  w.tris_num_bit("", 1, s.Rsin_Port, s.Rsin_Bit);
  Serial_Rsin_Timed_Wait(w, start_bit_test(w));
}

void Write_rsin_12(Writer12& w) {
  const auto& s = w.ctx.settings;
  w.tris_num_bit("rsin", 1, s.Rsin_Port, s.Rsin_Bit);
  Serial_Rsin_Entry_Pad(w);
  w.ins(w.fill());
  w.ins(std::string(s.Rsin_Mode == 1 ? "btfss " : "btfsc ") +
        Writer12::pin(s.Rsin_Port, s.Rsin_Bit));
  w.ins("goto $ - 2");
}

// The start wait, eight bits from the lowest, part of the stop bit; C set
// for the caller of rsin2, whatever dlus@w left in it.
void Write_rsin_st_12(Writer12& w) {
  const auto& s = w.ctx.settings;
  const std::string pp1h = w.reg("PP1H");
  w.label("rsin@st");
  Serial_Rsin_Wait(w, Rsin_Start_Wait(w.core, xtal_12(w), Serial_Rsin_Baud(w)));
  w.ins("movlw 8");
  w.ins("movwf " + pp1h);
  w.ins("call sr@dly");
  w.ins("bcf " + w.carry());
  w.ins(std::string(s.Rsin_Mode == 1 ? "btfss " : "btfsc ") +
        Writer12::pin(s.Rsin_Port, s.Rsin_Bit));
  w.ins("bsf " + w.carry());
  w.ins("rrf " + w.reg("PP1") + ",f");
  w.ins(w.fill());
  w.ins("goto $ + 1");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("goto $ - 8");
  Serial_Rsin_Wait(w, Rsin_Stop_Wait(w.core, xtal_12(w), Serial_Rsin_Baud(w)));
  w.ins("bsf " + w.carry());
  w.ins("retlw 0");
}

void Write_sr_dly_12(Writer12& w) {
  const uint32_t b = bit_time(w);
  w.text("SERIAL_BAUD = " + dec(w.ctx.settings.Serial_Baud));
  w.entry("sr@dly", "movlw " + dec(b >> 8));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(b & 255));
  w.ins("goto dlus@w");
}

}  // namespace kestra
