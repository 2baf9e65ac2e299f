// The 16-bit library writer: its state while one library file is written
// and its routine blocks, grouped by file. Only the library writer (and its
// tests) include this header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "library/frame/routine_selection.h"

namespace kestra {

// Crystal- and baud-derived constants of the routines, unsigned 32-bit as
// the routines use them; the crystal code 3 stands for 3.58 MHz.
struct Timing18 {
  uint32_t Timeout_Unit = 0;      // 45 at code 3, else XTAL * 50 / 4
  uint32_t Serin_Adjust = 0;      // srin@d's Mode_Adjust
  uint32_t Serial_Bit_Time = 0;   // sr@dly's delay for SERIAL_BAUD (Rs_Bit)
  uint32_t Sound_Delay = 0;       // 50 - 224 / XTAL
  uint32_t Ms_Pass = 0;           // 990 at code 3, else 1000 - (XTAL / 2 + 36) / XTAL
};

class Writer18 : public RoutineWriter {
 public:
  // Computes the timing constants and names the core registers the
  // routines write as addresses (FSR0L, PREINC0, PCL ...).
  Writer18(CompileContext& ctx, LibraryFile& file);

  Timing18 timing;
  bool Float_Include_Needed = false;
  bool Clear_Bpf_At_Start = false;
  bool Clear_Bpfh_At_Start = false;

