/*
 * Drives the 14-bit library writer in-process and reads its output back as text. A test first
 * calls device(), which copies a device description into ctx, then adds variable records with
 * working_registers(), sys() or var(), sets request flags or settings in ctx, and calls write().
 * The reading methods open the written file again on each call: lines() splits it, code_lines()
 * cuts that at the origin and labels() filters the cut. harness() wraps the same file in a small
 * program for the assembler. All of them share ctx and dir.
 */
#include "library/library_14_fixture.h"

#include "driver/device_description.h"
#include "library/frame/library_writer.h"
#include "support/process.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/symbol_tables.h"

namespace fs = std::filesystem;

namespace library_test {

void Library14Test::SetUp() {
  dir = testing_support::Make_Temp_Dir("lib14");
  ctx.drv.Compile_Pass = 4;
  ctx.files.Source_File_Name = (dir / "prog.bas").string();
  ctx.files.Library_File_Name = (dir / "PROG.KVL").string();
  ctx.files.Inc_Folder = std::string(KESTRA_INC_DIR) + "/";
}

void Library14Test::TearDown() {
  // A failed test keeps its directory, so the written library and harness can still be inspected.
  if (!HasFailure()) fs::remove_all(dir);
}

void Library14Test::device(const std::string& name) {
  auto loaded = kestra::Load_Device_Description(KESTRA_INC_DIR, name);
  // A failed assertion leaves only device(), not the calling test, which then runs on with ctx.dev
  // unfilled.
  ASSERT_EQ(loaded.status, kestra::DeviceLoadStatus::Ok) << name;
  const auto& d = loaded.description;
  auto& dev = ctx.dev;
  dev.Device_Name = name;
  dev.Device_Core = d.Device_Core;
  dev.Ram_Capacity = d.Ram_Capacity;
  dev.Program_Memory_Size = d.Program_Memory_Size;
  dev.Code_Page_Count = d.Code_Page_Count;
  dev.Actual_Banks = d.Actual_Banks;
  dev.Device_Port_Count = d.Device_Port_Count;
  dev.Onboard_Adc = d.Onboard_Adc;
  dev.Adc_Resolution = d.Adc_Resolution;
  dev.Eeprom_Size = d.Eeprom_Size;
  dev.Eeprom_Address = d.Eeprom_Address;
  for (size_t k = 0; k < dev.Bank_Start.size(); ++k) {
    dev.Bank_Start[k] = d.Bank_Start[k];
    dev.Bank_End[k] = d.Bank_End[k];
  }
  dev.Ram_Banks = d.Ram_Banks;
  dev.Onboard_Uart = d.Onboard_Uart;
  dev.Onboard_Usb = d.Onboard_Usb;
  dev.Flash_Capable = d.Flash_Capable;
  dev.Mssp_Type = d.Mssp_Type;
  dev.Adc = d.Adc;
  dev.Assembler_Names = d.Assembler_Names;
  dev.Xtal_Mhz = 4;
  for (const auto& r : d.Hardware_Registers)
    var(r.name, uint32_t(r.address), kestra::kind::BYTE, kestra::var_kind::HARDWARE, false);
}

void Library14Test::sys(const std::string& name, uint32_t address) {
  var(name, address, kestra::kind::BYTE, kestra::var_kind::SYSTEM, false);
}

void Library14Test::var(const std::string& name, uint32_t address, int type, int var_kind,
                        bool listed, uint16_t size, const std::string& target) {
  kestra::Var_Record r;
  r.Var_Name = name;
  r.Var_Target = target.empty() ? name : target;
  r.Var_Address = address;
  r.Var_Type = kestra::Kind(type);
  r.Var_Size = size;
  r.Var_Kind = uint8_t(var_kind);
  r.Var_Listed = listed ? 1 : 0;
  ctx.sym.Var_Records.push_back(r);
}

void Library14Test::working_registers() {
  static const char* const kNames[] = {
      "BPF",  "BPFH", "GEN",  "GEN2", "GEN2H", "GEN3", "GEN3H", "GEN4", "GEN4H", "GENH",
      "GPR",  "PP0",  "PP0H", "PP1",  "PP1H",  "PP2",  "PP2H",  "PP3",  "PP3H",  "PP4",
      "PP4H", "PP5",  "PP5H", "PP6",  "PP6H",  "PP7",  "PP7H",  "PP7HH", "PP7HHH", "RPFH"};
  // Bank_Start is filled by device(), so that call must come first. The thirty names take
  // consecutive bytes: where bank 0 starts at 32 they fill 32 to 61.
  uint32_t a = ctx.dev.Bank_Start[0];
  for (const char* n : kNames) sys(n, a++);
}

uint32_t Library14Test::write() { return kestra::Write_Library_14(ctx); }

std::string Library14Test::text() const {
  return testing_support::Read_File(ctx.files.Library_File_Name);
}

Lines Library14Test::lines() const {
  Lines out;
  std::string t = text();
  size_t start = 0;
  while (start < t.size()) {
    size_t end = t.find("\r\n", start);
    if (end == std::string::npos) end = t.size();
    out.push_back(t.substr(start, end - start));
    // When the last piece has no line end, start moves past the size and ends the loop; a closing
    // line end adds no empty line.
    start = end + 2;
  }
  return out;
}

Lines Library14Test::code_lines() const {
  Lines all = lines();
  Lines out;
  bool on = false;
  for (const auto& l : all) {
    if (l == "\torg 0") on = true;
    if (on) out.push_back(l);
  }
  return out;
}

Lines Library14Test::labels() const {
  Lines out;
  for (const auto& l : code_lines()) {
    if (l.empty() || l[0] == '\t' || l[0] == ' ' || l[0] == ';') continue;
    // Lines with an equals sign define assembler constants, not entry labels.
    if (l.find('=') != std::string::npos) continue;
    out.push_back(l.substr(0, l.find_first_of(" \t")));
  }
  return out;
}

fs::path Library14Test::harness(const std::string& body) const {
  fs::path p = dir / "harness.asm";
  testing_support::Write_File(p, "NOLIST\r\n\t#include \"" + ctx.files.Library_File_Name +
                                     "\"\r\nLIST\r\n" + body + "\r\ntest_done\r\n\tgoto test_done\r\n\tEND\r\n");
  return p;
}

}  // namespace library_test
