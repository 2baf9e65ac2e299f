// The 16-bit library writer: header, vectors, the requested routine blocks in
// their fixed order, the floating-point include and the start-up code.
#include "emit/bank_select.h"
#include "front_end/operand_lookup.h"
#include "library/frame/library_writer.h"
#include "library/frame/writer_18.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/library_inputs.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "target/core_target.h"
#include "target/serial_timing.h"

namespace kestra {

namespace {

// The registers the routines write as decimal addresses.
constexpr const char* kCoreRegisters[] = {
    "SSPCON2", "SSPSTAT", "SSPBUF",   "INTCON2", "FSR0L",    "FSR0H",   "INDF0",
    "FSR1L",   "FSR1H",   "INDF1",    "WREG",    "PREINC0",  "POSTINC0", "TBLPTRU",
    "TABLAT",  "TBLPTRL", "TBLPTRH",  "PCL",     "STATUS",   "PCLATH",  "PCLATU"};

struct FloatRequest18 {
  RequestFlag flag;
  const char* symbol;
};
// Each symbol for its own flag alone: the include selects what each needs.
constexpr FloatRequest18 kFloatRequests18[] = {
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

// The 16-bit core's banks: every one of them, and the access bank.
void write_device_equates(Writer18& w) {
  const auto& dev = w.ctx.dev;
  Write_Device_Equates(w.ctx, w.file,
                       "XTAL _CORE _MAXMEM _ADC _ADC_RES _EEPROM RAM_BANKS _USART _USB _FLASH");
  for (int n = 0; n < 16 && n < dev.Ram_Banks; ++n) {
    w.text(Bank_Equate(dec(n), false) + " = " + dec(dev.Bank_Start[n]));
    w.text(Bank_Equate(dec(n), true) + " = " + dec(dev.Bank_End[n]));
  }
  w.text(Bank_Equate("A", false) + " = " + dec(dev.Access_Ram_Start));
  w.text(Bank_Equate("A", true) + " = " + dec(dev.Access_Ram_End));
  w.text(std::string(kRamBank) + " = 0");
}

void write_float_requests(Writer18& w) {
  for (const auto& r : kFloatRequests18) {
    if (w.need.*r.flag == 0) continue;
    w.text(std::string(r.symbol) + " = 1");
    w.Float_Include_Needed = true;
  }
}

// Oscillator frequency in Hz: the code 3 is a 3.58 MHz crystal.
uint32_t oscillator_hz_18(uint32_t xtal) { return xtal == 3 ? 3579545u : xtal * 1000000u; }

// Sets the word count to a byte address given by an origin line.
void origin(Writer18& w, uint32_t byte_address) {
  w.text("\torg " + dec(byte_address));
  w.file.Library_Word_Count = byte_address / 2;
}

// The vectors' words leave room for a return after the jump.
void jump_to_handler(Writer18& w, InterruptVector vector) {
  const LibraryInputs& lib = w.ctx.lib;
  w.ins("goto " + lib.Vector_Target(vector));
  if (!lib.handlers(vector).may_have_none()) return;
  w.text(Vector_Symbols(vector).none);
  w.ins(No_Handler_Return(w.ctx));
}

void write_vectors(Writer18& w) {
  const auto& s = w.ctx.settings;
  const auto& drv = w.ctx.drv;
  const bool basic = w.ctx.dispatch.Basic_Interrupt_Declared;
  const uint32_t base = s.Bootloader_Low != 0 ? 512 : 0;
  // With room for a bootloader the routines start at the high vector even
  // when nothing is placed there; in low memory the origin is written anyway.
  const bool high_org_written = s.Bootloader_Low != 0 || s.Bootloader_Req != 0;
  if (s.Icd_Req != 0 && s.Bootloader_Low == 0) w.ins("nop");
  w.ins("goto Start@");
  if (high_org_written) origin(w, base + 8);
  if (drv.High_Interrupt_Used || basic) {
    if (!high_org_written) origin(w, base + 8);
    if (drv.High_Interrupt_Used) jump_to_handler(w, InterruptVector::High);
    else w.ins("return ");
  }
  if (drv.Low_Interrupt_Used || basic) {
    origin(w, base + 24);
    if (drv.Low_Interrupt_Used) jump_to_handler(w, InterruptVector::Low);
    else w.ins("return");
  }
}

void write_start_code_18(Writer18& w) {
  auto& ctx = w.ctx;
  const auto& s = ctx.settings;
  w.text("Start@ equ $");
  Write_Reset_Flags_Copy(w);
  Write_Float_Flags_Start(w);
  if (w.Clear_Bpf_At_Start) w.ins("clrf " + w.reg("BPF"));
  if (w.Clear_Bpfh_At_Start) w.ins("clrf " + w.reg("BPFH"));
  if (w.need.Usart_Used != 0) {
    Write_Register_Load(w, s.Hserial_Spbrg, "SPBRG");
    Write_Register_Load(w, s.Hserial_Txsta, "TXSTA");
    Write_Register_Load(w, s.Hserial_Rcsta, "RCSTA");
  }
  if (w.need.Hbus_Used != 0) {
    Write_Register_Load(w, 40, "SSPCON1");
    Write_Register_Load(w, s.Hbus_Bitrate, "SSPADD");
    w.ins("movlw 10000000b");
    w.ins("movwf " + w.address_of("SSPSTAT"));
  }
  Write_Graphic_Lcd_Start(w);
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
  const uint32_t x = ctx.dev.Xtal_Mhz ? ctx.dev.Xtal_Mhz : 1;
  const uint32_t baud = ctx.settings.Serial_Baud ? ctx.settings.Serial_Baud : 1;
  const bool code3 = x == 3;
  timing.Timeout_Unit = code3 ? 45u : (x * 50u) >> 2;
  // The same formula at 3.58 MHz, in kHz: -12.
  timing.Serin_Adjust = Mode_Adjust(Core_Target(ctx), x);
  timing.Serial_Bit_Time = Rs_Bit(Core_Target(ctx), x, baud).delay;
  timing.Sound_Delay = 50u - 224u / x;
  timing.Ms_Pass = code3 ? 990u : 1000u - (x / 2u + 36u) / x;
}

void Writer18::look_up_system_addresses() {
  Name_System_Variables(*this);
  Clear_Bpf_At_Start = has_register("BPF");
  Clear_Bpfh_At_Start = has_register("BPFH");
}

std::string Writer18::fill() const {
  return ctx.settings.Watchdog_Enabled != 0 ? "clrwdt" : "nop";
}

bool Write_Header_18(Writer18& w) {
  auto& ctx = w.ctx;
  auto& dev = ctx.dev;
  auto& s = ctx.settings;
  Write_Header_Opening(ctx, w.file, true);
  if (s.Pll_Req != 0) w.text(" #define PLL@REQ 1");
  if (s.Debug_Req != 0) w.text(" #define DEBUG@REQ 1");
  w.text("\tLIST  P = " + dev.Device_Name +
         ",f = INHX32 ,w = 2, x = on, r = DEC, mm = ON, n = 0, c = 255");
  // The device's register names: a missing file is reported here rather
  // than by the assembler.
  std::string kxd = Device_Description_File_Name(dev.Device_Name);
  kxd = kxd.substr(0, kxd.rfind('.')) + ".kxd";
  if (!Include_Support_File(ctx, w.file, kxd)) return false;
  write_device_equates(w);
  write_float_requests(w);
  Write_Default_Configuration(ctx, w.file);
  if (!Include_Support_File(ctx, w.file, "REG_LD16.INC")) return false;
  Write_System_Variable_Equates(ctx, w.file);
  w.look_up_system_addresses();
  Write_Serial_Constants(ctx, w.file, w.need, oscillator_hz_18(dev.Xtal_Mhz));
  Write_Eeprom_Data(ctx, w.file);
  return true;
}

uint32_t Write_Library_18(CompileContext& ctx) {
  return Write_Library_File<Writer18>(ctx, Write_Library_18);
}

uint32_t Write_Library_18(Writer18& w) {
  auto& ctx = w.ctx;
  auto& file = w.file;
  if (!Write_Header_18(w)) return 0;
  const auto& s = ctx.settings;
  origin(w, s.Bootloader_Low != 0 ? 512 : 0);
  if (s.Library_Option == 0) return 0;
  write_vectors(w);
  Run_Prepass(w, Routine_Order_18());
  Write_Routine_Blocks(w, Routine_Order_18());
  if (w.stopped) return 0;
  report_pending(w);
  if (w.Float_Include_Needed && !Include_Support_File(ctx, file, "FLM_SRC.INC")) return 0;
  write_start_code_18(w);
  return 0;
}

}  // namespace kestra
