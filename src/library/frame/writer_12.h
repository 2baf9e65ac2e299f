// The 12-bit library writer: its state while one library file is written
// and its routine blocks, grouped by file. Only the library writer (and its
// tests) include this header.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "library/frame/routine_selection.h"

namespace kestra {

// A port whose direction register the library keeps a RAM copy of: "A",
// "B" or "C", with the decimal addresses of the port and the shadow.
struct ShadowPort {
  std::string letter;
  std::string port;    // PORTx's address (GPIO counts as port B)
  std::string shadow;  // TRISx's address
};

class Writer12 : public RoutineWriter {
 public:
  // Names INDF, PCL, STATUS and FSR as registers and takes the device's
  // program memory size.
  Writer12(CompileContext& ctx, LibraryFile& file);

  uint32_t Memory = 0;    // program words (M)
  uint32_t Ms_Delay = 0;  // 1000 - 36 / XTAL
  // The shadowed ports in the order A, B, C; filled with the system
  // variables' addresses.
  std::vector<ShadowPort> ports;
  std::string Option_Shadow;  // OPTION_REG's address
  bool Clear_Bpf_At_Start = false;
  bool Sleep_Code_Written = false;
  bool Shift_Clock_Needed = false;
  // The GOSUB stack's first entry and pointer, from the equates.
  std::string Stack_Start, Stack_Pointer;

  // Names the system variables the routines use that the table holds, and
  // the shadowed ports.
  void look_up_system_addresses();
  // "clrwdt" with WATCHDOG, else "nop".
  std::string fill() const;

