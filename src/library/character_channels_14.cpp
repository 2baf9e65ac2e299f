// The character dispatchers of the 14-bit library: ch@snd hands the
// character in W to the output routine that BPFH selects, ch@rcv fetches
// one from the input routine whose code RPFH holds. Each only jumps to the
// routines whose statements are in the program; a channel byte that selects
// none of them returns at once instead of running into the next routine.
#include <string>

#include "state/context.h"
#include "state/library_inputs.h"
#include "library/serial_steps.h"
#include "library/writer_14.h"

namespace kestra {

namespace {

// The memory channel: W to or from INDF, FSR advanced. The number
// routines leave through i@nt, which clears IRP between two characters: a
// channel byte whose bit 0 is set (`irp_bit_in`) sets it again.
void memory_channel(Writer14& w, bool set_carry, const std::string& test, bool store,
                    const std::string& irp_bit_in = "") {
  if (set_carry) w.ins("setc");
  w.ins(test);
  w.ins("return");
  if (!irp_bit_in.empty()) {
    w.ins("btfsc " + irp_bit_in + ",0");
    w.ins("bsf " + w.reg("STATUS") + ",7");
  }
  w.ins(store ? "movwf " + w.reg("INDF") : "movfw " + w.reg("INDF"));
  w.ins("incf " + w.reg("FSR") + ",f");
  w.ins("return");
}

}  // namespace

bool Input_Carry_14(const Writer14& w) { return Serial_Input_Carry(w); }

void Write_ch_snd(Writer14& w) {
  const std::string bpfh = w.address_of("BPFH");
  w.label("ch@snd");
  Serial_Send_Channels(w, bpfh);
  if (w.ctx.lib.Chr_To_Array_Used)
    memory_channel(w, w.need.Need_sro_t != 0, "btfss " + bpfh + ",1", true,
                   w.ctx.lib.Chr_To_Upper_Array ? bpfh : "");
  else
    w.ins("return");  // a channel byte that selects nothing written
}

void Write_ch_rcv(Writer14& w) {
  const std::string rpfh = w.address_of("RPFH");
  w.label("ch@rcv");
  Serial_Receive_Channels(w, rpfh, true);
  const auto& n = w.need;
  if (n.Need_valdec_32 || n.Need_valhex_32 || n.Need_valbin_32)
    memory_channel(w, Input_Carry_14(w), "btfss " + rpfh + ",7", false);
  else
    w.ins("return");  // a source code that selects nothing written
}

}  // namespace kestra
