/*
 * Emits the assembler text of bus routines shared between PIC cores, appending instructions
 * through a RoutineWriter that supplies the core's own jumps, calls and rotates. The I2C pieces
 * run on into one another: the write entries into the stop step, and that into the exit that
 * copies the carry to PP4, so the order of emission is part of the logic. BPF holds the transfer
 * state, GPR the control byte, and a set carry reports a missing acknowledge. The one-wire
 * presence check instead reports a silent line with a clear carry.
 */
#include "library/buses/buses_steps.h"

#include "state/context.h"
#include "state/device.h"
#include "state/settings.h"
#include "library/frame/writer_12.h"

namespace kestra {

std::string Bus_Bit(const RoutineText& w, const char* reg, int n) {
  return w.reg(reg) + "," + std::to_string(n);
}

std::string Bus_Clear_Carry_Text(const RoutineText& w) {
  return w.core.branches() ? "bcf " + Bus_Bit(w, "STATUS", 0) : "clrc";
}
std::string Bus_Set_Carry_Text(const RoutineText& w) {
  return w.core.branches() ? "bsf " + Bus_Bit(w, "STATUS", 0) : "setc";
}
void Bus_Clear_Carry(RoutineWriter& w) { w.ins(Bus_Clear_Carry_Text(w)); }
void Bus_Set_Carry(RoutineWriter& w) { w.ins(Bus_Set_Carry_Text(w)); }

// Copies the carry into PP4 bit 0 and leaves the carry itself unchanged. The bit is preset and
// then corrected; clear_first picks which value is preset, not the result.
void Bus_Carry_To_Pp4(RoutineWriter& w, const std::string& fin, bool clear_first) {
  const std::string pp4 = Bus_Bit(w, "PP4", 0);
  w.entry(fin, (clear_first ? "bcf " : "bsf ") + pp4);
  w.ins((clear_first ? "btfsc " : "btfss ") + Bus_Bit(w, "STATUS", 0));
  w.ins((clear_first ? "bsf " : "bcf ") + pp4);
  w.ins("goto i@nt");
}

// The test names the level that ends the wait: btfsc leaves when the bit is clear, btfss when it
// is set, by skipping the jump back. The clrwdt sits inside the loop so that a long wait does not
// trip the watchdog.
void Bus_Wait_Bit(RoutineWriter& w, const char* test, const std::string& operand) {
  const bool wdt = w.ctx.settings.Watchdog_Enabled != 0;
  if (wdt) w.ins("clrwdt");
  w.ins(std::string(test) + " " + operand);
  // Back over the test (and the clrwdt).
  w.jump(w.relative(wdt ? -2 : -1));
}

void Bus_Last_Byte_Entries(RoutineWriter& w, const std::string& last, const std::string& plain) {
  w.entry(last, "bsf " + Bus_Bit(w, "BPF", 4));
  // Jumps over the plain entry's bcf, so that entry must follow directly and stay one instruction
  // long.
  w.jump(w.relative(2));
  w.entry(plain, "bcf " + Bus_Bit(w, "BPF", 4));
}

// BPF sorts the bytes of a transfer. With bit 6 clear the byte is the control byte: it goes into
// GPR with its low bit cleared, 161 as 160, and nothing is sent. With bit 7 clear the start and
// control byte go out ahead of this byte. Later bytes go straight to aw2.
void Bus_Write_Entries(RoutineWriter& w, const std::string& plain, const std::string& aw,
                       const std::string& aw2, const std::string& start, const std::string& write,
                       const std::string& stop, const std::string& fin) {
  Bus_Last_Byte_Entries(w, plain + "2", plain);
  w.ins("btfsc " + Bus_Bit(w, "BPF", 6));
  w.jump(aw);
  w.ins("andlw 254");
  w.ins("movwf " + w.reg("GPR"));
  w.ins("bsf " + Bus_Bit(w, "BPF", 6));
  Bus_Clear_Carry(w);
  w.jump(fin);
  w.entry(aw, "btfsc " + Bus_Bit(w, "BPF", 7));
  w.jump(aw2);
  // The start step loads the control byte into W, so the data byte waits in PP3.
  w.ins("movwf " + w.reg("PP3"));
  w.ins("bsf " + Bus_Bit(w, "BPF", 7));
  w.near_call(start);
  w.jump_if_carry(stop, RoutineText::Skip_Form::Bit_Test);
  w.load_w(w.reg("PP3"));
  w.entry(aw2, w.call_text(write));
  w.jump_if_carry(stop, RoutineText::Skip_Form::Bit_Test);
  // For the last byte this skip runs on into the stop step, which must be emitted next.
  w.ins("btfss " + Bus_Bit(w, "BPF", 4));
  w.jump(fin);
}

void Bus_Raw_State(RoutineWriter& w, const std::string& label, bool read) {
  if (read) w.entry(label, "bcf " + Bus_Bit(w, "BPF", 4));
  for (int b : {5, 6, 7}) {
    const std::string line = "bsf " + Bus_Bit(w, "BPF", b);
    if (!read && b == 5) w.entry(label, line);
    else w.ins(line);
  }
  // Bit 2 makes the read routines leave before their acknowledge.
  if (read) w.ins("bsf " + Bus_Bit(w, "BPF", 2));
}

void Bus_Stop_State(RoutineWriter& w) {
  // Bit 4 is left alone, as the plain and last-byte entries rewrite it. With bit 6 clear, the next
  // byte written is taken as a control byte.
  for (int b : {6, 7, 5, 2}) w.ins("bcf " + Bus_Bit(w, "BPF", b));
}

void Bus_Read_Opening(RoutineWriter& w, const std::string& start, const std::string& stop,
                      const std::string& read_on) {
  w.ins("btfsc " + Bus_Bit(w, "BPF", 5));
  w.jump(read_on);
  // Bit 5 must be set before the start, because Bus_Control_Byte then sends the read form, 160 as
  // 161.
  w.ins("bsf " + Bus_Bit(w, "BPF", 5));
  w.near_call(start);
  w.jump_if_carry(stop, RoutineText::Skip_Form::Bit_Test);
  w.entry(read_on, "bcf " + Bus_Bit(w, "BPF", 2));
}

void Bus_Control_Byte(RoutineWriter& w) {
  w.load_w(w.reg("GPR"));
  w.ins("btfsc " + Bus_Bit(w, "BPF", 5));
  w.ins("iorlw 1");
}

void Bus_Bit_Count(RoutineWriter& w) {
  w.ins("movlw 8");
  w.ins("btfsc " + Bus_Bit(w, "GPR", 2));
  w.ins("movlw 1");
  w.ins("movwf " + w.reg("PP1H"));
}

void Bus_Zero_Count_Exit(RoutineWriter& w) {
  // movf onto itself sets Z and keeps W. Without this exit decfsz would turn a count of 0 into 256
  // passes.
  w.ins("movf " + w.reg("PP3") + ",f");
  w.ins("btfsc " + Bus_Bit(w, "STATUS", 2));
  w.ins("goto i@nt");
}

void Bus_Load_Pp0h_W(RoutineWriter& w, uint32_t high, uint32_t low) {
  w.ins("movlw " + std::to_string(high));
  w.ins("movwf " + w.reg("PP0H"));
  w.ins("movlw " + std::to_string(low));
}

// ---- MSSP ---------------------------------------------------------------------

namespace {

// The first line of a step on the module's registers: the bank selected
// before it where the writer needs that.
void mssp_first(RoutineWriter& w, const Bus_Mssp& m, const std::string& label,
                const std::string& text) {
  if (m.bank1) {
    w.entry(label, "bsf " + Bus_Bit(w, "STATUS", 5));
    w.ins(text);
  } else {
    w.entry(label, text);
  }
}

void bank1(RoutineWriter& w, const Bus_Mssp& m) {
  if (m.bank1) w.ins("bsf " + Bus_Bit(w, "STATUS", 5));
}
void bank0(RoutineWriter& w, const Bus_Mssp& m) {
  if (m.bank1) w.ins("bcf " + Bus_Bit(w, "STATUS", 5));
}

std::string sspcon2(const Bus_Mssp& m, int n) { return m.sspcon2 + "," + std::to_string(n); }
// The module clears each of these SSPCON2 bits when its step is done, which the btfsc waits watch
// for.
constexpr int kSen = 0, kRsen = 1, kPen = 2, kRcen = 3, kAcken = 4;

}  // namespace

void Bus_Mssp_Read(RoutineWriter& w, const Bus_Mssp& m) {
  Bus_Last_Byte_Entries(w, "hbusin2", "hbusin");
  Bus_Read_Opening(w, "hbus@rst", "hbus@stp", "hbus@arr");
  mssp_first(w, m, "hbus@ina", "bsf " + sspcon2(m, kRcen));
  Bus_Wait_Bit(w, "btfsc", sspcon2(m, kRcen));
  Bus_Wait_Bit(w, "btfss", m.sspstat + ",0");
  bank0(w, m);
  // The byte stays in W through the acknowledge and stop steps until hi2c@ex stores it.
  w.load_w(m.sspbuf);
  w.ins("btfsc " + Bus_Bit(w, "BPF", 2));
  w.jump("hi2c@ex");
  w.ins("btfsc " + Bus_Bit(w, "BPF", 4));
  w.jump("hbus@ska");
  mssp_first(w, m, "hbus@ack", "bsf " + sspcon2(m, kAcken));
  Bus_Wait_Bit(w, "btfsc", sspcon2(m, kAcken));
  bank0(w, m);
  w.ins("btfsc " + Bus_Bit(w, "BPF", 4));
  w.entry("hbus@ska", w.call_text("hbus@stp"));
  w.entry("hi2c@ex", Bus_Clear_Carry_Text(w));
  w.ins("movwf " + w.reg("PP1"));
  w.jump("hi2c@fin");
}

void Bus_Mssp_Stop(RoutineWriter& w, const Bus_Mssp& m) {
  mssp_first(w, m, "hbus@stp", "bsf " + sspcon2(m, kPen));
  Bus_Wait_Bit(w, "btfsc", sspcon2(m, kPen));
  bank0(w, m);
  Bus_Stop_State(w);
}

void Bus_Mssp_Write(RoutineWriter& w, const Bus_Mssp& m, bool clear_first) {
  Bus_Write_Entries(w, "hbusout", "hbus@arw", "hbus@ssc", "hbus@st", "hbus@wrc", "hbus@stp",
                    "hi2c@fin");
  Bus_Mssp_Stop(w, m);
  Bus_Carry_To_Pp4(w, "hi2c@fin", clear_first);
  w.entry("hbus@rst", w.call_text("hbus@restrt"));
  // Skips the call to hbus@strt and lands on the control byte, which both kinds of start share.
  w.jump(w.relative(2));
  w.entry("hbus@st", w.call_text("hbus@strt"));
  Bus_Control_Byte(w);
  w.entry("hbus@wrc", "movwf " + m.sspbuf);
  bank1(w, m);
  // SSPSTAT bit 2 stays set while the module transmits. The text ends here without a return, so
  // Bus_Mssp_Ack_Wait must follow.
  Bus_Wait_Bit(w, "btfsc", m.sspstat + ",2");
  bank0(w, m);
}

void Bus_Mssp_Ack_Wait(RoutineWriter& w, const Bus_Mssp& m, const std::string& count,
                       uint32_t pause_from_mhz) {
  const std::string pp1 = w.reg("PP1");
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  // count is the instruction that sets the limit: clrf allows 256 passes, setf 255. SSPCON2 bit 6
  // clear means acknowledged and leaves with the carry clear; running out of passes sets it.
  w.ins(count + " " + pp1);
  w.entry("hbus@lp1", Bus_Clear_Carry_Text(w));
  bank1(w, m);
  w.ins("btfss " + m.sspcon2 + ",6");
  w.ins("goto i@nt");
  bank0(w, m);
  if (xtal >= pause_from_mhz) {
    if (w.ctx.settings.Watchdog_Enabled) {
      w.ins("clrwdt");
      w.ins("nop");
    } else {
      w.jump(w.relative(1));
    }
  }
  if (xtal > 4) w.jump(w.relative(1));
  w.ins("decfsz " + pp1 + ",f");
  w.jump("hbus@lp1");
  Bus_Set_Carry(w);
  w.ins("return");
}

void Bus_Mssp_Start(RoutineWriter& w, const Bus_Mssp& m, const std::string& scl,
                    const std::string& sda) {
  mssp_first(w, m, "hbus@strt", "bsf " + scl);
  w.ins("bsf " + sda);
  w.ins("bsf " + sspcon2(m, kSen));
  Bus_Wait_Bit(w, "btfsc", sspcon2(m, kSen));
  w.ins("goto i@nt");
}

void Bus_Mssp_Restart(RoutineWriter& w, const Bus_Mssp& m) {
  mssp_first(w, m, "hbus@restrt", "bsf " + sspcon2(m, kRsen));
  Bus_Wait_Bit(w, "btfsc", sspcon2(m, kRsen));
  w.ins("goto i@nt");
}

// ---- I2C on two port pins ------------------------------------------------------

void Bus_Soft_Read(RoutineWriter& w) {
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  Bus_Last_Byte_Entries(w, "busin2", "busin");
  Bus_Read_Opening(w, "i2c@start", "bus@stp", "bsi@aw");
  w.entry("bus@ina", "movlw 8");
  w.ins("movwf " + pp1h);
  // b@gb returns each bit in the carry. Eight rotates push the old PP1 out and leave the first bit
  // highest.
  w.entry("bsi@lp0", w.call_text("b@gb"));
  w.ins(w.rotate_left() + " " + pp1 + ",f");
  w.ins("decfsz " + pp1h + ",f");
  w.jump("bsi@lp0");
  w.ins("btfsc " + Bus_Bit(w, "BPF", 2));
  w.jump("bsi@sk2");
  w.ins("btfsc " + Bus_Bit(w, "BPF", 4));
  // For the last byte b@dal is passed over, so the ninth clock runs with SDA released.
  w.jump("bsi@ska");
  w.entry("bus@ack", w.call_text("b@dal"));
  w.entry("bsi@ska", w.call_text("b@ckh"));
  w.near_call("b@ckl");
  w.ins("btfsc " + Bus_Bit(w, "BPF", 4));
  w.near_call("bus@stp");
  w.entry("bsi@sk2", w.call_text("b@dah"));
  // i2c@fin copies the carry to PP4, so a completed read must arrive with it clear.
  Bus_Clear_Carry(w);
  w.load_w(pp1);
  w.jump("i2c@fin");
}

void Bus_Soft_Write(RoutineWriter& w, bool clear_first, bool release_after_read) {
  const auto& s = w.ctx.settings;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H");
  w.text("SDA_PORT = " + s.Sda_Port);
  w.text("SDA_PIN = " + std::to_string(s.Sda_Bit));
  w.text("SCL_PORT = " + s.Scl_Port);
  w.text("SCL_PIN = " + std::to_string(s.Scl_Bit));
  Bus_Write_Entries(w, "busout", "bso@aw", "bso@aw2", "i2c@start", "b@wrtc", "bus@stp",
                    "i2c@fin");
  w.entry("bus@stp", w.call_text("b@dal"));
  w.near_call("b@ckh");
  Bus_Stop_State(w);
  w.near_call("b@dah");
  Bus_Carry_To_Pp4(w, "i2c@fin", clear_first);
  w.entry("i2c@start", w.call_text("bus@strt"));
  Bus_Control_Byte(w);
  w.entry("b@wrtc", "movwf " + pp1);
  w.ins("movlw 8");
  w.ins("movwf " + pp1h);
  w.entry("bso@gb", w.rotate_left() + " " + pp1 + ",f");
  // The line steps must preserve the carry, which holds the data bit from the rotate to the btfss.
  w.near_call("b@dah");
  w.ins("btfss " + Bus_Bit(w, "STATUS", 0));
  w.near_call("b@dal");
  w.entry("bso@ch", w.call_text("b@ckh"));
  w.near_call("b@ckl");
  w.ins("decfsz " + pp1h + ",f");
  w.jump("bso@gb");
  // SDA is released and the text runs on into b@gb for the ninth bit; a set carry from it means no
  // acknowledge.
  w.near_call("b@dah");
  // The acknowledge (or a read) bit into the carry: set when SDA is high.
  w.entry("b@gb", w.call_text("b@ckh"));
  w.jump(w.relative(1));
  w.ins(s.Watchdog_Enabled != 0 ? "clrwdt" : "nop");
  Bus_Clear_Carry(w);
  w.ins("btfsc " + s.Sda_Port + "," + std::to_string(s.Sda_Bit));
  Bus_Set_Carry(w);
  w.near_call("b@ckl");
  if (release_after_read) w.near_call("b@dah");
  w.ins("return");
  // SDA falls while SCL is high. The text then runs on into the caller's b@ckl.
  w.entry("bus@strt", w.call_text("b@dah"));
  w.near_call("b@ckh");
  w.near_call("b@dal");
}

// ---- one-wire --------------------------------------------------------------------

namespace {

// A reset routine that makes no reset returns; with the presence check
// through ow@fin, which sets the carry.
std::string no_reset_exit(RoutineWriter& w) {
  return w.need.Ow_Presence_Check ? w.jump_text("ow@fin") : "goto i@nt";
}

}  // namespace

void Bus_Ow_Rst1(RoutineWriter& w) {
  w.entry("ow@rst1", "btfss " + Bus_Bit(w, "GPR", 1));
  w.ins(no_reset_exit(w));
  w.jump("ow@rst");
}

void Bus_Ow_Rst2(RoutineWriter& w) {
  w.entry("ow@rst2", "movwf " + w.reg("GPR"));
  // With bit 0 set the text runs on, so ow@rst must be emitted next.
  w.ins("btfss " + Bus_Bit(w, "GPR", 0));
  w.ins(no_reset_exit(w));
}

bool Bus_Ow_Reset_Pulse(RoutineWriter& w, const std::string& indf) {
  Bus_Load_Pp0h_W(w, 1, 244);
  w.ins("call dlus@w");
  w.load_w(w.reg("GENH"));
  // Sets the pin's direction bit through INDF, so FSR must point at the direction register here.
  w.ins("iorwf " + indf + ",f");
  if (!w.need.Ow_Presence_Check) {
    Bus_Load_Pp0h_W(w, 1, 244);
    w.ins("goto dlus@w");
    return false;
  }
  w.ins("movlw 100");
  w.ins("call dl@us");
  return true;
}

void Bus_Ow_Presence(RoutineWriter& w, const std::string& indf) {
  w.load_w(w.reg("GENH"));
  w.ins("andwf " + indf + ",w");
  // Clearing the carry keeps Z from the andwf. A high line leaves at once with the carry clear; a
  // low one waits 1 * 256 + 144 = 400 us more, completing 500 after the release, and sets the
  // carry.
  Bus_Clear_Carry(w);
  w.ins("btfss " + Bus_Bit(w, "STATUS", 2));
  w.ins("goto i@nt");
  Bus_Load_Pp0h_W(w, 1, 144);
  w.ins("call dlus@w");
  w.entry("ow@fin", Bus_Set_Carry_Text(w));
  w.ins("goto i@nt");
}

void data_pin(Writer12& w) {
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
}

}  // namespace kestra
