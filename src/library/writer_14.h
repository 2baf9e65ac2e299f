// The 14-bit library writer: its state while one library file is written
// and its routine blocks, grouped by file. Only the library writer (and its
// tests) include this header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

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
  // Names INDF, PCL, STATUS, FSR and PCLATH as registers.
  Writer14(CompileContext& ctx, LibraryFile& file);

  Timing14 timing;
  int Page_Select_Width = 0;  // 2, 4 or 8 by the code page count; 0 otherwise
  bool Bpf_Used = false;
  bool Float_Requested = false;
  uint16_t Float_Library_Size = 0;
  // The word count right after the floating-point include: the size the
  // writer returns.
  uint32_t Library_Size = 0;

  // Names those of GPR, BPF .. PP7H that the variable table holds.
  void look_up_system_addresses();
};

// The library's order, from the first routine block to the last one before
// the start-up code.
std::span<const RoutineBlock<Writer14>> Routine_Order_14();

// ---- library_14.cpp ------------------------------------------------------------
// Write_Library_14 into a file the caller opened, through its writer, which
// keeps what was written (the blocks and their words, the labels).
uint32_t Write_Library_14(Writer14& w);
// The floating-point include, when a floating-point routine was requested,
// then the capture of the returned size: a step of the order.
void Write_Float_Include(Writer14& w);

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
void Write_c_pin(Writer14& w);
void Write_t_gl(Writer14& w);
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

// ---- delays_14.cpp -----------------------------------------------------------
void Write_sn_ze(Writer14& w);
void Write_dl_s(Writer14& w);
void Write_dl_ms(Writer14& w);
// Reports a crystal without a microsecond body and stops the writer.
void Write_dl_us(Writer14& w);
// The filler of the timed routines: "clrwdt" with WATCHDOG, else "nop".
std::string Fill_14(const Writer14& w);

// ---- ram_clear_14.cpp ---------------------------------------------------------
void Write_cl_r(Writer14& w);
void Write_rn_dm(Writer14& w);

// ---- value_functions_14.cpp -----------------------------------------------------
void Write_cos(Writer14& w);
void Write_sin(Writer14& w);
void Write_ab_s(Writer14& w);
void Write_abs_w(Writer14& w);
void Write_abs_w32(Writer14& w);
void Write_n_gt32(Writer14& w);
void Write_n_gt(Writer14& w);
void Write_i_pp0(Writer14& w);
void Write_dc_d(Writer14& w);
void Write_nc_d(Writer14& w);
void Write_ncd_w(Writer14& w);
void Write_sq_r(Writer14& w);
void Write_sqr_w(Writer14& w);
void Write_dig(Writer14& w);
void Write_dig_32(Writer14& w);

// ---- multiply_divide_14.cpp ---------------------------------------------------
// l@div / l@mod without SIGNED_DWORD_TERMS: the DIV32_SRC.INC include.
void Write_l_div(Writer14& w);

// A computed jump into `table` by the value in W that stays right when the
// table crosses a 256-word boundary: PCLATH takes the carry of the add.
// Four words; the table label must follow at once or be given by the caller.
void Write_Table_Jump(Writer14& w, const std::string& table);

}  // namespace kestra
