// The 16-bit library writer: header, vectors, the requested routine blocks in
// their fixed order, the floating-point include and the start-up code.
#include "front_end/operand_lookup.h"
#include "library/library_writer.h"
#include "library/writer_18.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"

namespace kestra {

namespace {

std::string dec(uint32_t v) { return std::to_string(v); }

// The registers the routines write as decimal addresses.
constexpr const char* kCoreRegisters[] = {
    "SSPCON2", "SSPSTAT", "SSPBUF",   "INTCON2", "FSR0L",    "FSR0H",   "INDF0",
    "FSR1L",   "FSR1H",   "INDF1",    "WREG",    "PREINC0",  "POSTINC0", "TBLPTRU",
    "TABLAT",  "TBLPTRL", "TBLPTRH",  "PCL",     "STATUS",   "PCLATH",  "PCLATU"};

struct FloatRequest {
  RequestFlag flag;
  const char* symbol;
};
// Each symbol for its own flag alone: the include selects what each needs.
constexpr FloatRequest kFloatRequests[] = {
    {&LibraryRequestFlags::Need_TANEB_32, "TANEB@32_REQ"},
    {&LibraryRequestFlags::Need_TAEQB_32, "TAEQB@32_REQ"},
    {&LibraryRequestFlags::Need_TAGEB_32, "TAGEB@32_REQ"},
    {&LibraryRequestFlags::Need_TALEB_32, "TALEB@32_REQ"},
    {&LibraryRequestFlags::Need_TAGTB_32, "TAGTB@32_REQ"},
    {&LibraryRequestFlags::Need_TALTB_32, "TALTB@32_REQ"},
    {&LibraryRequestFlags::Need_FP_SUB, "FPS@32_REQ"},
    {&LibraryRequestFlags::Need_FP_ADD, "FPA@32_REQ"},
    {&LibraryRequestFlags::Need_FP_DIVIDE, "FPD@32_REQ"},
    {&LibraryRequestFlags::Need_FP_MULTIPLY, "FPM@32_REQ"},
    {&LibraryRequestFlags::Need_FLOAT_TO_DWORD, "INT@3232_REQ"},
    {&LibraryRequestFlags::Need_BYTE_TO_FLOAT, "FLO@0832U_REQ"},
    {&LibraryRequestFlags::Need_WORD_TO_FLOAT, "FLO@1632U_REQ"},
    {&LibraryRequestFlags::Need_DWORD_TO_FLOAT, "FLO@3232S_REQ"},
};

void write_device_equates(Writer18& w) {
  const auto& dev = w.ctx.dev;
  w.text("XTAL = " + dec(dev.Xtal_Mhz));
  w.text("_CORE = " + dec(dev.Device_Core));
  w.text("_MAXMEM = " + dec(dev.Program_Memory_Size));
  w.text("_ADC = " + dec(dev.Onboard_Adc));
  w.text("_ADC_RES = " + dec(dev.Adc_Resolution));
  w.text("_EEPROM = " + dec(dev.Eeprom_Size));
  w.text("RAM_BANKS = " + dec(dev.Ram_Banks));
  w.text("_USART = " + dec(dev.Onboard_Uart));
  w.text("_USB = " + dec(dev.Onboard_Usb));
  w.text("_FLASH = " + dec(dev.Flash_Capable));
  for (int n = 0; n < 16 && n < dev.Ram_Banks; ++n) {
    w.text("BANK" + dec(n) + "_START = " + dec(dev.Bank_Start[n]));
    w.text("BANK" + dec(n) + "_END = " + dec(dev.Bank_End[n]));
  }
  w.text("BANKA_START = " + dec(dev.Access_Ram_Start));
  w.text("BANKA_END = " + dec(dev.Access_Ram_End));
  w.text("ram_bank = 0");
}

// Runs while the header is written, so a flag first raised by a later step gets no symbol here.
// One hit is enough to make Write_Library_18 pull in FLM_SRC.INC after the routine blocks.
void write_float_requests(Writer18& w) {
  for (const auto& r : kFloatRequests) {
    if (w.need.*r.flag == 0) continue;
    w.text(std::string(r.symbol) + " = 1");
    w.Float_Include_Needed = true;
  }
}

// Oscillator frequency in Hz: the code 3 is a 3.58 MHz crystal.
uint32_t oscillator_hz(uint32_t xtal) { return xtal == 3 ? 3579545u : xtal * 1000000u; }

// Turns declared rates into register values and stores them back in the settings, where
// write_start_code reads them. It has to run before the start code, and only once: a second pass
// would take the SSPADD value for a rate.
void write_serial_constants(Writer18& w) {
  auto& s = w.ctx.settings;
  const uint32_t xtal = w.ctx.dev.Xtal_Mhz;
  if (!s.Hserial_Spbrg_Declared() && s.Hserial_Baud != 0) {
    const uint32_t ratio = oscillator_hz(xtal) / s.Hserial_Baud;
    // Bit 2 of TXSTA selects the divisor 16 instead of 64, and adding half the divisor rounds to
    // nearest. At 20 MHz and 9600 baud the ratio is 2083: (2083 + 8) >> 4 is 130, giving 129,
    // while (2083 + 32) >> 6 is 33, giving 32.
    s.Hserial_Spbrg = (s.Hserial_Txsta & 4) ? ((ratio + 8) >> 4) - 1 : ((ratio + 32) >> 6) - 1;
  }
  if (s.Hserial_Parity_Declared()) {
    w.need.Need_hs_par = 1;
    w.text("HSERIAL_PARITY = 1");
  }
  if (w.need.Need_HRSOUT == 1 || w.need.Need_HRSIN == 1) {
    w.text("HSERIAL_SPBRG = " + dec(s.Hserial_Spbrg));
    w.text("HSERIAL_TXSTA = " + dec(s.Hserial_Txsta));
    w.text("HSERIAL_RCSTA = " + dec(s.Hserial_Rcsta));
    w.text("HSERIAL_BAUD = " + dec(s.Hserial_Baud));
  }
  // I2C: a declared rate in kbit/s becomes the SSPADD value (the code 3
  // counts as 3 MHz here).
  if (s.Hbus_Bitrate_Declared() && s.Hbus_Bitrate != 0)
    s.Hbus_Bitrate = xtal * 1000u / (s.Hbus_Bitrate * 4u) - 1;
}

// Sets the word count to a byte address given by an origin line.
void origin(Writer18& w, uint32_t byte_address) {
  w.text("\torg " + dec(byte_address));
  // Set rather than added to, so a gap skipped by an origin counts as used. An instruction word is
  // two bytes: byte 520 becomes word 260.
  w.file.Library_Word_Count = byte_address / 2;
}

// Places the reset, high and low vectors at base, base + 8 and base + 24: 0, 8 and 24, or 512, 520
// and 536 with Bootloader_Low set. A handler's goto takes precedence over the bare return. With no
// interrupt and neither bootloader setting, no origin is written and the routines follow the reset
// goto directly.
void write_vectors(Writer18& w) {
  const auto& s = w.ctx.settings;
  const auto& drv = w.ctx.drv;
  const bool basic = w.ctx.dispatch.Basic_Interrupt_Declared;
  const uint32_t base = s.Bootloader_Low != 0 ? 512 : 0;
  // With room for a bootloader the routines start at the high vector even
  // when nothing is placed there; in low memory the origin is written anyway.
  const bool high_org_written = s.Bootloader_Low != 0 || s.Bootloader_Req != 0;
  // The nop moves the two-word goto to bytes 2 to 5, still short of the high vector at byte 8.
  if (s.Icd_Req != 0 && s.Bootloader_Low == 0) w.ins("nop");
  w.ins("goto Start@");
  if (high_org_written) origin(w, base + 8);
  if (drv.High_Interrupt_Used || basic) {
    if (!high_org_written) origin(w, base + 8);
    if (drv.High_Interrupt_Used) w.ins("goto " + drv.High_Interrupt_Label);
    else w.ins("return ");
  }
  if (drv.Low_Interrupt_Used || basic) {
    origin(w, base + 24);
    if (drv.Low_Interrupt_Used) w.ins("goto " + drv.Low_Interrupt_Label);
    else w.ins("return");
  }
}

// Emits the code that the reset vector's goto reaches. It ends without a jump, so execution runs
// on into whatever is assembled next; it must stay the last thing the library writes.
void write_start_code(Writer18& w) {
  auto& ctx = w.ctx;
  const auto& s = ctx.settings;
  w.text("Start@ equ $");
  std::string fp_flags = "_FP_FLAGS";
  if (Find_Variable(ctx, false, fp_flags)) {
    w.ins("bsf _FP_FLAGS,6");
    w.ins("bsf _FP_FLAGS,7");
  }
  // RAM is undefined after power-on. PRINT tests BPF bit 1 for an initialised display and bit 0
  // for a pending command, so a stray bit could skip the initialisation or turn the first
  // character into a command.
  if (w.Clear_Bpf_At_Start) w.ins("clrf " + w.reg("BPF"));
  if (w.Clear_Bpfh_At_Start) w.ins("clrf " + w.reg("BPFH"));
  auto load = [&](uint32_t value, const std::string& reg) {
    w.ins("movlw " + dec(value));
    w.ins("movwf " + w.address_of(reg));
  };
  if (w.need.Usart_Used != 0) {
    load(s.Hserial_Spbrg, "SPBRG");
    load(s.Hserial_Txsta, "TXSTA");
    load(s.Hserial_Rcsta, "RCSTA");
  }
  if (w.need.Hbus_Used != 0) {
    load(40, "SSPCON1");
    // Already converted by write_serial_constants when a nonzero rate was declared: 100 kbit/s at
    // 20 MHz gives 20000 / 400 - 1 = 49.
    load(s.Hbus_Bitrate, "SSPADD");
    w.ins("movlw 10000000b");
    w.ins("movwf " + w.address_of("SSPSTAT"));
  }
  if (s.Lcd_Type == 1) {
    if (ctx.lib.Glcd_Font_Used) w.ins("clrf GLCD_FONT");
    if (ctx.lib.Glcd_Effects_Used) w.ins("clrf GLCD_FLAG");
  }
}

// A block the generators asked for that this build does not write yet: an
// error the user sees, in place of an undefined label at assembly.
void report_pending(Writer18& w) {
  for (std::string_view label : w.pending) {
    w.ctx.buf.ErrorMemo.push_back("The 16-bit library routine " + std::string(label) +
                                  " is not available yet");
    w.ctx.drv.Error_Count++;
  }
}

}  // namespace

Writer18::Writer18(CompileContext& c, LibraryFile& f) : RoutineWriter(c, f) {
  for (const char* name : kCoreRegisters) {
    std::string n = name;
    if (Find_Variable(ctx, false, n)) name_register(name, Variable_Address(ctx, name));
  }
  // A crystal or baud rate of 0 is replaced by 1 to keep the divisions below defined.
  const uint32_t x = ctx.dev.Xtal_Mhz ? ctx.dev.Xtal_Mhz : 1;
  const uint32_t baud = ctx.settings.Serial_Baud ? ctx.settings.Serial_Baud : 1;
  const bool code3 = x == 3;
  // The formula is 12.5 per MHz: 20 MHz gives 250, and 3.58 MHz would give 44.75, hence 45 for the
  // code 3.
  timing.Timeout_Unit = code3 ? 45u : (x * 50u) >> 2;
  // The same formula at 3.58 MHz, in kHz: -12.
  timing.Serin_Adjust = code3 ? 20u - (1790u + 116000u) / 3580u : 20u - (x / 2u + 116u) / x;
  // The bit period in microseconds less the time of 52 crystal clocks, with x / 2 rounding to
  // nearest: 9600 baud at 20 MHz gives 104 - 3 = 101.
  timing.Serial_Bit_Time = 1000000u / baud - (code3 ? 15u : (x / 2u + 52u) / x);
  timing.Sound_Delay = 50u - 224u / x;
  // A millisecond less the time of 36 crystal clocks, rounded the same way: 998 at 20 MHz.
  timing.Ms_Pass = code3 ? 990u : 1000u - (x / 2u + 36u) / x;
}

void Writer18::look_up_system_addresses() {
  static const char* const kNames[] = {
      "GPR",  "BPF",   "BPFH", "GEN",  "GENH", "GEN2", "GEN2H", "GEN3", "GEN3H",
      "GEN4", "GEN4H", "PP0",  "PP0H", "PP1",  "PP1H", "PP2",   "PP2H", "PP3",
      "PP3H", "PP4",   "PP4H", "PP5",  "PP5H", "PP6",  "PP6H",  "PP7",  "PP7H"};
  for (const char* name : kNames) {
    std::string n = name;
    if (Find_Variable(ctx, false, n)) name_register(name, Variable_Address(ctx, name));
  }
  // Only names found in the variable table were registered above, so the start code clears these
  // two only in programs that have them.
  Clear_Bpf_At_Start = has_register("BPF");
  Clear_Bpfh_At_Start = has_register("BPFH");
}

// Both instructions take one word and one cycle, so the choice leaves the timing of a routine
// unchanged while the watchdog gets its clear.
std::string Writer18::fill() const {
  return ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : "nop";
}

bool Write_Header_18(Writer18& w) {
  auto& ctx = w.ctx;
  auto& dev = ctx.dev;
  auto& s = ctx.settings;
  w.text("LIST");
  Write_Debugger_File_Block(ctx, w.file);
  Write_Variable_Listing(ctx, w.file);
  w.text("NOLIST");
  w.text("");
  w.text("LIST");
  if (ctx.lib.Config_Used) w.text(" #define CONFIG_REQ 1");
  if (s.Watchdog_Enabled != 0) w.text(" #define WATCHDOG_REQ 1");
  if (s.Pll_Req != 0) w.text(" #define PLL@REQ 1");
  if (s.Debug_Req != 0) w.text(" #define DEBUG@REQ 1");
  w.text("\tLIST  P = " + dev.Device_Name +
         ",f = INHX32 ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255");
  // The device's register names: a missing file is reported here rather
  // than by the assembler.
  std::string kxd = Device_Description_File_Name(dev.Device_Name);
  // Swaps the extension of the description file's name; a name without a dot is kept whole and
  // gets .kxd appended.
  kxd = kxd.substr(0, kxd.rfind('.')) + ".kxd";
  if (!Include_Support_File(ctx, w.file, kxd)) return false;
  write_device_equates(w);
  write_float_requests(w);
  Write_Default_Configuration(ctx, w.file);
  if (!Include_Support_File(ctx, w.file, "REG_LD16.INC")) return false;
  Write_System_Variable_Equates(ctx, w.file);
  w.look_up_system_addresses();
  write_serial_constants(w);
  if (ctx.lib.Eeprom_Data_Used) {
    // This moves the assembler's origin but not the word count. Write_Library_18 sets a new origin
    // right after the header, without which the vectors would follow the EEPROM data.
    w.text("\tOrg " + dec(dev.Eeprom_Address));
    for (uint32_t v : ctx.lib.Eeprom_Data_Values) w.text("\tDE " + dec(v));
  }
  return true;
}

uint32_t Write_Library_18(CompileContext& ctx) {
  LibraryFile file;
  if (!file.open(ctx)) return 0;
  Writer18 w(ctx, file);
  return Write_Library_18(w);
}

// Every path returns 0, so the result does not tell a complete library from one cut short. The
// pre-pass walks the same order as the writing pass and comes before it.
uint32_t Write_Library_18(Writer18& w) {
  auto& ctx = w.ctx;
  auto& file = w.file;
  if (!Write_Header_18(w)) return 0;
  const auto& s = ctx.settings;
  origin(w, s.Bootloader_Low != 0 ? 512 : 0);
  // With the option at 0 the file ends after the header and the origin, with no vectors, routines
  // or start code.
  if (s.Library_Option == 0) return 0;
  write_vectors(w);
  Run_Prepass(w, Routine_Order_18());
  Write_Routine_Blocks(w, Routine_Order_18());
  if (w.stopped) return 0;
  report_pending(w);
  if (w.Float_Include_Needed && !Include_Support_File(ctx, file, "FLM_SRC.INC")) return 0;
  write_start_code(w);
  return 0;
}

}  // namespace kestra
