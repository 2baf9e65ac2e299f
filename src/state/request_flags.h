// Library request flags: one byte per run-time routine. A generator that
// calls a routine sets its flag; the library writer of the device's core
// then writes exactly the flagged routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kestra {

struct CompileContext;

// Every flag, in the library's own order; X(name) stands for Need_<name>.
#define KESTRA_REQUEST_FLAGS(X) \
  X(BUSOUT) X(BUSIN) X(BUSINB) X(BUSOUTB) X(BSTART) X(HBUSOUT) X(HBUSIN) X(HBUSINB) \
  X(HBUSOUTB) X(HBSTART) X(HBRESTART) X(LCD_CLS) X(lcd_crs) X(LCD_CURSOR) X(OUTBIN) \
  X(OUTHEX) X(OUTDEC) X(OUTDEC32) X(OUTBIN32) X(OUTHEX32) X(out_sbin) X(out_shex) \
  X(out_sbinb) X(out_shexb) X(out_sdecb) X(out_sdec) X(out_decb) X(out_hexb) X(out_binb) \
  X(out_sign) X(out_sdec32) X(out_sbin32) X(out_shex32) X(out_sign32) X(PRINT) X(LCD_PLOT) \
  X(LCD_PIXEL_REQ) X(LCD_READBYTE) X(LCD_PUTBYTE) X(LCD_GETBYTE) X(LCD_GETPOS) \
  X(LCD_STROBE) X(LCD_CHECK_PAGE) X(LCD_SETUP) X(glcd_cls) X(GLCD_CURSOR) X(mul_8x8) \
  X(pr_dec) X(pr_dec2b) X(RSINTO) X(RSIN) X(RSOUT) X(HRSIN) X(hrsin2) X(h_rsin) X(hs_par) \
  X(HRSOUT) X(r_dec2b) X(r_dec) X(srin_f) X(srin_ft) X(srin_t) X(serin) X(srin_s) \
  X(srin_sd) X(sro_t) X(sro_gf) X(sro_x) X(sro_f) X(serout) X(in_dec) X(in_hex) X(in_bin) \
  X(in_dec32) X(in_hex32) X(in_bin32) X(valdec_32) X(valhex_32) X(valbin_32) X(OREAD) \
  X(OWRITE) X(OWRESET1) X(OWRESET2) X(ow_rst) X(t_st) X(t_eb) X(t_ew) X(t_e) X(t_geb) \
  X(t_gew) X(t_ge) X(t_gtb) X(t_gtw) X(t_gt) X(t_leb) X(t_lew) X(t_le) X(t_ltb) X(t_ltw) \
  X(t_lt) X(t_neb) X(t_new) X(t_ne) X(SHOUT) X(SHIN) X(SLEEP) X(SNOOZE) X(DELAYMS) \
  X(DELAYUS) X(ADIN) X(x_in2) X(x_in) X(x_out2) X(ABS) X(abs_w) X(ABS32) X(DCD) X(NCD) \
  X(ncd_w) X(max_b) X(max_w) X(MAX) X(max_min) X(min_b) X(min_w) X(MIN) X(sq_r) X(SQRL) \
  X(sqr_32) X(cl_rh) X(a_bit) X(c2_fb) X(BUTTON) X(rep) X(sb_strout) X(mb_strout) X(CSTR) \
  X(TOGGLE) X(LOOKUPL) X(CONV_BIT) X(p_gen) X(p_gen2) X(CREAD) X(CWRITE) X(CERASE) \
  X(READIT) X(FIN) X(DIG) X(DIG32) X(COS) X(SIN) X(PWM) X(pwm_n) X(PULSIN) X(p_in) \
  X(PULSOUT) X(p_out) X(RCIN) X(rc_in) X(POT) X(pot_core) X(COUNTER) X(c_nt) X(NEGATE) \
  X(NEGATE32) X(KEYPAD) X(RANDOM) X(SOUND) X(SOUND2) X(EREAD) X(EWRITE) X(HPWM) X(dtmf_o) \
  X(fr_out) X(fr_out1) X(ch_rcv) X(ch_snd) X(send_it) X(rsin_st) X(sr_dly) X(fl_st) \
  X(i_pp0) X(o_bi) X(output) X(c_pin) X(out_t) X(i_bi) X(b_lo) X(b_hi) X(b_sht) X(REVERSE) \
  X(REVERSE32) X(low_n) X(high_n) X(input) X(LEFTSHIFT) X(RIGHTSHIFT) X(LEFTSHIFT32) \
  X(RIGHTSHIFT32) X(MULTIPLY) X(DIVIDE) X(DIV32) X(dv_32w) X(LONG_DIVIDE) X(LONG_MODULUS) \
  X(LONG_MULTIPLY) X(put_array) X(get_array) X(put_warray) X(get_warray) X(find_address) \
  X(find_addressw) X(somb_st) X(TANEB_32) X(TAEQB_32) X(TAGEB_32) X(TALEB_32) X(TAGTB_32) \
  X(TALTB_32) X(FP_SUB) X(FP_ADD) X(FP_DIVIDE) X(FP_MULTIPLY) X(FLOAT_TO_DWORD) \
  X(BYTE_TO_FLOAT) X(WORD_TO_FLOAT) X(DWORD_TO_FLOAT) X(out_float) X(go_sub) X(v_g) 

