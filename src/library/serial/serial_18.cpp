// Serial routines of the 16-bit library on the declared pins and the USART:
// RSOUT and RSIN at SERIAL_BAUD, HRSOUT and HRSIN with their time-out and
// parity, and the two dispatchers that hand a character to the statement's
// sink (ch@snd, by the bits of BPFH) or fetch one from its source (ch@rcv,
// by the code in RPFH). HRSIN's time-out counts milliseconds of 20-cycle passes,
// as many as the crystal's instruction rate gives a millisecond.
#include <string>

#include "library/frame/loop_timing.h"
#include "library/serial/serial_steps.h"
#include "library/frame/writer_18.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

// "PORTB,1" and its direction register's bit ("PORTB + 18,1").
std::string direction_18(Writer18& w, const std::string& port, uint32_t bit) {
  return Bit_Operand(w.direction_of(port).reg, bit);
}

// One off PP0H:PP0:PP1H:PP1, the borrow carried up; below zero the routine
// leaves through i@nt with the carry clear. Then, unless PP1H:PP1 has just
// wrapped, back to `pass`; else the next millisecond's passes and on at
// `reload_to`. With the two cycles at `pass` a pass takes 20; the one
// that wraps PP1H:PP1 3 more. PP1H:PP1 counts U down to 0 and the pass
// that wraps it reloads it: U + 1 passes a millisecond.
void count_down(Writer18& w, const std::string& pass, const std::string& reload_to) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  const uint32_t reload = Passes_Per_Ms(w.ctx.dev.Xtal_Mhz, 20, 3) - 1;
  w.ins("movlw 255");
  w.ins("addwf " + pp1 + ",f");
  for (const char* b : {"PP1H", "PP0", "PP0H"}) {
    w.ins("skpc");
    w.ins("addwf " + w.reg(b) + ",f");
  }
  w.ins("skpc");
  w.ins("goto i@nt");
  w.ins("infsnz " + pp1 + ",w");
  w.ins("incfsz " + pp1h + ",w");
  w.ins("bra " + pass);
  w.ins("movlw " + dec(reload & 255));
  w.ins("movwf " + pp1);
  w.ins("movlw " + dec((reload >> 8) & 255));
  w.ins("movwf " + pp1h);
  w.ins("bra " + reload_to);
}

// The start bit is high at inverted levels, low at true ones.
std::string skip_unless_start_18(const Writer18& w) {
  const auto& s = w.ctx.settings;
  return (s.Rsin_Mode != 0 ? "btfsc " : "btfss ") + Bit_Operand(s.Rsin_Port, s.Rsin_Bit);
}

}  // namespace

bool Input_Carry_18(const Writer18& w) { return Serial_Input_Carry(w); }

void Write_rsout_label_18(Writer18& w) { w.label("rsout@"); }

void Write_rsout_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const bool inverted = s.Rsout_Mode != 0;
  const std::string p = Bit_Operand(s.Rsout_Port, s.Rsout_Bit), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), gpr = w.reg("GPR");
  w.text("RSOUT_PORT=" + s.Rsout_Port);
  w.text("RSOUT_PIN=" + dec(s.Rsout_Bit));
  w.text("RSOUT_MODE=" + dec(s.Rsout_Mode));
  w.entry("rsout", "movwf " + gpr);
  w.ins("movwf " + pp1);
  w.ins("bcf " + direction_18(w, s.Rsout_Port, s.Rsout_Bit));
  w.ins("movlw 9");
  w.ins("movwf " + pp1h);
  w.ins("clrc");  // the start bit
  // With the filler the loop spends RSIN's cycles around sr@dly.
  w.entry("rso@lp", "rcall rso@bit");
  w.ins("rrcf " + pp1 + ",f");
  w.ins(w.fill());
  w.ins("decfsz " + pp1h + ",f");
  w.ins("bra rso@lp");
  w.ins("setc");  // the stop bit
  w.ins("rcall rso@bit");
  if (s.Rsout_Pace != 0) {
    w.ins("movlw " + dec((s.Rsout_Pace >> 8) & 255));
    w.ins("movwf " + w.reg("PP0H"));
    w.ins("movlw " + dec(s.Rsout_Pace & 255));
    w.ins("call dlus@w");
  }
  w.ins("movfw " + gpr);
  if (w.need.Need_sro_t) w.ins("setc");
  w.ins("goto i@nt");
  // Five cycles before the delay on either path.
  w.entry("rso@bit", "bc rso@bh");
  w.ins(w.fill());
  w.ins((inverted ? "bsf " : "bcf ") + p);
  w.ins("bra sr@dly");
  w.entry("rso@bh", (inverted ? "bcf " : "bsf ") + p);
  w.ins("bra sr@dly");
}

