// The 12-bit library writer: header, macros, reset vector, the requested
// routine blocks in their fixed order, the common exit and the start-up
// code. The result is the number of words from address 0 to Start@, which
// the driver holds against the 256 words a CALL can reach.
#include "emit/emitter_reset.h"
#include "front_end/operand_lookup.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_12.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"

namespace kestra {

namespace {

// Standard addresses of the core registers, for a table without them.
uint32_t core_register_12(const std::string& name) {
  if (name == "INDF") return 0;
  if (name == "PCL") return 2;
  if (name == "STATUS") return 3;
  return 4;  // FSR
}

// The core starts at the top word and runs on into address 0. The top word
// holds the oscillator's calibration: it is written only when the program
// gives SET_OSCCAL a value, and left as it is otherwise.
void write_reset_vector_12(Writer12& w) {
  const auto& lib = w.ctx.lib;
  if (lib.Osccal_Used) {
    for (auto [wanted, top] :
         {std::pair{lib.Osccal_At_511, 511}, std::pair{lib.Osccal_At_1023, 1023},
          std::pair{lib.Osccal_At_2047, 2047}}) {
      if (!wanted) continue;
      w.text("\torg\t" + dec(uint32_t(top)));
      w.text("\tmovlw " + dec(lib.Osccal_Value));
    }
    w.text("\torg 0");
    w.ins("movwf OSCCAL");
  } else {
    w.text("\torg\t0");
  }
  w.ins("goto Start@");
}

void write_start_code_12(Writer12& w) {
  const std::string fsr = w.reg("FSR"), status = w.reg("STATUS");
  w.text("Start@ equ $");
  w.ins("clrf " + fsr);
  Write_Reset_Flags_Copy(w);
  // A watchdog wake-up from SLEEP keeps the directions it slept with: it
  // reloads OPTION and TRIS from the shadows before anything sets them.
  if (w.Sleep_Code_Written) {
    w.ins("btfsc " + status + ",NOT_TO");
    w.ins("goto W@U");
    w.ins("btfsc " + status + ",NOT_PD");
    w.ins("goto W@U");
    w.ins("movfw " + w.Option_Shadow);
    w.ins("option");
    for (const auto& p : w.ports) {
      w.ins("movfw " + p.shadow);
      w.ins("tris " + p.port);
    }
    w.ins("retlw 0");
    w.label("W@U");
  }
  w.ins("movlw 255");
  for (const auto& p : w.ports) w.ins("movwf " + p.shadow);
  w.ins("movwf " + w.Option_Shadow);
  if (w.Clear_Bpf_At_Start) w.ins("clrf " + w.reg("BPF"));
  if (w.need.Need_go_sub != 0) {
    w.ins("movlw " + w.Stack_Start);
    w.ins("movwf " + w.Stack_Pointer);
  }
}

}  // namespace

Writer12::Writer12(CompileContext& c, LibraryFile& f) : RoutineWriter(c, f) {
  for (const char* name : {"INDF", "PCL", "STATUS", "FSR"}) {
    std::string n = name;
    name_register(name,
                  Find_Variable(ctx, false, n) ? Variable_Address(ctx, name) : core_register_12(name));
  }
  Memory = uint32_t(ctx.dev.Program_Memory_Size);
  const uint32_t xtal = ctx.dev.Xtal_Mhz ? ctx.dev.Xtal_Mhz : 1;
  Ms_Delay = 1000u - 36u / xtal;
}

void Writer12::look_up_system_addresses() {
  static const char* const kNames[] = {
      "TRISA", "TRISB", "TRISC", "OPTION_REG", "BPF", "GPR",  "GEN", "GENH", "PP0",  "PP0H",
      "PP1",   "PP1H",  "PP2",   "PP2H",       "PP3", "PP3H", "PP4", "S@ST", "S@STP"};
  for (const char* name : kNames) {
    std::string n = name;
    if (Find_Variable(ctx, false, n)) name_register(name, Variable_Address(ctx, name));
  }
  Option_Shadow = reg("OPTION_REG");
  Stack_Start = reg("S@ST");
  Stack_Pointer = reg("S@STP");

  // GPIO is port B to the library: its shadow is TRISB. Every 12-bit
  // device has port B (or GPIO), so its shadow is always there.
  const auto& emit = ctx.emit;
  const std::pair<bool, const char*> shadowed[] = {
      {emit.Tris_Shadow_A, "A"}, {emit.Tris_Shadow_B, "B"}, {emit.Tris_Shadow_C, "C"}};
  for (auto [on, letter] : shadowed) {
    const std::string l = letter;
    if (!on && l != "B") continue;
    std::string port = "PORT" + l;
    if (l == "B" && !Find_Variable(ctx, false, port)) port = "GPIO";
    ports.push_back({l, address_of(port), reg("TRIS" + l)});
  }
}

void Writer12::tris_num_bit(const std::string& label, int value, const std::string& port,
                            uint32_t bit) {
  if (!label.empty()) this->label(label);
  counted("\ttris_num_bit " + std::to_string(value) + "," + port + "," + std::to_string(bit), 3);
}

void Writer12::tris_num_byte(int value, const std::string& port) {
  counted("\ttris_num_byte " + std::to_string(value) + "," + port, 3);
}

void Writer12::tris_byte_wreg(const std::string& port) { counted("\ttris_byte_wreg " + port, 1); }

void Writer12::tris_wreg_byte(const std::string& port) { counted("\ttris_wreg_byte " + port, 2); }

std::string Writer12::fill() const { return ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : "nop"; }

uint32_t Write_Library_12(CompileContext& ctx) {
  LibraryFile file;
  if (!file.open(ctx)) return 0;
  Writer12 w(ctx, file);
  return Write_Library_12(w);
}

uint32_t Write_Library_12(Writer12& w) {
  auto& file = w.file;
  Write_Header_12(w);
  Write_Macros_12(w);
  file.Library_Word_Count = 0;
  write_reset_vector_12(w);
  Write_Routine_Blocks(w, Routine_Order_12());
  if (w.stopped) {
    file.close();
    return file.Library_Word_Count;
  }
  // A routine the program calls that this build does not write yet.
  for (std::string_view label : w.pending) {
    w.ctx.buf.ErrorMemo.push_back("The 12-bit library routine " + std::string(label) +
                                  " is not available yet");
    w.ctx.drv.Error_Count++;
  }
  const uint32_t size = file.Library_Word_Count;
  write_start_code_12(w);
  file.close();
  return size;
}

}  // namespace kestra