struct LibraryRequestFlags {
#define KESTRA_REQUEST_FLAG_MEMBER(name) uint8_t Need_##name = 0;
  KESTRA_REQUEST_FLAGS(KESTRA_REQUEST_FLAG_MEMBER)
#undef KESTRA_REQUEST_FLAG_MEMBER

  // Beside the flags, cleared with them: the MSSP is used as I2C master,
  // the MAX block runs into the MIN block, the USART is used, a one-wire
  // statement jumps to a label when no device answers its reset; the
  // bytes the one-wire pins lie in (Note_One_Wire_Pin).
  uint8_t Hbus_Used = 0;
  uint8_t Ow_Presence_Check = 0;
  uint8_t Max_Min_Shared = 0;
  uint8_t Usart_Used = 0;
  uint32_t Ow_Pin_Bytes = 0;
};

// A one-wire pin in the byte at `address`, or (nullopt) one known only at
// run time: Ow_Pin_Bytes keeps a bit per address below 31, bit 31 for any
// other. A routine that serves each port in a block of its own needs the
// blocks of these ports only; of every port when no pin was noted.
void Note_One_Wire_Pin(LibraryRequestFlags& flags, std::optional<uint32_t> address);
bool One_Wire_Port_Used(const LibraryRequestFlags& flags, uint32_t address);

struct RequestFlagEntry {
  std::string_view name;  // "Need_DELAYMS"
  uint8_t LibraryRequestFlags::*flag;
};

inline constexpr std::size_t kRequestFlagCount = 230;

// All flags in declaration order, for lookups and for the library writers.
std::span<const RequestFlagEntry> Request_Flag_Table();
// The flag named `name` ("Need_RSOUT"); nullptr when there is none.
uint8_t* Find_Request_Flag(LibraryRequestFlags& flags, std::string_view name);

// Pass reset: every flag and the three companions back to 0, except
// Need_DIV32 and Need_dv_32w (cleared once per compile) and Need_fr_out1
// (never cleared).
void Reset_Request_Flags(CompileContext& ctx);
// Once per compile, before pass 1.
void Clear_Div32_Requests(CompileContext& ctx);

// Declare a routine's work registers and set its flag (m@py's, whose
// counter is the core's: Require_MULTIPLY in operators/operator_unit.h).
void Require_LONG_MULTIPLY(CompileContext& ctx);  // al@mul
void Require_DIVIDE(CompileContext& ctx);         // d@vd
void Require_LONG_DIVIDE(CompileContext& ctx);
void Require_FP_ADD(CompileContext& ctx);
void Require_FP_SUB(CompileContext& ctx);
void Require_FP_MULTIPLY(CompileContext& ctx);
void Require_FP_DIVIDE(CompileContext& ctx);

}  // namespace kestra
