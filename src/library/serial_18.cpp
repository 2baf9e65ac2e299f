// Serial routines of the 16-bit library on the declared pins and the USART:
// RSOUT and RSIN at SERIAL_BAUD, HRSOUT and HRSIN with their time-out and
// parity, and the two dispatchers that hand a character to the statement's
// sink (ch@snd, by the bits of BPFH) or fetch one from its source (ch@rcv,
// by the code in RPFH). A time-out counts milliseconds of Timeout_Unit
// passes of 20 cycles each.
#include <string>

#include "library/writer_18.h"
#include "state/context.h"
#include "state/library_inputs.h"
#include "state/request_flags.h"
#include "state/settings.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

// "PORTB,1" and its direction register "PORTB + 18,1".
std::string pin(const std::string& port, uint32_t bit) { return port + "," + dec(bit); }
std::string direction(const std::string& port, uint32_t bit) {
  return port + " + 18," + dec(bit);
}

// One off PP0H:PP0:PP1H:PP1, the borrow carried up; below zero the routine
// leaves through i@nt with the carry clear. Then, unless PP1H:PP1 has just
// wrapped, back to `pass`; else the next millisecond's passes and on at
// `reload_to`.
void count_down(Writer18& w, const std::string& pass, const std::string& reload_to) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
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
  w.ins("movlw " + dec(w.timing.Timeout_Unit & 255));
  w.ins("movwf " + pp1);
  w.ins("movlw " + dec((w.timing.Timeout_Unit >> 8) & 255));
  w.ins("movwf " + pp1h);
  w.ins("bra " + reload_to);
}

// The start bit is high at inverted levels, low at true ones.
std::string skip_unless_start(const Writer18& w) {
  const auto& s = w.ctx.settings;
  return (s.Rsin_Mode != 0 ? "btfsc " : "btfss ") + pin(s.Rsin_Port, s.Rsin_Bit);
}

void clear_overrun(Writer18& w) {
  if (!w.ctx.settings.Hserial_Clear) return;
  const std::string rcsta = w.address_of("RCSTA");
  w.ins("btfsc " + rcsta + ",OERR");
  w.ins("bcf " + rcsta + ",CREN");
  w.ins("bsf " + rcsta + ",CREN");
}

// Waits until the flag is set.
void wait_for(Writer18& w, const std::string& reg, const std::string& bit) {
  if (w.ctx.settings.Watchdog_Enabled) {
    w.ins("clrwdt");
    w.ins("btfss " + reg + "," + bit);
    w.ins("bra $ - 4");
  } else {
    w.ins("btfss " + reg + "," + bit);
    w.ins("bra $ - 2");
  }
}

// A jump when W equals zero: the targets may lie beyond a branch's reach.
void jump_if_zero(Writer18& w, const std::string& target) {
  w.ins("skpnz");
  w.ins("goto " + target);
}

struct SendChannel {
  int bit;
  RequestFlag flag;
  const char* target;
};

constexpr SendChannel kSendChannels[] = {
    {7, &LibraryRequestFlags::Need_PRINT, "print"},
    {6, &LibraryRequestFlags::Need_RSOUT, "rsout@"},
    {5, &LibraryRequestFlags::Need_serout, "serout"},
    {4, &LibraryRequestFlags::Need_sro_f, "sro@f"},
    {3, &LibraryRequestFlags::Need_sro_t, "sro@t"},
    {2, &LibraryRequestFlags::Need_HRSOUT, "hrsout"},
};

struct ReceiveChannel {
  int code;
  RequestFlag flag;
  const char* target;
};

// Codes 0 and 1 have tests of their own.
constexpr ReceiveChannel kReceiveChannels[] = {
    {2, &LibraryRequestFlags::Need_srin_ft, "srin@ft"},
    {3, &LibraryRequestFlags::Need_srin_t, "srin@t"},
    {4, &LibraryRequestFlags::Need_srin_f, "srin@f"},
    {5, &LibraryRequestFlags::Need_serin, "serin"},
    {6, &LibraryRequestFlags::Need_RSINTO, "rsin2"},
    {7, &LibraryRequestFlags::Need_RSIN, "rsin"},
};

}  // namespace