  // The TRIS macro lines (macros_12.cpp), counted as the words each
  // expands to for a shadowed port; `label` ("" for none) on its own line
  // before it.
  void tris_num_bit(const std::string& label, int value, const std::string& port, uint32_t bit);
  void tris_num_byte(int value, const std::string& port);
  void tris_byte_wreg(const std::string& port);
  void tris_wreg_byte(const std::string& port);
  // The port.bit operand "PORTB,3" of a bit instruction.
  static std::string pin(const std::string& port, uint32_t bit) {
    return port + "," + std::to_string(bit);
  }
  // STATUS bits: carry, zero.
  std::string carry() const { return reg("STATUS") + ",0"; }
  std::string zero() const { return reg("STATUS") + ",2"; }
};

// The library's order, from the first routine block to the common exit.
std::span<const RoutineBlock<Writer12>> Routine_Order_12();

// Write_Library_12 into a file the caller opened; the writer keeps what
// was written (the blocks and their words, the labels).
uint32_t Write_Library_12(Writer12& w);

// ---- frame/library_12_header.cpp -------------------------------------------------
// Everything from "LIST" to the TRISIO define.
void Write_Header_12(Writer12& w);

// ---- frame/macros_12.cpp ------------------------------------------------------------
// The 29 macros, in their fixed order.
void Write_Macros_12(Writer12& w);

// ---- frame/ram_clear_12.cpp ---------------------------------------------------------
void Write_cl_r_12(Writer12& w);

// ---- delays/delays_12.cpp -------------------------------------------------------------
void Write_dl_ms_12(Writer12& w);
// Reports a crystal without a microsecond body and stops the writer.
void Write_dl_us_12(Writer12& w);
void Write_sn_ze_12(Writer12& w);
void Write_dl_s_12(Writer12& w);
void Write_e_sleep_12(Writer12& w);

// ---- pins/pins_12.cpp ------------------------------------------------------------------
void Write_p_gen_12(Writer12& w);
void Write_p_gen2_12(Writer12& w);
void Write_t_gl_12(Writer12& w);
void Write_c_pin_12(Writer12& w);
void Write_c_bt_12(Writer12& w);
void Write_high_n_12(Writer12& w);
void Write_b_hi_12(Writer12& w);
void Write_low_n_12(Writer12& w);
void Write_b_lo_12(Writer12& w);
void Write_input_12(Writer12& w);
void Write_i_bi_12(Writer12& w);
void Write_output_12(Writer12& w);
void Write_out_t_12(Writer12& w);
void Write_o_bi_12(Writer12& w);
void Write_i_nt_12(Writer12& w);
// `block(port)` for the port of `ports` (shadowed ones) whose address
// `port_reg` holds: the ports' blocks in turn, each but the last behind a
// test of one address bit (PORTA 5, PORTB 6, PORTC 7) that jumps on to the
// next block (`label` and its letter), and ended by a jump past the last
// (`label` and "d"). The tests keep W, C and Z.
void Pin_Port_Blocks(Writer12& w, const std::vector<ShadowPort>& ports, const std::string& port_reg,
                     const std::string& label,
                     const std::function<void(const ShadowPort&)>& block);

// ---- buses/buses_12.cpp --------------------------------------------------------------------
void Write_businb_12(Writer12& w);
void Write_busin_12(Writer12& w);
void Write_busoutb_12(Writer12& w);
void Write_bus_strt_12(Writer12& w);
void Write_busout_12(Writer12& w);
void Write_sh_in_12(Writer12& w);
void Write_sh_ot_12(Writer12& w);
void Write_ow_out_12(Writer12& w);
void Write_ow_in_12(Writer12& w);
void Write_ow_slt_12(Writer12& w);
void Write_ow_rst1_12(Writer12& w);
void Write_ow_rst2_12(Writer12& w);
void Write_ow_rst_12(Writer12& w);

// ---- serial/serial_12.cpp -------------------------------------------------------------------
void Write_r_dec2b_12(Writer12& w);
void Write_r_dec_12(Writer12& w);
void Write_rsout_12(Writer12& w);
void Write_rsin2_12(Writer12& w);
void Write_rsin_12(Writer12& w);
void Write_rsin_st_12(Writer12& w);
void Write_sr_dly_12(Writer12& w);
void Write_pr_dec2b_12(Writer12& w);
void Write_pr_dec_12(Writer12& w);

// ---- lcd/lcd_12.cpp -------------------------------------------------------------------------
void Write_print_12(Writer12& w);

// ---- pulses/pulses_12.cpp -------------------------------------------------------------------
void Write_potn_12(Writer12& w);
void Write_pot_12(Writer12& w);
void Write_p_inn_12(Writer12& w);
void Write_p_in_12(Writer12& w);
void Write_p_outn_12(Writer12& w);
void Write_p_out_12(Writer12& w);
void Write_rc_inn_12(Writer12& w);
void Write_rc_in_12(Writer12& w);
void Write_fl_st_12(Writer12& w);
void Write_pwm_n_12(Writer12& w);
void Write_pwm_12(Writer12& w);
void Write_c_ntn_12(Writer12& w);
void Write_c_nt_12(Writer12& w);
// The crystals c@nt serves: its passes of a millisecond count in a byte.
bool Count_Serves_Crystal_12(const CoreTarget& core, uint32_t xtal);
inline constexpr CrystalRange kCountCrystals12{"COUNT routine", Count_Serves_Crystal_12};
void Write_but_n_12(Writer12& w);

// ---- sound/sound_12.cpp ---------------------------------------------------------------------
void Write_s_tg_12(Writer12& w);
void Write_noise_12(Writer12& w);

// ---- arithmetic/arithmetic_12.cpp -----------------------------------------------------------
void Write_dig_12(Writer12& w);
void Write_dv_32_12(Writer12& w);
void Write_dv_32w_12(Writer12& w);
void Write_d_vd_12(Writer12& w);
void Write_m_py_12(Writer12& w);
void Write_r_bs_12(Writer12& w);
void Write_l_sh_12(Writer12& w);
void Write_r_sh_12(Writer12& w);
void Write_n_gt_12(Writer12& w);
void Write_i_pp0_12(Writer12& w);
void Write_v_g_12(Writer12& w);
void Write_rn_dm_12(Writer12& w);
void Write_ab_s_12(Writer12& w);
void Write_abs_w_12(Writer12& w);
void Write_dc_d_12(Writer12& w);
void Write_nc_d_12(Writer12& w);
void Write_ncd_w_12(Writer12& w);
void Write_max_b_12(Writer12& w);
void Write_max_w_12(Writer12& w);
void Write_ma_x_12(Writer12& w);
void Write_min_b_12(Writer12& w);
void Write_min_w_12(Writer12& w);
void Write_mi_n_12(Writer12& w);
void Write_max_min_12(Writer12& w);
void Write_sq_r_12(Writer12& w);
void Write_sqr_w_12(Writer12& w);

// ---- trig/trig_12.cpp ---------------------------------------------------------------
void Write_cos_12(Writer12& w);
void Write_sin_12(Writer12& w);

// ---- keypad/keypad_12.cpp ------------------------------------------------------------
void Write_inkey_12(Writer12& w);

// ---- frame/gosub_12.cpp ---------------------------------------------------------------------
void Write_go_sub_12(Writer12& w);

// ---- indirect/indirect_12.cpp -------------------------------------------------------
void Write_l_kl_12(Writer12& w);
void Write_a_bit_12(Writer12& w);
void Write_c2_fb_12(Writer12& w);
void Write_find_address_12(Writer12& w);

// ---- compares/compares_12.cpp -------------------------------------------------------
#define KESTRA_COMPARE_DECLARATIONS_12(r)  \
  void Write_t_##r##b_12(Writer12& w);     \
  void Write_t_##r##w_12(Writer12& w);     \
  void Write_t_##r##_12(Writer12& w);
KESTRA_COMPARE_DECLARATIONS_12(e)
KESTRA_COMPARE_DECLARATIONS_12(ge)
KESTRA_COMPARE_DECLARATIONS_12(gt)
KESTRA_COMPARE_DECLARATIONS_12(le)
KESTRA_COMPARE_DECLARATIONS_12(lt)
#undef KESTRA_COMPARE_DECLARATIONS_12
void Write_t_st_12(Writer12& w);

}  // namespace kestra
