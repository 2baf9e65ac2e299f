// The 14-bit library writer: header, vectors, the requested routine blocks in
// their fixed order, the floating-point include and the start-up code.
#include <initializer_list>
#include <utility>

#include "state/context.h"
#include "front_end/operand_lookup.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_14.h"
#include "target/core_target.h"
#include "target/serial_timing.h"

namespace kestra {

namespace {

// Standard addresses of the core registers, for a table without them.
uint32_t core_register(const std::string& name) {
  if (name == "INDF") return 0;
  if (name == "PCL") return 2;
  if (name == "STATUS") return 3;
  if (name == "FSR") return 4;
  // Any name but the four above gets 10, so this is right only for the five names the constructor
  // passes.
  return 10;  // PCLATH
}

void write_reset_vector(Writer14& w) {
  auto& s = w.ctx.settings;
  // The bootloader form opens with its own nop, so with both settings on just one is written.
  if (s.Icd_Req != 0 && s.Bootloader_Req == 0) w.ins("nop");
  if (s.Bootloader_Req != 0) {
    // Fixed four words: a bootloader replaces them and jumps on to Start@.
    w.ins("nop");
    // The page load takes two words, so two nops stand in for it here: 1 + 2 + 1 = 4 words either
    // way, with the goto at address 3.
    if (w.ctx.dev.Code_Page_Count <= 1) {
      w.ins("nop");
      w.ins("nop");
    } else {
      w.ins("movlw high Start@");
      w.ins("movwf " + w.reg("PCLATH"));
    }
    w.ins("goto Start@");
    w.text("\torg 4");
    w.file.Library_Word_Count = 4;
  } else {
    w.ins("goto Start@");
  }
}

// The count is set to the address, not added to: after a lone goto it steps from 1 to 4, taking in
// the skipped words 1 to 3.
void interrupt_org(Writer14& w) {
  if (w.ctx.settings.Bootloader_Req != 0) return;  // the reset vector wrote it
  w.text("\torg 4");
  w.file.Library_Word_Count = 4;
}

void write_interrupt_vector(Writer14& w) {
  auto& ctx = w.ctx;
  const bool pages = ctx.dev.Code_Page_Count > 1;
  if (ctx.drv.Interrupt_Declared) {
    interrupt_org(w);
    if (ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
    // W goes first, into the bank the program had selected: WSAVE lies in
    // RAM that every bank reaches (see the RAM arrangement).
    w.ins("movwf wsave");
    // STATUS is read before the clrf, which selects bank 0 for the saves that follow and leaves W
    // alone. PCLATH must likewise be saved before the target's page overwrites it.
    w.ins("movfw " + w.reg("STATUS"));
    w.ins("clrf " + w.reg("STATUS"));
    w.ins("movwf ssave");
    if (pages) {
      w.ins("movfw " + w.reg("PCLATH"));
      w.ins("movwf psave");
    }
    if (ctx.settings.Fsr_Context_Save != 0) {
      w.ins("movfw " + w.reg("FSR"));
      w.ins("movwf fsrsave");
    }
    const std::string target = ctx.lib.Vector_Target(InterruptVector::High);
    if (pages) {
      w.ins("movlw high " + target);
      w.ins("movwf " + w.reg("PCLATH"));
    }
    w.ins("goto " + target);
    if (!ctx.lib.handlers(InterruptVector::High).may_have_none()) return;
    // A build that keeps no handler: the entry undone.
    w.text(Vector_Symbols(InterruptVector::High).none);
    if (ctx.settings.Fsr_Context_Save != 0) {
      w.ins("movfw fsrsave");
      w.ins("movwf " + w.reg("FSR"));
    }
    if (pages) {
      w.ins("movfw psave");
      w.ins("movwf " + w.reg("PCLATH"));
    }
    // STATUS comes back last of the registers because it may leave bank 0. After it only swapf may
    // load W, as movf would change the Z flag. The two swaps cancel out: 3Ah becomes A3h in wsave,
    // then 3Ah in W.
    w.ins("movfw ssave");
    w.ins("movwf " + w.reg("STATUS"));
    w.ins("swapf wsave,f");
    w.ins("swapf wsave,w");
    w.ins(No_Handler_Return(ctx));
  } else if (ctx.dispatch.Basic_Interrupt_Declared) {
    interrupt_org(w);
    // Return, not retfie: interrupts stay off until the BASIC handler ran.
    w.ins("return");
  }
}

// Returns false when FL14SC.INC is missing.
bool write_float_include(Writer14& w) {
  auto& ctx = w.ctx;
  const std::string path = Support_File_Path(ctx, "FL14SC.INC");
  if (path.empty()) {
    Report_Missing_Support_File(ctx, "FL14SC.INC");
    return false;
  }
  // A reference: the subtraction below lowers the device's own memory size, so later readers see
  // the space under the include.
  auto& memory = ctx.dev.Program_Memory_Size;
  if (memory <= 2048 || uint32_t(w.Float_Library_Size) + w.words() <= 2048) {
    w.counted(Include_Line(path), w.Float_Library_Size);
    return true;
  }
  // It would cross the end of page 0: the top 1023 words take it.
  ctx.drv.Float_Library_High = true;
  // An assembler variable keeps the current address so that the routines resume there. With 8192
  // words the include goes to 7169, and its size is not added to the library's count.
  w.text("org@thispoint = $");
  memory -= 1023;
  w.text("\torg " + dec(memory));
  w.text(Include_Line(path));
  w.text("\torg org@thispoint");
  return true;
}


// Loads each register (W from its literal), selecting the register's bank
// from its address with RP0 and RP1, then returns to bank 0.
void load_registers(Writer14& w, std::initializer_list<std::pair<std::string, const char*>> rows) {
  const CoreTarget& core = Core_Target(w.ctx);
  int bank = 0;
  // Writes only the bank bits that change, counting on bank 0 at entry. From bank 1 to 3, 1 ^ 3 =
  // 2, so just STATUS bit 6 is set. These bit instructions leave W as it was.
  auto select = [&](int to) {
    for (int bit : {0, 1})
      if (((bank ^ to) >> bit) & 1)
        w.ins(((to >> bit) & 1 ? "bsf " : "bcf ") + w.reg("STATUS") + "," + dec(5u + bit));
    bank = to;
  };
  for (const auto& [literal, reg] : rows) {
    std::string name = reg;
    select(Find_Variable(w.ctx, false, name) ? core.bank_of(Variable_Address(w.ctx, reg)) : 0);
    w.ins("movlw " + literal);
    w.ins("movwf " + w.address_of(reg));
  }
  select(0);
}

void write_serial_setup(Writer14& w) {
  auto& s = w.ctx.settings;
  const bool usart = w.need.Usart_Used != 0, hbus = w.need.Hbus_Used != 0;
  const std::string spbrg = dec(s.Hserial_Spbrg), txsta = dec(s.Hserial_Txsta),
                    rcsta = dec(s.Hserial_Rcsta), sspadd = dec(s.Hbus_Bitrate),
                    sspstat = "10000000b", sspcon = "40";
  // With both in use the rows are interleaved, so registers that share a bank stand together and
  // need fewer bank switches.
  if (usart && hbus)
    load_registers(w, {{spbrg, "SPBRG"},
                       {txsta, "TXSTA"},
                       {sspadd, "SSPADD"},
                       {sspstat, "SSPSTAT"},
                       {rcsta, "RCSTA"},
                       {sspcon, "SSPCON"}});
  else if (usart)
    load_registers(w, {{spbrg, "SPBRG"}, {txsta, "TXSTA"}, {rcsta, "RCSTA"}});
  else if (hbus)
    load_registers(w, {{sspcon, "SSPCON"}, {sspadd, "SSPADD"}, {sspstat, "SSPSTAT"}});
}

void write_start_code(Writer14& w) {
  auto& ctx = w.ctx;
  w.label("Start@");
  Write_Reset_Flags_Copy(w);
  Write_Float_Flags_Start(w);
  if (w.Bpf_Used) w.ins("clrf " + w.reg("BPF"));
  write_serial_setup(w);
  for (auto [wanted, word] : {std::pair{ctx.lib.Osccal_At_1023, "1023"},
                              std::pair{ctx.lib.Osccal_At_2047, "2047"}}) {
    if (!wanted) continue;
    // The call lands on the top word of program memory, a retlw that brings the calibration back
    // in W. OSCCAL lies in bank 1, hence the switch around the store.
    w.ins(std::string("call ") + word);
    w.ins("bsf " + w.reg("STATUS") + ",5");
    w.ins("movwf OSCCAL");
    w.ins("bcf " + w.reg("STATUS") + ",5");
  }
  Write_Graphic_Lcd_Start(w);
}

}  // namespace

Writer14::Writer14(CompileContext& c, LibraryFile& f) : RoutineWriter(c, f) {
  for (const char* name : {"INDF", "PCL", "STATUS", "FSR", "PCLATH"}) {
    std::string n = name;
    name_register(name, Find_Variable(ctx, false, n) ? Variable_Address(ctx, name)
                                                     : core_register(name));
  }

  const auto& dev = ctx.dev;
  const uint32_t xtal = dev.Xtal_Mhz ? dev.Xtal_Mhz : 1;
  const uint32_t baud = ctx.settings.Serial_Baud ? ctx.settings.Serial_Baud : 1;
  // Integer division: at 4 MHz this is 1000 - 9 = 991, at 20 MHz 1000 - 1 = 999. The substitute of
  // 1 for an unset clock avoids dividing by zero.
  timing.Ms_Delay = 1000u - 36u / xtal;
  timing.Sound_Period = 50u - 224u / xtal;
  timing.Timeout_Count = (xtal * 50u) >> 2;
  timing.Serial_Bit_Delay = Rs_Bit(Core_Target(ctx), dev.Xtal_Mhz, baud).delay;

  // The macros write no page bits up to width 3, PCLATH bit 3 at 4, and bits 3 and 4 at 8. Three
  // pages already need both bits.
  switch (dev.Code_Page_Count) {
    case 1: Page_Select_Width = 2; break;
    case 2: Page_Select_Width = 4; break;
    case 3:
    case 4: Page_Select_Width = 8; break;
    default: Page_Select_Width = 0; break;
  }
}

// The header calls this once the system variables have their equates; Bpf_Used then makes the
// start code clear BPF.
void Writer14::look_up_system_addresses() {
  Name_System_Variables(*this);
  if (has_register("BPF")) Bpf_Used = true;
}

void Write_Float_Include(Writer14& w) {
  if (w.Float_Requested && !write_float_include(w)) {
    w.stopped = true;
    return;
  }
  // Write_Library_14 returns this figure. It includes the float words only when the include stayed
  // in page 0.
  w.Library_Size = w.words();
}

uint32_t Write_Library_14(CompileContext& ctx) {
  return Write_Library_File<Writer14>(ctx, Write_Library_14);
}

uint32_t Write_Library_14(Writer14& w) {
  auto& ctx = w.ctx;
  auto& file = w.file;
  if (auto failed = Write_Header_14(w)) {
    file.close();
    return *failed;
  }

  file.Library_Word_Count = 0;
  // Must precede the vectors, which choose their form by this setting.
  if (ctx.dev.Flash_Capable == 0) ctx.settings.Bootloader_Req = 0;
  w.text("\torg 0");
  if (ctx.settings.Library_Option == 0) return file.Library_Word_Count;

  write_reset_vector(w);
  write_interrupt_vector(w);
  // Runs before any block is written, since a routine may be requested by one that stands after it
  // in the order.
  Run_Prepass(w, Routine_Order_14());
  Write_Routine_Blocks(w, Routine_Order_14());
  if (w.stopped) {
    // The same value that the header returns when a support file is missing.
    file.Library_Word_Count = 10;
    return 10;
  }
  write_start_code(w);
  return w.Library_Size;
}

}  // namespace kestra
