/*
 * Feeds program lines held in memory to the compiler's statement code and collects what it
 * reports. The setters in the header only store values; run copies the device settings into ctx,
 * and fill_table reads the extra names, so they must be called before run. One ctx lives through
 * all three passes, so what a pass leaves there is what the next one starts from, apart from what
 * the pass reset and the refilled table replace.
 */
#include "statements/settings_fixture.h"

#include <cctype>

#include "driver/passes.h"
#include "driver/line_reader.h"
#include "front_end/operand_lookup.h"
#include "front_end/scanner.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "statements/core/settings_statements.h"
#include "support/report_lines.h"

namespace settings_test {

using namespace kestra;

void SettingsTest::fill_table() {
  Clear_Variable_Table(ctx);
  const char* registers[] = {"PORTA", "PORTB", "PORTC", "PORTD", "PORTE", "GPIO", "STATUS"};
  uint32_t address = 5;
  auto add = [&](const std::string& name) {
    // Set before each entry, so PORTA is added with 5, PORTB with 6 and STATUS with 11; the extra
    // names carry on from 12.
    ctx.sym.Next_Ram_Address = address++;
    Add_Variable_Entry(ctx, name, var_kind::HARDWARE);
  };
  for (const char* r : registers) add(r);
  for (const auto& name : extra_) add(name);
  for (const auto& name : words_) {
    ctx.sym.Next_Ram_Address = address++;
    Add_Variable_Entry(ctx, name, var_kind::USER, Kind::WORD);
  }
  // Back to a fixed value, so that the number of extra names does not move what the program's own
  // lines declare.
  ctx.sym.Next_Ram_Address = 0x20;
}

Lines SettingsTest::run(const Lines& program) {
  ctx.dev.Device_Core = core_;
  ctx.dev.Device_Port_Count = ports_;
  ctx.dev.Flash_Capable = flash_;
  ctx.dev.Ram_Capacity = 68;
  ctx.drv.Device_Declared = true;
  ctx.Current_File_Name = "PROG.BAS";
  for (int pass = 2; pass <= 4; ++pass) {
    ctx.drv.Compile_Pass = pass;
    Reset_Pass_State(ctx);
    if (pass == 2) ctx.dev.Xtal_Mhz = 4;
    // Pass 4 keeps the table as pass 3 left it, with the names the program itself added; filling
    // it again would clear those.
    if (pass < 4) fill_table();
    for (size_t i = 0; i < program.size(); ++i) {
      const std::string& text = program[i];
      auto& s = ctx.scan;
      s.Source_Line_Raw = text;
      s.Line_Text = text;
      // The cast keeps toupper defined for bytes above 127. Source_Line_Raw keeps the case as
      // written.
      for (char& c : s.Line_Text) c = char(std::toupper(static_cast<unsigned char>(c)));
      s.Line_Length = uint32_t(text.size());
      s.Line_Pos = 0;
      size_t first = text.find_first_not_of(" \t");
      // A blank line needs its own case: substr would throw on npos.
      ctx.line.Line_Text_Verbatim = first == std::string::npos ? "" : text.substr(first);
      ctx.Current_Line_Number = uint32_t(i);
      Peek_Nonblank_Char(ctx);
      Compile_Statements(ctx);
    }
    // Once, after the last line of pass 3, so the whole program's declarations have been seen by
    // then.
    if (pass == 3) Judge_Declared_Rates(ctx);
  }
  return ctx.buf.ErrorMemo;
}

std::string SettingsTest::error(int line, const std::string& message) {
  return testing_support::Error_Line(line, "PROG.BAS", message);
}

std::string SettingsTest::warning(int line, const std::string& message) {
  return testing_support::Warning_Line(line, "PROG.BAS", message);
}

// Looks in the table that run left behind, where the registers and names from fill_table count as
// declared too.
bool SettingsTest::declared(const std::string& name) {
  std::string n = name;
  return Find_Variable(ctx, false, n).has_value();
}

}  // namespace settings_test
