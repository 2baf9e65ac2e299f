// X-10 power-line transfer for XIN and XOUT. Every step is timed from the
// zero crossings of the mains: a bit is one half-cycle with carrier bursts
// (1) or without (0) followed by its complement; a frame is the start code
// 1110, the house code's four bits and the key code's five, least
// significant first. Data pin in GEN/GENH, zero-crossing pin in GEN2/GEN2H.
#include "library/frame/writer_14.h"
#include "library/x10/x10_steps.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

// FSR := the pin's port; the pin made an input through its TRIS register
// (Direction_Step), FSR back on the port.
void pin_as_input(Writer14& w, const std::string& port, const std::string& mask) {
  const std::string fsr = w.reg("FSR");
  w.ins("movfw " + w.reg(port));
  w.ins("movwf " + fsr);
  w.ins(Direction_Step(w, true));
  w.ins("movfw " + w.reg(mask));
  w.ins("iorwf " + w.reg("INDF") + ",f");
  w.ins(Direction_Step(w, false));
}

}  // namespace

// With both entries x@in2 sets GPR bit 4 (time-out on) and skips x@in's
// clear of it.
void Write_x_in2(Writer14& w) { X10_In2_Entry(w); }

void Write_x_in(Writer14& w) { X10_In_Entry(w); }

// The hunt for a start code, then the house code into PP1H and the key
// code into PP1 and W. With x@in2, PP1:PP1H counts the hunts down from
// PP6:PP6H and an exhausted count returns with the carry clear.
void Write_x_insl(Writer14& w) {
  const bool timeout = w.need.Need_x_in2;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2");
  const std::string status = w.reg("STATUS");
  if (timeout) {
    w.ins("movfw " + w.reg("PP6"));
    w.ins("movwf " + pp1);
    w.ins("movfw " + w.reg("PP6H"));
    w.ins("movwf " + pp1h);
  }
  w.entry("x@insl", "movlw 3");
  w.ins("movwf " + pp2);
  if (timeout) {
    // x@in passes over the count.
    w.ins("btfss " + w.reg("GPR") + ",4");
    w.ins("goto $ + 10");
    w.ins("movfw " + pp1);
    w.ins("iorwf " + pp1h + ",w");
    w.ins("clrc");
    w.ins("btfsc " + status + ",2");
    w.ins("goto i@nt");
    w.ins("movlw 1");
    w.ins("subwf " + pp1 + ",f");
    w.ins("btfss " + status + ",0");
    w.ins("decf " + pp1h + ",f");
  }
  X10_Receive_Frame(w, "");

  // One half-cycle: the data pin read 250 us after the crossing; the carry
  // set when it reads low (carrier present).
  X10_Half_Cycle_Wait(w);
  pin_as_input(w, "GEN", "GENH");
  X10_Carrier_Read(w, w.reg("INDF"));

  X10_Read_Nibble(w);
}

// The frame W times (x@out2: twice), after three mains cycles of silence.
void Write_x_out2(Writer14& w) {
  const std::string pp2 = w.reg("PP2");
  w.entry("x@out2", "movlw 2");
  w.entry("x@out", "movwf " + pp2);
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
  w.ins("movfw " + w.reg("GENH"));
  w.ins("call b@lo");
  for (int i = 0; i < 6; ++i) w.ins("call x@zn");
  X10_Send_Frame(w);

  // Three bursts of 1 ms from the next crossing, 2.77 ms apart.
  const std::string indf = w.reg("INDF"), genh = w.reg("GENH"), pp3h = w.reg("PP3H");
  w.entry("x@ot1", "call x@zn");
  w.ins("movfw " + w.reg("GEN"));
  w.ins("movwf " + w.reg("FSR"));
  X10_Burst_On(w, indf);
  w.ins("movfw " + genh);
  w.ins("xorlw 255");
  w.ins("andwf " + indf + ",f");
  w.ins("decfsz " + pp3h + ",f");
  w.ins("goto $ + 2");
  w.ins("return");
  X10_Burst_Gap(w);
  w.ins("goto $ - 16");
}

// A number 0..15 into the X-10 code sent for it.
void Write_x_otlt(Writer14& w) { X10_Translate_Out(w); }

// Returns at the next change of the zero-crossing input.
void Write_x_zn(Writer14& w) {
  const std::string pp0 = w.reg("PP0"), gen2h = w.reg("GEN2H"), indf = w.reg("INDF");
  w.label("x@zn");
  pin_as_input(w, "GEN2", "GEN2H");
  w.ins("movfw " + indf);
  w.ins("andwf " + gen2h + ",w");
  w.ins("movwf " + pp0);
  w.ins("movfw " + indf);
  w.ins("andwf " + gen2h + ",w");
  w.ins("xorwf " + pp0 + ",w");
  w.ins("btfsc " + w.reg("STATUS") + ",2");
  w.ins("goto $ - 4");
  w.ins("return");
}

}  // namespace kestra
