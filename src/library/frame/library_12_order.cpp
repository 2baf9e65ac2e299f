// The fixed order of the 12-bit library's routine blocks, in its groups,
// with what each block requests, the block it runs into and what the
// generators request along with it. This core has no pre-pass: every
// routine stands after the routines that request it, or a setter or the
// generators request it in time. Blocks whose writer is nullptr are not
// written by this build yet.
#include "library/frame/writer_12.h"

namespace kestra {

namespace {

using Row12 = RoutineBlock<Writer12>;

#define KESTRA_WRITER_12(entry) Write_t_##entry##_12
// The byte entry clears PP0H, the word entry PP1H, the base entry stores
// the right operand in PP1.
#define KESTRA_USES_12(width) KESTRA_USES_12_##width
#define KESTRA_USES_12_b "PP0H"
#define KESTRA_USES_12_w "PP1H"
#define KESTRA_USES_12_ "PP1"

// label, selected by, writer, requests, falls into, requested along with it,
// the system variables its text names
constexpr Row12 kOrder12[] = {
    // Trig, compares, bit arrays, array addresses.
    {"cos", "COS", Write_cos_12, {"SIN"}, "SIN", {}, "PP0"},
    {"sin", "SIN", Write_sin_12, {}, {}, {}, "PP0 PP0H"},
    KESTRA_COMPARE_FAMILY_USING(KESTRA_WRITER_12, KESTRA_USES_12),
    {"t@st", "t_st", Write_t_st_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP4"},
    {"a@bit", "a_bit", Write_a_bit_12, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"c2@fb", "c2_fb", Write_c2_fb_12, {"FIN"}, {}, {}, "PP0 PP4"},
    {"find@address", "find_address", Write_find_address_12, {"FIN"}, {}, {}, "PP4"},
    // Keypad, counter, GOSUB, button.
    {"inkey", "KEYPAD", Write_inkey_12, {"FIN"}, {}, {}, "PP0"},
    {"c@ntn", "COUNTER", Write_c_ntn_12, {"c_nt", "c_pin"}, "c_nt"},
    {"c@nt", "c_nt", Write_c_nt_12, {"FIN", "MULTIPLY", "i_bi"}, {}, {},
     "GENH PP0 PP1 PP1H PP2 PP2H PP3 PP3H", &kCountCrystals12},
    {"go@sub", "go_sub", Write_go_sub_12, {"FIN"}, {}, {}, "PP4 S@ST S@STP"},
    // The debounce pause calls dlus@w itself: dl@ms would be a third level.
    {"but@n", "BUTTON", Write_but_n_12, {"FIN", "DELAYUS", "i_bi"}, {}, {},
     "GEN GENH PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H"},
    // Software I2C.
    {"businb", "BUSINB", Write_businb_12, {"BUSIN"}, {}, {}, "BPF"},
    {"busin", "BUSIN", Write_busin_12, {"FIN", "BUSOUT"}, {}, {}, "BPF PP1 PP1H", nullptr, "busin2"},
    {"busoutb", "BUSOUTB", Write_busoutb_12, {"BUSOUT"}, {}, {}, "BPF"},
    {"bus@strt", "BSTART", Write_bus_strt_12},
    {"busout", "BUSOUT", Write_busout_12, {"FIN"}, {}, {}, "BPF GPR PP1 PP1H PP3 PP4", nullptr, "busout2"},
    // Serial and one-wire, decimal output.
    {"r@dec2b", "r_dec2b", Write_r_dec2b_12, {"r_dec"}, "r_dec", {}, "PP2H"},
    {"r@dec", "r_dec", Write_r_dec_12, {"DIVIDE", "RSOUT"}, {}, {}, "GPR PP0 PP0H PP1 PP1H PP2 PP2H PP4"},
    {"rsout", "RSOUT", Write_rsout_12, {"FIN", "sr_dly", "DELAYUS"}, {}, {}, "GPR PP0H PP1 PP1H", nullptr, "rsoutd rsoutb"},
    {"rsin2", "RSINTO", Write_rsin2_12, {"FIN", "rsin_st"}, {}, {}, "PP0 PP0H PP1"},
    {"rsin", "RSIN", Write_rsin_12, {"FIN", "rsin_st"}, "rsin_st"},
    {"rsin@st", "rsin_st", Write_rsin_st_12, {"sr_dly"}, {}, {}, "PP0H PP1 PP1H"},
    {"sr@dly", "sr_dly", Write_sr_dly_12, {"DELAYUS"}, {}, {}, "PP0H"},
    {"ow@out", "OWRITE", Write_ow_out_12, {"FIN", "DELAYUS", "i_bi", "ow_slt"}, {}, {}, "GEN GENH GPR PP1 PP1H"},
    {"ow@in", "OREAD", Write_ow_in_12, {"FIN", "DELAYUS", "i_bi", "ow_slt"}, {}, {}, "GEN GENH GPR PP1 PP1H"},
    {"ow@rst1", "OWRESET1", Write_ow_rst1_12, {"FIN", "ow_rst"}, {}, {}, "GPR"},
    {"ow@rst2", "OWRESET2", Write_ow_rst2_12, {"FIN", "ow_rst"}, "ow_rst", {}, "GPR"},
    {"ow@rst", "ow_rst", Write_ow_rst_12, {"FIN", "DELAYUS", "i_bi", "b_lo"}, {}, {}, "GEN GENH PP0H"},
    {"ow@slt", "ow_slt", Write_ow_slt_12, {}, {}, {}, "GEN GENH PP0 PP0H"},
    {"pr@dec2b", "pr_dec2b", Write_pr_dec2b_12, {"pr_dec"}, "pr_dec", {}, "PP2H"},
    {"pr@dec", "pr_dec", Write_pr_dec_12, {"DIVIDE", "PRINT"}, {}, {}, "GPR PP0 PP0H PP1 PP1H PP2 PP2H PP4"},
    // LCD.
    {"print", "PRINT", Write_print_12, {"FIN", "DELAYUS"}, {}, {}, "BPF GPR PP0H PP3 PP3H", nullptr, "printd printb"},
    // POT, pulses, RC timing, PWM.
    {"potn", "POT", Write_potn_12, {"pot_core", "c_pin"}, "pot_core"},
    {"pot", "pot_core", Write_pot_12, {"FIN", "b_hi", "i_bi", "DELAYUS", "o_bi"}, {}, {}, "GENH PP0 PP0H PP2"},
    {"p@inn", "PULSIN", Write_p_inn_12, {"p_in", "c_pin"}, "p_in"},
    {"p@in", "p_in", Write_p_in_12, {"FIN", "i_bi", "fl_st"}, {}, {}, "GENH PP0 PP1"},
    {"p@outn", "PULSOUT", Write_p_outn_12, {"p_out", "c_pin"}, "p_out"},
    {"p@out", "p_out", Write_p_out_12, {"FIN", "NEGATE", "o_bi"}, {}, {}, "GENH PP0 PP0H"},
    {"rc@inn", "RCIN", Write_rc_inn_12, {"rc_in", "c_pin"}, "rc_in"},
    {"rc@in", "rc_in", Write_rc_in_12, {"fl_st", "FIN", "i_bi"}, {}, {}, "GENH PP0 PP1"},
    {"fl@st", "fl_st", Write_fl_st_12, {}, {}, {}, "GENH PP0 PP0H PP1"},
    {"pwm@n", "pwm_n", Write_pwm_n_12, {"PWM", "c_pin"}, "PWM"},
    {"p@wm", "PWM", Write_pwm_12, {"FIN", "NEGATE", "o_bi", "i_bi"}, {}, {}, "GENH PP0 PP0H PP1 PP1H PP2"},
    // Sleep, shifts, sound, maths.
    {"sn@ze", "SNOOZE", Write_sn_ze_12, {"FIN", "e_sleep"}},
    {"dl@s", "SLEEP", Write_dl_s_12, {"FIN", "MULTIPLY", "e_sleep"}, {}, {}, "PP0 PP0H PP1 PP1H PP3 PP3H"},
    {"e@sleep", "e_sleep", Write_e_sleep_12},
    {"sh@in", "SHIN", Write_sh_in_12, {"FIN", "REVERSE", "b_hi", "b_lo", "i_bi", "s_tg"}, {}, {}, "GEN GENH GPR PP0 PP0H PP2 PP2H PP3 PP3H"},
    {"ab@s", "ABS", Write_ab_s_12, {"abs_w"}, "abs_w", {}, "PP0H"},
    {"abs@w", "abs_w", Write_abs_w_12, {"FIN", "NEGATE"}, {}, {}, "PP0 PP0H"},
    {"dc@d", "DCD", Write_dc_d_12, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"nc@d", "NCD", Write_nc_d_12, {"ncd_w"}, "ncd_w", {}, "PP0H"},
    {"ncd@w", "ncd_w", Write_ncd_w_12, {"FIN"}, {}, {}, "PP0 PP0H PP1"},
    // The MAX and MIN generators request ma@x or mi@n with every entry.
    {"max@b", "max_b", Write_max_b_12, {"max_w"}, "max_w", {"MAX"}, "PP0H"},
    {"max@w", "max_w", Write_max_w_12, {"MAX"}, "MAX", {"MAX"}, "PP1H"},
    // ma@x jumps over the MIN entries when they are written.
    {"ma@x", "MAX", Write_ma_x_12, {"t_lt", "max_min"}},
    {"min@b", "min_b", Write_min_b_12, {"min_w"}, "min_w", {"MIN"}, "PP0H"},
    {"min@w", "min_w", Write_min_w_12, {"MIN"}, "MIN", {"MIN"}, "PP1H"},
    {"mi@n", "MIN", Write_mi_n_12, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min", Write_max_min_12, {}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"sq@r", "sq_r", Write_sq_r_12, {"SQRL"}, "SQRL", {}, "PP0H"},
    {"sqr@w", "SQRL", Write_sqr_w_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"sh@ot", "SHOUT", Write_sh_ot_12, {"FIN", "b_hi", "b_lo", "REVERSE", "o_bi", "s_tg"}, {}, {}, "GEN GENH GPR PP0 PP0H PP2 PP2H PP3"},
    {"s@tg", "s_tg", Write_s_tg_12, {}, {}, {}, "PP1 PP1H PP2 PP2H"},
    {"noise", "SOUND", Write_noise_12, {"FIN", "o_bi", "RANDOM"}, {}, {}, "GEN GENH PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"rd@ad", "ADIN", nullptr, {"FIN", "DELAYUS"}},
    // Clear, random, delays, LOOKUPL, pins.
    {"cl@r", "cl_rh", Write_cl_r_12, {"FIN"}},
    {"rn@dm", "RANDOM", Write_rn_dm_12, {"FIN"}, {}, {}, "PP0 PP0H"},
    {"dl@ms", "DELAYMS", Write_dl_ms_12, {"FIN", "DELAYUS"}, {}, {}, "PP0H PP1 PP1H"},
    {"dl@us", "DELAYUS", Write_dl_us_12, {}, {}, {}, "PP0 PP0H", &kDelayCrystals},
    {"l@kl", "LOOKUPL", Write_l_kl_12, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP4"},
    {"p@gen", "p_gen", Write_p_gen_12, {"c_pin"}, {}, {}, "GEN GENH"},
    {"p@gen2", "p_gen2", Write_p_gen2_12, {"c_pin"}, {}, {}, "PP2 PP2H"},
    {"t@gl", "TOGGLE", Write_t_gl_12, {"c_pin", "out_t"}},
    {"c@pin", "c_pin", Write_c_pin_12, {"CONV_BIT"}, "CONV_BIT", {}, "PP4"},
    {"c@bt", "CONV_BIT", Write_c_bt_12, {}, {}, {}, "PP4"},
    // Digits, division, multiplication, reversal, shifts, negation, the
    // lookup jump.
    {"dig", "DIG", Write_dig_12, {"DIVIDE", "FIN"}, {}, {}, "PP1 PP1H PP3H"},
    {"dv@32", "DIV32", Write_dv_32_12, {"dv_32w"}, "dv_32w", {}, "PP1H"},
    // dv@32p jumps into d@vd2, past d@vd's first two lines.
    {"dv@32w", "dv_32w", Write_dv_32w_12, {"DIVIDE"}, "DIVIDE", {},
     "PP0 PP0H PP1 PP2 PP2H PP3"},
    {"d@vd", "DIVIDE", Write_d_vd_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"m@py", "MULTIPLY", Write_m_py_12, {"FIN"}, {}, {},
     "PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4"},
    {"r@bs", "REVERSE", Write_r_bs_12, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP4"},
    {"l@sh", "LEFTSHIFT", Write_l_sh_12, {"FIN"}, {}, {}, "PP0 PP0H PP2"},
    {"r@sh", "RIGHTSHIFT", Write_r_sh_12, {"FIN"}, {}, {}, "PP0 PP0H PP2"},
    {"n@gt", "NEGATE", Write_n_gt_12, {"i_pp0"}, "i_pp0", {}, "PP0 PP0H"},
    {"i@pp0", "i_pp0", Write_i_pp0_12, {}, {}, {}, "PP0 PP0H"},
    {"v@g", "v_g", Write_v_g_12, {"FIN"}, {}, {}, "PP4"},
    // HIGH, LOW, INPUT, OUTPUT and their bit routines; the generators
    // request c@pin, which stands earlier, along with each entry.
    {"high@n", "high_n", Write_high_n_12, {"c_pin", "b_hi"}, "b_hi", {"c_pin"}},
    {"b@hi", "b_hi", Write_b_hi_12, {"o_bi", "out_t"}},
    {"low@n", "low_n", Write_low_n_12, {"c_pin", "b_lo"}, "b_lo", {"c_pin"}},
    {"b@lo", "b_lo", Write_b_lo_12, {"o_bi"}},
    {"input", "input", Write_input_12, {"c_pin", "i_bi"}, "i_bi", {"c_pin"}},
    {"i@bi", "i_bi", Write_i_bi_12, {"FIN"}},
    {"output", "output", Write_output_12, {"c_pin", "out_t"}, "out_t", {"c_pin"}},
    {"out@t", "out_t", Write_out_t_12, {"o_bi"}, "o_bi"},
    {"o@bi", "o_bi", Write_o_bi_12, {"FIN"}, "FIN"},
    {"i@nt", "FIN", Write_i_nt_12},
};

}  // namespace

std::span<const RoutineBlock<Writer12>> Routine_Order_12() { return kOrder12; }

}  // namespace kestra
