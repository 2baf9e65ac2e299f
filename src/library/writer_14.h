// The 14-bit library writer: its state while one library file is written,
// the text helpers of its routine blocks, and the routine blocks themselves,
// grouped by file. Only the library writer includes this header.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "library/routine_selection.h"

namespace kestra {

// Crystal- and baud-derived constants of the routines, unsigned as the
// routines use them.
struct Timing14 {
  uint32_t Ms_Delay = 0;          // 1000 - 36 / XTAL
  uint32_t Sound_Period = 0;      // 50 - 224 / XTAL
  uint32_t Timeout_Count = 0;     // XTAL * 50 / 4
  uint32_t Serial_Bit_Delay = 0;  // 1000000 / SERIAL_BAUD - 52 / XTAL
};

class Writer14 : public RoutineWriter {
 public:
  Writer14(CompileContext& ctx, LibraryFile& file);

  // INDF, PCL, STATUS, FSR and PCLATH as decimal addresses.
  std::string INDF, PCL, STATUS, FSR, PCLATH;
  Timing14 timing;
  int Page_Select_Width = 0;  // 2, 4 or 8 by the code page count; 0 otherwise
  bool Bpf_Used = false;
  bool Float_Requested = false;
  uint16_t Float_Library_Size = 0;

  // Takes the addresses of GPR, BPF .. PP7H that the variable table holds.
  void look_up_system_addresses();
  // One of those system variables as its decimal address; any other name
  // (or one the table did not hold) as written.
  std::string reg(std::string_view name) const;
  // A device register looked up now, as its decimal address; the name when
  // the table does not hold it.
  std::string address_of(const std::string& name);

  // An instruction: one program word.
  void ins(const std::string& text) { file.code("\t" + text); }
  // An entry label and its first instruction on one line: one word.
  void entry(const std::string& label, const std::string& text) {
    file.code(label + " " + text);
  }
  // A label alone, a directive or an equate: no word.
  void label(const std::string& name) { file.line(name); }
  void text(const std::string& line) { file.line(line); }
  // "\tgoto i@nt", the common exit, which it requests.
  void goto_exit();

 private:
  std::map<std::string, uint32_t, std::less<>> system_addresses_;
};

// The library's order: the blocks up to the common exit, then those written
// after the floating-point include (outside the returned size).
std::span<const RoutineBlock<Writer14>> Routine_Order_14();
std::span<const RoutineBlock<Writer14>> Late_Routine_Order_14();

// ---- header (library_14_header.cpp) -----------------------------------------
// Everything from "LIST" to the EEPROM data. Returns the writer's result
// when a support file is missing, nothing when the header is complete.
std::optional<uint32_t> Write_Header_14(Writer14& w);
// The five macros f@call, f@jump, set@page, s@b, r@b.
void Write_Macros_14(Writer14& w);
// Request lines of the floating-point include; sets Float_Requested and
// Float_Library_Size.
void Write_Float_Requests_14(Writer14& w);

// ---- pin_state_14.cpp -------------------------------------------------------
void Write_c_bt(Writer14& w);
void Write_high_n(Writer14& w);
void Write_b_hi(Writer14& w);
void Write_low_n(Writer14& w);
void Write_b_lo(Writer14& w);
void Write_input(Writer14& w);
void Write_i_bi(Writer14& w);
void Write_output(Writer14& w);
void Write_out_t(Writer14& w);
void Write_o_bi(Writer14& w);
void Write_i_nt(Writer14& w);

// ---- multiply_divide_14.cpp ---------------------------------------------------
// l@div / l@mod: the DIV32_SRC.INC include (unsigned), or the signed routine.
void Write_l_div(Writer14& w);

// A computed jump into `table` by the value in W that stays right when the
// table crosses a 256-word boundary: PCLATH takes the carry of the add.
// Four words; the table label must follow at once or be given by the caller.
void Write_Table_Jump(Writer14& w, const std::string& table);

}  // namespace kestra
