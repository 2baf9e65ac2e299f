// The 14-bit library writer: its state while one library file is written
// and its routine blocks, grouped by file. Only the library writer (and its
// tests) include this header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// Crystal- and baud-derived constants of the routines, unsigned as the
// routines use them.
struct Timing14 {
  uint32_t Ms_Delay = 0;          // 1000 - 36 / XTAL
  uint32_t Sound_Period = 0;      // 50 - 224 / XTAL
  uint32_t Timeout_Count = 0;     // XTAL * 50 / 4
  uint32_t Serial_Bit_Delay = 0;  // sr@dly's delay for SERIAL_BAUD (Rs_Bit)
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

// ---- frame/library_14.cpp ------------------------------------------------------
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

// ---- pulses/pulses_14.cpp ---------------------------------------------------
void Write_c_ntn(Writer14& w);
void Write_c_nt(Writer14& w);
void Write_but_n(Writer14& w);
void Write_h_pwm(Writer14& w);
void Write_pwm_n(Writer14& w);
void Write_pwm(Writer14& w);
void Write_p_outn(Writer14& w);
void Write_p_out(Writer14& w);
void Write_p_inn(Writer14& w);
void Write_p_in(Writer14& w);
void Write_potn(Writer14& w);
void Write_pot(Writer14& w);
void Write_rc_inn(Writer14& w);
void Write_rc_in(Writer14& w);

// ---- pins/pins_14.cpp -------------------------------------------------------
// The line that moves FSR from a port to its direction register
// (`to_tris`) or back, by the part's step (target/pin_direction.h).
std::string Direction_Step(Writer14& w, bool to_tris);
// The step back to the port where it holds from the port too (a bit
// cleared); empty where the step is an increment.
std::string Direction_Step_Back_Either(Writer14& w);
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
void Write_p_gen(Writer14& w);
void Write_p_gen2(Writer14& w);
void Write_fl_st(Writer14& w);

// ---- buses/buses_14.cpp -------------------------------------------------------
void Write_hbusinb(Writer14& w);
void Write_hbusin(Writer14& w);
void Write_hbusoutb(Writer14& w);
void Write_hbusout(Writer14& w);
void Write_hbus_strt(Writer14& w);
void Write_hbus_restrt(Writer14& w);
void Write_businb(Writer14& w);
void Write_busin(Writer14& w);
void Write_busoutb(Writer14& w);
void Write_busout(Writer14& w);
void Write_ow_out(Writer14& w);
void Write_ow_in(Writer14& w);
void Write_ow_rst1(Writer14& w);
void Write_ow_rst2(Writer14& w);
void Write_ow_rst(Writer14& w);
void Write_sh_in(Writer14& w);
void Write_sh_ot(Writer14& w);
void Write_b_sht(Writer14& w);

// ---- delays/delays_14.cpp ----------------------------------------------------
void Write_sn_ze(Writer14& w);
void Write_dl_s(Writer14& w);
void Write_dl_ms(Writer14& w);
// Reports a crystal without a microsecond body and stops the writer.
void Write_dl_us(Writer14& w);
// The filler of the timed routines: "clrwdt" with WATCHDOG, else "nop".
std::string Fill_14(const Writer14& w);

// ---- frame/ram_clear_14.cpp ---------------------------------------------------
void Write_cl_r(Writer14& w);

// ---- arithmetic/arithmetic_14.cpp -----------------------------------------------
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
void Write_m_py(Writer14& w);
void Write_mul_8x8(Writer14& w);
void Write_dv_32(Writer14& w);
void Write_dv_32w(Writer14& w);  // with the dv@32p entry
void Write_d_vd(Writer14& w);    // with the d@vd2 entry
// l@div / l@mod without SIGNED_DWORD_TERMS: the DIV32_SRC.INC include.
void Write_l_div(Writer14& w);
void Write_l_div_signed(Writer14& w);
void Write_al_mul(Writer14& w);
void Write_al_mul_signed(Writer14& w);
// Shifts by a count in W, bit reversal, and the MAX and MIN entries with
// their shared tail.
void Write_l_sh(Writer14& w);
void Write_r_sh(Writer14& w);
void Write_ll_sll(Writer14& w);
void Write_ll_slr(Writer14& w);
void Write_r_bs(Writer14& w);
void Write_r_bs32(Writer14& w);
void Write_max_b(Writer14& w);
void Write_max_w(Writer14& w);
void Write_ma_x(Writer14& w);
void Write_min_b(Writer14& w);
void Write_min_w(Writer14& w);
void Write_mi_n(Writer14& w);
void Write_max_min(Writer14& w);
void Write_rn_dm(Writer14& w);

// ---- indirect/indirect_14.cpp -------------------------------------------------
void Write_a_bit(Writer14& w);
void Write_c2_fb(Writer14& w);
void Write_find_address(Writer14& w);
void Write_put_array(Writer14& w);
void Write_get_array(Writer14& w);
void Write_put_warray(Writer14& w);
void Write_get_warray(Writer14& w);
void Write_l_kl(Writer14& w);
void Write_read_dat(Writer14& w);

// ---- memory/memory_14.cpp ------------------------------------------------------
void Write_ee_rd(Writer14& w);
void Write_ee_wr(Writer14& w);
void Write_c_read(Writer14& w);
void Write_c_write(Writer14& w);
void Write_c_strout(Writer14& w);

// ---- text/number_output_14.cpp ---------------------------------------------------
void Write_h_dig(Writer14& w);
void Write_out_bin(Writer14& w);
void Write_out_bin32(Writer14& w);
void Write_out_binb(Writer14& w);
void Write_out_dec(Writer14& w);
void Write_out_dec32(Writer14& w);
void Write_out_decb(Writer14& w);
void Write_out_hex(Writer14& w);
void Write_out_hex32(Writer14& w);
void Write_out_hexb(Writer14& w);
void Write_out_sbin(Writer14& w);
void Write_out_sbin32(Writer14& w);
void Write_out_sbinb(Writer14& w);
void Write_out_sdec(Writer14& w);
void Write_out_sdec32(Writer14& w);
void Write_out_sdecb(Writer14& w);
void Write_out_shex(Writer14& w);
void Write_out_shex32(Writer14& w);
void Write_out_shexb(Writer14& w);
void Write_out_sign(Writer14& w);
void Write_out_sign32(Writer14& w);
void Write_send_it(Writer14& w);

// ---- text/string_output_14.cpp ---------------------------------------------------
void Write_sb_strout(Writer14& w);
void Write_mb_strout(Writer14& w);
void Write_somb_st(Writer14& w);
void Write_rep(Writer14& w);

// ---- serial/serial_14.cpp --------------------------------------------------------
// True when an input routine with a time-out is in the program: every input
// routine then returns with the carry set when it delivers a character, and
// the shared ones leave at once on a clear carry.
bool Input_Carry_14(const Writer14& w);
void Write_srin_f(Writer14& w);
void Write_srin_ft(Writer14& w);
void Write_srin_t(Writer14& w);
void Write_serin(Writer14& w);
void Write_srin_s(Writer14& w);
void Write_sro_t(Writer14& w);
void Write_sro_f(Writer14& w);
void Write_serout(Writer14& w);
void Write_sro_x(Writer14& w);
void Write_sro_gf(Writer14& w);
void Write_srin_sd(Writer14& w);
void Write_rsout(Writer14& w);
void Write_rsin2(Writer14& w);
void Write_rsin(Writer14& w);
void Write_rsin_st(Writer14& w);
void Write_sr_dly(Writer14& w);
void Write_hrsin2(Writer14& w);
void Write_hrsin(Writer14& w);
void Write_h_rsin(Writer14& w);
void Write_hrsout(Writer14& w);
void Write_hs_par(Writer14& w);
void Write_ch_snd(Writer14& w);
void Write_ch_rcv(Writer14& w);

// ---- text/number_input_14.cpp ----------------------------------------------------
void Write_in_bin(Writer14& w);
void Write_in_hex(Writer14& w);
void Write_in_dec(Writer14& w);
void Write_in_bnf(Writer14& w);
void Write_in_bin32(Writer14& w);
void Write_in_hex32(Writer14& w);
void Write_in_dec32(Writer14& w);
void Write_in_bnf32(Writer14& w);
void Write_valdec_32(Writer14& w);
void Write_valhex_32(Writer14& w);
void Write_valbin_32(Writer14& w);

// ---- keypad/keypad_14.cpp --------------------------------------------------------
void Write_inkey(Writer14& w);

// ---- graphic_lcd/graphic_lcd_14.cpp ------------------------------------------------
void Write_glcd_cls(Writer14& w);
void Write_glcd_cur(Writer14& w);
void Write_glcd_print(Writer14& w);
void Write_lcd_plot(Writer14& w);
void Write_p_xl(Writer14& w);
void Write_getbit_pos(Writer14& w);
void Write_glcd_g(Writer14& w);
void Write_glcd_p(Writer14& w);
void Write_read_byte(Writer14& w);
void Write_setup_lcd(Writer14& w);
void Write_check_page(Writer14& w);
void Write_tg_l(Writer14& w);
void Write_read_status(Writer14& w);

// ---- lcd/lcd_14.cpp --------------------------------------------------------------
void Write_lcd_cls(Writer14& w);
void Write_lcd_cur(Writer14& w);
void Write_lcd_crs(Writer14& w);
void Write_print(Writer14& w);

// ---- compares/compares_14.cpp --------------------------------------------------
// The entries t@<r>b, t@<r>w and t@<r> of each relation r, and t@st.
#define KESTRA_DECLARE_COMPARE_WRITERS_14(r) \
  void Write_t_##r##b(Writer14& w);          \
  void Write_t_##r##w(Writer14& w);          \
  void Write_t_##r(Writer14& w);
KESTRA_DECLARE_COMPARE_WRITERS_14(e)
KESTRA_DECLARE_COMPARE_WRITERS_14(ge)
KESTRA_DECLARE_COMPARE_WRITERS_14(gt)
KESTRA_DECLARE_COMPARE_WRITERS_14(le)
KESTRA_DECLARE_COMPARE_WRITERS_14(lt)
KESTRA_DECLARE_COMPARE_WRITERS_14(ne)
#undef KESTRA_DECLARE_COMPARE_WRITERS_14
void Write_t_st(Writer14& w);

// ---- text/float_output_14.cpp --------------------------------------------------
void Write_out_float(Writer14& w);

// ---- sound/sound_14.cpp ---------------------------------------------------------
void Write_fr_out(Writer14& w);
void Write_dtmf_o(Writer14& w);
void Write_noise(Writer14& w);
void Write_snd_2(Writer14& w);

// A computed jump into `table` by the value in W that stays right when the
// table crosses a 256-word boundary: PCLATH takes the carry of the add.
// Four words; the table label must follow at once or be given by the caller.
void Write_Table_Jump(Writer14& w, const std::string& table);

// ---- x10/x10_14.cpp ---------------------------------------------------------------
void Write_x_in2(Writer14& w);
void Write_x_in(Writer14& w);
void Write_x_insl(Writer14& w);
void Write_x_out2(Writer14& w);
void Write_x_otlt(Writer14& w);
void Write_x_zn(Writer14& w);

// ---- trig/trig_14.cpp ---------------------------------------------------------------
void Write_cos(Writer14& w);
void Write_sin(Writer14& w);

// ---- adin/adin_14.cpp ---------------------------------------------------------------
void Write_rd_ad(Writer14& w);

}  // namespace kestra