bool Input_Carry_18(const Writer18& w) {
  const auto& n = w.need;
  return n.Need_srin_t || n.Need_srin_ft || n.Need_hrsin2 || n.Need_RSINTO;
}

void Write_rsout_label_18(Writer18& w) { w.label("rsout@"); }

void Write_rsout_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const bool inverted = s.Rsout_Mode != 0;
  const std::string p = pin(s.Rsout_Port, s.Rsout_Bit), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), gpr = w.reg("GPR");
  w.text("RSOUT_PORT=" + s.Rsout_Port);
  w.text("RSOUT_PIN=" + dec(s.Rsout_Bit));
  w.text("RSOUT_MODE=" + dec(s.Rsout_Mode));
  w.entry("rsout", "movwf " + gpr);
  w.ins("movwf " + pp1);
  w.ins("bcf " + direction(s.Rsout_Port, s.Rsout_Bit));
  w.ins("movlw 9");
  w.ins("movwf " + pp1h);
  w.ins("clrc");  // the start bit
  w.entry("rso@lp", "rcall rso@bit");
  w.ins("rrcf " + pp1 + ",f");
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
  w.text("RSIN_PORT = " + s.Rsin_Port);
  w.text("RSIN_PIN = " + dec(s.Rsin_Bit));
  w.text("RSIN_MODE = " + dec(s.Rsin_Mode));
  w.entry("rsin2", "movlw " + dec(s.Rsin_Timeout & 255));
  w.ins("movwf " + w.reg("PP0"));
  w.ins("movlw " + dec((s.Rsin_Timeout >> 8) & 255));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("clrf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  w.ins("bsf " + direction(s.Rsin_Port, s.Rsin_Bit));
  w.entry("rsi@lp0", "bra $ + 2");
  w.ins("nop");
  w.entry("rsi@lp", w.fill());
  w.ins(skip_unless_start(w));
  w.ins("bra rsin@st");
  count_down(w, "rsi@lp0", "rsi@lp");
}

void Write_rsin_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  w.entry("rsin", "bsf " + direction(s.Rsin_Port, s.Rsin_Bit));
  w.entry("rss@l", w.fill());
  w.ins((s.Rsin_Mode != 0 ? "btfss " : "btfsc ") + pin(s.Rsin_Port, s.Rsin_Bit));
  w.ins("bra rss@l");
}

// A quarter bit after the start edge, then a sample in every bit time.
void Write_rsin_st_18(Writer18& w) {
  const auto& s = w.ctx.settings;
  const uint32_t d = w.timing.Serial_Bit_Time;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.entry("rsin@st", "movlw " + dec((d >> 10) & 255));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec((d >> 2) & 255));
  w.ins("call dlus@w");
  w.ins("movlw 8");
  w.ins("movwf " + pp1h);
  w.entry("rx@l", "rcall sr@dly");
  w.ins("clrc");
  w.ins((s.Rsin_Mode != 0 ? "btfss " : "btfsc ") + pin(s.Rsin_Port, s.Rsin_Bit));
  w.ins("setc");
  w.ins("rrcf " + pp1 + ",f");
  w.ins(w.fill());
  w.ins("bra $ + 2");
  w.ins("decfsz " + pp1h + ",f");
  w.ins("bra rx@l");
  w.ins("rcall sr@dly");  // the stop bit
  // The number readers test the carry whenever any source can time out.
  if (Input_Carry_18(w)) w.ins("setc");
  w.ins("movfw " + pp1);
  w.ins("goto i@nt");
}

void Write_sr_dly_18(Writer18& w) {
  const uint32_t d = w.timing.Serial_Bit_Time;
  w.text("SERIAL_BAUD = " + dec(w.ctx.settings.Serial_Baud));
  w.entry("sr@dly", "movlw " + dec((d >> 8) & 255));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + dec(d & 255));
  w.ins("goto dlus@w");
}

