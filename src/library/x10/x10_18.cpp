// X-10 power-line transfer for XIN and XOUT on the 16-bit core, timed from
// the zero crossings as on the 14-bit core. Data pin in GEN/GENL/GENH
// (FSR0), zero-crossing pin in GEN2/GEN2L/GEN2H (FSR1); a port's TRIS
// register is reached by the pin routines' step (Direction_Steps_18).
#include "library/frame/writer_18.h"
#include "library/x10/x10_steps.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

namespace {

// FSR0 at the data pin's port.
void point_at_data(Writer18& w) {
  w.ins("movff GENL," + w.reg("FSR0H"));
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
}

}  // namespace

void Write_x_in2_18(Writer18& w) { X10_In2_Entry(w); }

void Write_x_in_18(Writer18& w) { X10_In_Entry(w); }

// The hunt for a start code, then the house code into PP1H and the key
// code into PP1 and W; with x@in2 the hunts are counted down from
// PP6:PP6H and an exhausted count returns with the carry clear.
void Write_x_insl_18(Writer18& w) {
  const bool timeout = w.need.Need_x_in2;
  const std::string pp1 = w.reg("PP1"), pp1h = w.reg("PP1H"), pp2 = w.reg("PP2");
  if (timeout) {
    w.ins("movff " + w.reg("PP6") + "," + pp1);
    w.ins("movff " + w.reg("PP6H") + "," + pp1h);
  }
  w.entry("x@insl", "movlw 3");
  w.ins("movwf " + pp2);
  if (timeout) {
    // x@in passes over the count.
    w.ins("btfss " + w.reg("GPR") + ",4");
    w.ins("bra $ + 16");
    w.ins("movlw 255");
    w.ins("addwf " + pp1 + ",f");
    w.ins("skpc");
    w.ins("addwf " + pp1h + ",f");
    w.ins("skpc");
    w.ins("goto i@nt");
  }
  X10_Receive_Frame(w, "xi@sk1");

  // One half-cycle: the data pin read 250 us after the crossing; the carry
  // set when it reads low (carrier present).
  X10_Half_Cycle_Wait(w);
  point_at_data(w);
  w.ins("movf " + w.reg("GENH") + ",w");
  w.ins("call i@bi");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  X10_Carrier_Read(w, w.reg("INDF0"));

  X10_Read_Nibble(w);
}

// The frame W times (x@out2: twice), after three mains cycles of silence.
void Write_x_out2_18(Writer18& w) {
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H");
  w.entry("x@out2", "movlw 2");
  w.entry("x@out", "movwf " + pp2);
  point_at_data(w);
  w.ins("movf " + w.reg("GENH") + ",w");
  w.ins("call b@lo");
  w.ins("movff " + w.reg("GEN") + "," + w.reg("FSR0L"));
  w.ins("movlw 6");
  w.ins("movwf " + pp2h);
  w.ins("rcall x@zn");
  w.ins("decfsz " + pp2h + ",f");
  w.ins("bra $ - 4");
  X10_Send_Frame(w);

  // Three bursts of 1 ms from the next crossing, 2.77 ms apart: the pass
  // count in PP3H ends the half-cycle after the third.
  const std::string indf = w.reg("INDF0"), genh = w.reg("GENH"), pp3h = w.reg("PP3H");
  w.entry("x@ot1", "rcall x@zn");
  X10_Burst_On(w, indf);
  w.ins("comf " + genh + ",w");
  w.ins("andwf " + indf + ",f");
  w.ins("dcfsnz " + pp3h + ",f");
  w.ins("return");
  X10_Burst_Gap(w);
  w.ins("bra $ - 32");
}

// A number 0..15 into the X-10 code sent for it.
void Write_x_otlt_18(Writer18& w) { X10_Translate_Out(w); }

// Returns at the next change of the zero-crossing input.
void Write_x_zn_18(Writer18& w) {
  const std::string pp0 = w.reg("PP0"), gen2 = w.reg("GEN2"), gen2h = w.reg("GEN2H");
  const std::string fsr1l = w.reg("FSR1L"), indf1 = w.reg("INDF1");
  w.entry("x@zn", "movff GEN2L," + w.reg("FSR1H"));
  // FSR1L := the TRIS register's low byte, by the pin routines' step.
  w.ins("movf " + gen2 + ",w");
  for (const std::string& step : Direction_Step_W_18(w, "FSR1")) w.ins(step);
  w.ins("movwf " + fsr1l);
  w.ins("movf " + gen2h + ",w");
  w.ins("iorwf " + indf1 + ",f");
  w.ins("movff " + gen2 + "," + fsr1l);
  w.ins("movf " + indf1 + ",w");
  w.ins("andwf " + gen2h + ",w");
  w.ins("movwf " + pp0);
  w.ins("movf " + gen2h + ",w");
  w.ins("andwf " + indf1 + ",w");
  w.ins("xorwf " + pp0 + ",w");
  w.ins("bz $ - 6");
  w.ins("return");
}

}  // namespace kestra