  // Names those of GPR, BPF .. PP7H that the variable table holds.
  void look_up_system_addresses();
  // "clrwdt" with WATCHDOG, else "nop": the filler of the timed routines.
  std::string fill() const;
};

// The library's order, from the first routine block to the common exit.
std::span<const RoutineBlock<Writer18>> Routine_Order_18();

// ---- header and frame (library_18.cpp) ----------------------------------------
// Write_Library_18 into a file the caller opened, through its writer, which
// keeps what was written (the blocks and their words, the labels).
uint32_t Write_Library_18(Writer18& w);
// Everything from "LIST" to the EEPROM data; false when a support file is
// missing (the error is reported, the file ends there).
bool Write_Header_18(Writer18& w);

// ---- pulses/pulses_18.cpp ------------------------------------------------------
void Write_h_pwm_18(Writer18& w);
void Write_but_n_18(Writer18& w);
void Write_pwm_n_18(Writer18& w);
void Write_pwm_18(Writer18& w);
void Write_potn_18(Writer18& w);
void Write_pot_18(Writer18& w);
void Write_p_inn_18(Writer18& w);
void Write_p_in_18(Writer18& w);
void Write_p_outn_18(Writer18& w);
void Write_p_out_18(Writer18& w);
void Write_rc_inn_18(Writer18& w);
void Write_rc_in_18(Writer18& w);
void Write_fl_st_18(Writer18& w);
void Write_c_ntn_18(Writer18& w);
void Write_c_nt_18(Writer18& w);

// ---- buses/buses_18.cpp -------------------------------------------------------
void Write_ow_in_18(Writer18& w);
void Write_ow_out_18(Writer18& w);
void Write_ow_rst1_18(Writer18& w);
void Write_ow_rst2_18(Writer18& w);
void Write_ow_rst_18(Writer18& w);
void Write_hbusinb_18(Writer18& w);
void Write_hbusin_18(Writer18& w);
void Write_hbusoutb_18(Writer18& w);
void Write_hbusout_18(Writer18& w);
void Write_hbus_strt_18(Writer18& w);
void Write_hbus_restrt_18(Writer18& w);
void Write_businb_18(Writer18& w);
void Write_busin_18(Writer18& w);
void Write_busoutb_18(Writer18& w);
void Write_busout_18(Writer18& w);
void Write_sh_in_18(Writer18& w);
void Write_sh_ot_18(Writer18& w);
void Write_b_sht_18(Writer18& w);

// ---- text/number_input_18.cpp -----------------------------------------------------
void Write_valdec_32_18(Writer18& w);
void Write_valhex_32_18(Writer18& w);
void Write_valbin_32_18(Writer18& w);
void Write_in_bin_18(Writer18& w);
void Write_in_hex_18(Writer18& w);
void Write_in_dec_18(Writer18& w);
void Write_in_bnf_18(Writer18& w);
void Write_in_bin32_18(Writer18& w);
void Write_in_hex32_18(Writer18& w);
void Write_in_dec32_18(Writer18& w);
void Write_in_bnf32_18(Writer18& w);

// ---- text/number_output_18.cpp ----------------------------------------------------
void Write_out_sbin32_18(Writer18& w);
void Write_out_bin32_18(Writer18& w);
void Write_out_sbinb_18(Writer18& w);
void Write_out_sbin_18(Writer18& w);
void Write_out_binb_18(Writer18& w);
void Write_out_bin_18(Writer18& w);
void Write_out_shex32_18(Writer18& w);
void Write_out_hex32_18(Writer18& w);
void Write_out_shexb_18(Writer18& w);
void Write_out_shex_18(Writer18& w);
void Write_out_hexb_18(Writer18& w);
void Write_out_hex_18(Writer18& w);
void Write_h_dig_18(Writer18& w);
void Write_out_sdecb_18(Writer18& w);
void Write_out_sdec_18(Writer18& w);
void Write_out_decb_18(Writer18& w);
void Write_out_dec_18(Writer18& w);
void Write_send_it_18(Writer18& w);
void Write_out_sign_18(Writer18& w);

// ---- text/string_output_18.cpp ----------------------------------------------------
void Write_out_float_18(Writer18& w);
void Write_out_sdec32_18(Writer18& w);
void Write_out_dec32_18(Writer18& w);
void Write_out_sign32_18(Writer18& w);
void Write_sb_strout_18(Writer18& w);
void Write_rep_18(Writer18& w);

// ---- graphic_lcd/graphic_lcd_18.cpp ------------------------------------------------
void Write_glcd_print_18(Writer18& w);
void Write_lcd_plot_18(Writer18& w);
void Write_p_xl_18(Writer18& w);
void Write_getbit_pos_18(Writer18& w);
void Write_glcd_g_18(Writer18& w);
void Write_glcd_p_18(Writer18& w);
void Write_read_byte_18(Writer18& w);
void Write_setup_lcd_18(Writer18& w);
void Write_check_page_18(Writer18& w);
void Write_tg_l_18(Writer18& w);
void Write_read_status_18(Writer18& w);
void Write_glcd_cur_18(Writer18& w);
void Write_glcd_cls_18(Writer18& w);

// ---- lcd/lcd_18.cpp ----------------------------------------------------------------
void Write_print_18(Writer18& w);
void Write_lcd_cls_18(Writer18& w);
void Write_lcd_cur_18(Writer18& w);
void Write_lcd_crs_18(Writer18& w);

// ---- serial/software_serial_18.cpp --------------------------------------------------
void Write_srin_f_18(Writer18& w);
void Write_srin_ft_18(Writer18& w);
void Write_srin_t_18(Writer18& w);
void Write_serin_18(Writer18& w);
void Write_srin_s_18(Writer18& w);
void Write_sro_t_18(Writer18& w);
void Write_sro_f_18(Writer18& w);
void Write_serout_18(Writer18& w);
void Write_sro_x_18(Writer18& w);
void Write_sro_gf_18(Writer18& w);
void Write_srin_sd_18(Writer18& w);

// ---- serial/serial_18.cpp -----------------------------------------------------------
// Whether a receive routine with a time-out is in the program: the number
// readers then test the carry after every character, and every source
// returns a character with the carry set.
bool Input_Carry_18(const Writer18& w);
void Write_rsout_label_18(Writer18& w);
void Write_rsout_18(Writer18& w);
void Write_rsin2_18(Writer18& w);
void Write_rsin_18(Writer18& w);
void Write_rsin_st_18(Writer18& w);
void Write_sr_dly_18(Writer18& w);
void Write_hrsin2_18(Writer18& w);
void Write_hrsin_18(Writer18& w);
void Write_h_rsin_18(Writer18& w);
void Write_hrsout_18(Writer18& w);
void Write_hs_par_18(Writer18& w);
void Write_ch_snd_18(Writer18& w);
void Write_ch_rcv_18(Writer18& w);

// ---- trig/trig_18.cpp -----------------------------------------------------------
void Write_cos_18(Writer18& w);
void Write_sin_18(Writer18& w);

// ---- compares/compares_18.cpp ---------------------------------------------------
#define KESTRA_COMPARE_DECLARATIONS_18(r) \
  void Write_t_##r##b_18(Writer18& w);    \
  void Write_t_##r##w_18(Writer18& w);    \
  void Write_t_##r##_18(Writer18& w);
KESTRA_COMPARE_DECLARATIONS_18(e)
KESTRA_COMPARE_DECLARATIONS_18(ge)
KESTRA_COMPARE_DECLARATIONS_18(gt)
KESTRA_COMPARE_DECLARATIONS_18(le)
KESTRA_COMPARE_DECLARATIONS_18(lt)
KESTRA_COMPARE_DECLARATIONS_18(ne)
#undef KESTRA_COMPARE_DECLARATIONS_18
void Write_t_st_18(Writer18& w);

// ---- arithmetic/arithmetic_18.cpp -----------------------------------------------
void Write_dig_18(Writer18& w);
void Write_dig_32_18(Writer18& w);
// Reports a missing DIV32_SRC.INC and stops the writer.
void Write_l_div_18(Writer18& w);
void Write_l_div_signed_18(Writer18& w);
void Write_dv_32_18(Writer18& w);
void Write_dv_32w_18(Writer18& w);
void Write_d_vd_18(Writer18& w);
void Write_al_mul_18(Writer18& w);
void Write_al_mul_signed_18(Writer18& w);
void Write_m_py_18(Writer18& w);
void Write_r_bs32_18(Writer18& w);
void Write_r_bs_18(Writer18& w);
void Write_abs_w32_18(Writer18& w);
void Write_ab_s_18(Writer18& w);
void Write_abs_w_18(Writer18& w);
void Write_n_gt32_18(Writer18& w);
void Write_n_gt_18(Writer18& w);
void Write_i_pp0_18(Writer18& w);
void Write_dc_d_18(Writer18& w);
void Write_nc_d_18(Writer18& w);
void Write_ncd_w_18(Writer18& w);
void Write_max_b_18(Writer18& w);
void Write_max_w_18(Writer18& w);
void Write_ma_x_18(Writer18& w);
void Write_min_b_18(Writer18& w);
void Write_min_w_18(Writer18& w);
void Write_mi_n_18(Writer18& w);
void Write_max_min_18(Writer18& w);
void Write_sq_r_18(Writer18& w);
void Write_sqr_w_18(Writer18& w);
void Write_sqr_32_18(Writer18& w);
void Write_ll_sll_18(Writer18& w);
void Write_ll_slr_18(Writer18& w);
void Write_l_sh_18(Writer18& w);
void Write_r_sh_18(Writer18& w);
void Write_rn_dm_18(Writer18& w);

// ---- delays/delays_18.cpp ------------------------------------------------------
void Write_sn_ze_18(Writer18& w);
void Write_dl_s_18(Writer18& w);
void Write_dl_ms_18(Writer18& w);
// Reports a crystal without a microsecond form and stops the writer.
void Write_dl_us_18(Writer18& w);
// Whether dl@us has a form for the crystal (MHz, 3 standing for 3.58).
bool Has_Microsecond_Form_18(uint32_t xtal);

// ---- pins/pins_18.cpp -------------------------------------------------------------
// The lines that move the pointer `fsr` ("FSR0", "FSR1") from a port
// towards its TRIS register: all but the last increment, which the
// pre-incrementing access makes (target/pin_direction.h).
std::vector<std::string> Direction_Steps_18(Writer18& w, const std::string& fsr);
// The line before the setting of bit 4 that skips it for the ports whose
// TRIS register lies two above them; empty where the part has none.
std::string Direction_Guard_18(Writer18& w, const std::string& fsr);
// The lines that take W from a port's low byte to its TRIS register's by
// the same step, the guard reading the port's high byte in `fsr`H.
std::vector<std::string> Direction_Step_W_18(Writer18& w, const std::string& fsr);
void Write_p_gen_18(Writer18& w);
void Write_p_gen2_18(Writer18& w);
void Write_t_gl_18(Writer18& w);
void Write_c_pin_18(Writer18& w);
void Write_c_bt_18(Writer18& w);
void Write_high_n_18(Writer18& w);
void Write_b_hi_18(Writer18& w);
void Write_low_n_18(Writer18& w);
void Write_b_lo_18(Writer18& w);
void Write_input_18(Writer18& w);
void Write_i_bi_18(Writer18& w);
void Write_output_18(Writer18& w);
void Write_out_t_18(Writer18& w);
void Write_o_bi_18(Writer18& w);
void Write_i_nt_18(Writer18& w);

// ---- memory/memory_18.cpp ---------------------------------------------------------
void Write_ee_rd_18(Writer18& w);
void Write_ee_wr_18(Writer18& w);
void Write_c_strout_18(Writer18& w);
void Write_c_read_18(Writer18& w);
void Write_c_write_18(Writer18& w);
void Write_c_erase_18(Writer18& w);

// ---- sound/sound_18.cpp -----------------------------------------------------------
void Write_noise_18(Writer18& w);
void Write_snd_2_18(Writer18& w);
void Write_fr_out_18(Writer18& w);
void Write_dtmf_o_18(Writer18& w);
// The phase step fr@out adds per pass for a tone of `hz` at the crystal
// (MHz, 3 standing for 3.58), and its passes to the millisecond.
uint32_t Tone_Step_18(uint32_t xtal, uint32_t hz);
uint32_t Tone_Passes_Per_Ms_18(uint32_t xtal);

// ---- x10/x10_18.cpp ---------------------------------------------------------------
void Write_x_in2_18(Writer18& w);
void Write_x_in_18(Writer18& w);
void Write_x_insl_18(Writer18& w);
void Write_x_out2_18(Writer18& w);
void Write_x_otlt_18(Writer18& w);
void Write_x_zn_18(Writer18& w);

// ---- indirect/indirect_18.cpp -------------------------------------------------------
void Write_l_kl_18(Writer18& w);
void Write_a_bit_18(Writer18& w);
void Write_c2_fb_18(Writer18& w);

// ---- keypad/keypad_18.cpp -----------------------------------------------------------
void Write_inkey_18(Writer18& w);

// ---- adin/adin_18.cpp ---------------------------------------------------------------
void Write_rd_ad_18(Writer18& w);

}  // namespace kestra