void Write_rsin2_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  Serial_Rsin2_Entry(w);
  w.ins("bsf " + direction_18(w, s.Rsin_Port, s.Rsin_Bit));
  Serial_Rsin_Timed_Wait(w, skip_unless_start_18(w));
}

void Write_rsin_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  w.entry("rsin", "bsf " + direction_18(w, s.Rsin_Port, s.Rsin_Bit));
  Serial_Rsin_Entry_Pad(w);
  w.entry("rss@l", w.fill());
  w.ins((s.Rsin_Mode != 0 ? "btfss " : "btfsc ") + Bit_Operand(s.Rsin_Port, s.Rsin_Bit));
  w.ins("bra rss@l");
}

void Write_rsin_st_18(Writer18& w) {
  Serial_Rsin_Receive(w, "rx@l", w.fill());
}

void Write_sr_dly_18(Writer18& w) { Serial_Bit_Delay(w, w.timing.Serial_Bit_Time); }

void Write_hrsin2_18(Writer18& w) {
  w.label("hrsin2");
  Serial_Clear_Overrun(w);
  w.copy(w.reg("GEN"), w.reg("PP0"));
  w.copy(w.reg("GENH"), w.reg("PP0H"));
  w.ins("clrf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  w.entry("hri@l0", "bra $ + 2");
  w.entry("hri@l", w.fill());
  w.ins("btfsc " + w.address_of("PIR1") + "," + Serial_Flag(w, "RCIF"));
  w.ins("bra h@rsin");
  count_down(w, "hri@l0", "hri@l");
}

void Write_hrsin_18(Writer18& w) {
  w.label("hrsin");
  Serial_Clear_Overrun(w);
  Serial_Wait_For(w, w.address_of("PIR1"), Serial_Flag(w, "RCIF"));
}

void Write_h_rsin_18(Writer18& w) { Serial_Usart_Receive(w); }

void Write_hrsout_18(Writer18& w) { Serial_Usart_Send(w, "PIR1", "TXREG"); }

void Write_hs_par_18(Writer18& w) { Serial_Parity_Count(w); }

// A channel byte that selects none of the sinks written returns at once
// instead of running into the next routine.
void Write_ch_snd_18(Writer18& w) {
  const std::string bpfh = w.reg("BPFH");
  w.entry("d@snd", "addlw 48");
  w.label("ch@snd");
  Serial_Send_Channels(w, bpfh);
  if (w.ctx.lib.Chr_To_Array_Used) {
    if (w.need.Need_sro_t) w.ins("setc");
    w.ins("btfsc " + bpfh + ",1");
    w.ins("movwf " + w.reg("POSTINC0"));
  }
  w.ins("return");
}

void Write_ch_rcv_18(Writer18& w) {
  const std::string rpfh = w.address_of("RPFH");
  w.label("ch@rcv");
  Serial_Receive_Channels(w, rpfh, false);
  const auto& n = w.need;
  if (n.Need_valdec_32 || n.Need_valhex_32 || n.Need_valbin_32) {
    if (Input_Carry_18(w)) w.ins("setc");
    w.ins("btfsc " + rpfh + ",7");
    w.ins("movfw " + w.reg("POSTINC0"));
  }
  w.ins("return");
}

}  // namespace kestra