void Write_hrsin2_18(Writer18& w) {
  w.label("hrsin2");
  clear_overrun(w);
  w.ins("movff " + w.reg("GEN") + "," + w.reg("PP0"));
  w.ins("movff " + w.reg("GENH") + "," + w.reg("PP0H"));
  w.ins("clrf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  w.entry("hri@l0", "nop");
  w.ins("bra $ + 2");
  w.entry("hri@l", w.fill());
  w.ins("btfsc " + w.address_of("PIR1") + ",RCIF");
  w.ins("bra h@rsin");
  count_down(w, "hri@l0", "hri@l");
}

void Write_hrsin_18(Writer18& w) {
  w.label("hrsin");
  clear_overrun(w);
  wait_for(w, w.address_of("PIR1"), "RCIF");
}

// With parity PP4 bit 0 ends 1 exactly when the ones do not match it.
void Write_h_rsin_18(Writer18& w) {
  w.need.Usart_Used = 1;  // the start-up code sets the USART up
  w.entry("h@rsin", "movfw " + w.address_of("RCREG"));
  if (w.need.Need_hs_par) {
    w.ins("rcall hs@par");
    if (w.ctx.settings.Hserial_Parity == 0) w.ins("incf " + w.reg("PP4") + ",f");
    w.ins("andlw 127");
  }
  w.ins("setc");
  w.ins("goto i@nt");
}

void Write_hrsout_18(Writer18& w) {
  w.need.Usart_Used = 1;
  w.label("hrsout");
  if (w.need.Need_hs_par) {
    const bool even = w.ctx.settings.Hserial_Parity != 0;
    w.ins("andlw 127");
    w.ins("rcall hs@par");
    w.ins((even ? "btfsc " : "btfss ") + w.reg("PP4") + ",0");
    w.ins("iorlw 128");
  }
  wait_for(w, "PIR1", "TXIF");
  w.ins("movwf TXREG");
  w.ins("setc");
  w.ins("goto i@nt");
}

// PP4 := the number of ones among the eight bits of W; W kept.
void Write_hs_par_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("hs@par", "movwf " + pp0);
  w.ins("movlw 8");
  w.ins("movwf " + pp0h);
  w.ins("movfw " + pp0);
  w.ins("clrf " + pp4);
  w.ins("rrcf " + pp0 + ",f");
  w.ins("skpnc");
  w.ins("incf " + pp4 + ",f");
  w.ins("decfsz " + pp0h + ",f");
  w.ins("bra $ - 8");
  w.ins("return");
}

// A channel byte that selects none of the sinks written returns at once
// instead of running into the next routine.
void Write_ch_snd_18(Writer18& w) {
  const std::string bpfh = w.reg("BPFH");
  w.entry("d@snd", "addlw 48");
  w.label("ch@snd");
  for (const auto& c : kSendChannels) {
    if (!(w.need.*c.flag)) continue;
    w.ins("btfsc " + bpfh + "," + dec(c.bit));
    w.ins(std::string("goto ") + c.target);
  }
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
  if (w.need.Need_hrsin2) {
    w.ins("movf " + rpfh + ",f");
    jump_if_zero(w, "hrsin2");
  }
  if (w.need.Need_HRSIN) {
    w.ins("decf " + rpfh + ",w");
    jump_if_zero(w, "hrsin");
  }
  for (const auto& c : kReceiveChannels) {
    if (!(w.need.*c.flag)) continue;
    w.ins("movfw " + rpfh);
    w.ins("xorlw " + dec(c.code));
    jump_if_zero(w, c.target);
  }
  const auto& n = w.need;
  if (n.Need_valdec_32 || n.Need_valhex_32 || n.Need_valbin_32) {
    if (Input_Carry_18(w)) w.ins("setc");
    w.ins("btfsc " + rpfh + ",7");
    w.ins("movfw " + w.reg("POSTINC0"));
  }
  w.ins("return");
}

}  // namespace kestra
