// The 16-bit library's order: every block with what it requests, the block
// it runs into and what the generators request along with it. Blocks whose
// writer is nullptr are not written by this build yet; their relations
// already count for the pre-pass.
#include "library/writer_18.h"

namespace kestra {

namespace {

// Builds a writer's name from an entry tag by token pasting: KESTRA_WRITER_18(ne) becomes
// Write_t_ne_18. The table hands this macro by name to the two compare macros, which supply the
// tags, so a compare writer has to be named to this pattern; one named differently stops the build
// as an undeclared identifier. The argument of a paste is not expanded first, so it must be the
// bare tag. Macros ignore the namespaces around them, and this one stays defined to the end of the
// translation unit.
#define KESTRA_WRITER_18(entry) Write_t_##entry##_18
// The byte entry clears PP0H, the word entry PP1H, the base entry stores
// the right operand in PP1.
#define KESTRA_USES_18(width) KESTRA_USES_18_##width
// KESTRA_USES_18(b) pastes to this name, and the rescan then replaces it with the string. The text
// becomes the last column of a table entry, where variable names stand separated by single spaces,
// so a further variable is added inside the same quotes, as in "PP0 PP0H". The suffix is the width
// tag itself and has to match it letter for letter: a tag without its own definition would leave
// an undeclared identifier in the table.
#define KESTRA_USES_18_b "PP0H"
// The word entry lists only what it touches itself, not what the other widths need. The entries
// max@b and max@w further down divide the work the same way: max@b lists PP0H and runs into max@w,
// which lists PP1H and runs into ma@x. Keeping the lists apart matters because a program may enter
// at the word level, and then the byte entry's PP0H is not part of what that entry asks for.
#define KESTRA_USES_18_w "PP1H"
// The trailing underscore is the whole suffix: the base entry has an empty width tag, and
// KESTRA_USES_18() pastes nothing after the underscore, giving exactly this name. Dropping the
// underscore would break the base entries and also collide with the function-like macro
// KESTRA_USES_18 above. An empty macro argument is valid in C++11 and later, so no placeholder tag
// is needed.
#define KESTRA_USES_18_ "PP1"

// Two blocks in the table carry the label print and answer the same request, PRINT; this variant
// picks the one written by Write_glcd_print_18. A plain string in the second column could not tell
// them apart, so entries that share a request name need a selector with a variant. The choice also
// decides which helpers come in: here LCD_SETUP, LCD_CHECK_PAGE, LCD_STROBE and read_status
// besides FIN, all of which stand further down the order.
constexpr BlockSelector kGraphic{"PRINT", Variant::Graphic_Lcd};
// Picks Write_print_18, which requests ch_snd, FIN and DELAYUS and none of the LCD_ helpers. The
// two print variants have to exclude each other, because writing both blocks would define the
// label print twice. Requesting ch_snd brings in the dispatcher alone: its own entry requests
// nothing, so whoever asks for PRINT must also have requested the output routine that the
// dispatcher will jump to.
constexpr BlockSelector kAlphanumeric{"PRINT", Variant::Alphanumeric_Lcd};

// OUTDEC32 and DIG32 request LONG_DIVIDE by its plain name and do not say which version they want.
// The variant settles it for them, so both versions have to serve those callers with the same
// label, l@div, and the same variables; the two lists in the table are in fact identical. A change
// to the registers of one version therefore has to be made in the other as well. This version
// requests only FIN.
constexpr BlockSelector kSignedDivide{"LONG_DIVIDE", Variant::Signed_Dword_Terms};
// Unlike the signed version, this one requests NEGATE32 in addition to FIN, so choosing it can
// bring n@gt32 into a program that has no other use for it. n@gt32 stands below both l@div
// entries, which lets the request point forward in the order. Where a routine stands before its
// requester, as c@pin does for high@n, the table names it in the along-with column too, so keep
// this direction when moving either block.
constexpr BlockSelector kUnsignedDivide{"LONG_DIVIDE", Variant::Unsigned_Dword_Terms};
// Both multiply versions share the label al@mul and request only FIN, so the variant changes the
// writer and the variables but not the helpers. This version works with the PP0, PP2 and PPZ
// groups of four names each and does not list PP3. A change to Write_al_mul_signed_18 that starts
// to use PP3 has to add it to that entry's list; the unsigned entry's list does not cover it.
constexpr BlockSelector kSignedMultiply{"LONG_MULTIPLY", Variant::Signed_Dword_Terms};
// Picks Write_al_mul_18, whose list is that of the signed version plus PP3. The variant is
// separate from the one for LONG_DIVIDE only through the request name: the selectors pair the same
// two Variant values with different names, so a program can need l@div, al@mul or both, each in
// the version its own selector admits.
constexpr BlockSelector kUnsignedMultiply{"LONG_MULTIPLY", Variant::Unsigned_Dword_Terms};
// x@out2 lists x_otlt among its requests whether or not codes are translated, so the condition
// cannot sit in that request and has to sit here, in the selector. Without the variant, each
// program that uses x@out2 would also carry x@otlt. The block stands after x@out2, requests
// nothing, runs into nothing and lists only PP0, so leaving it out does not disturb its neighbours
// x@out2 and x@zn.
constexpr BlockSelector kTranslatedCodes{"x_otlt", Variant::Xout_Translate};

// label, selected by, writer, requests, falls into, requested along with it
constexpr RoutineBlock<Writer18> kOrder[] = {
    {"cos", "COS", Write_cos_18, {"SIN"}, "SIN"},
    {"sin", "SIN", Write_sin_18, {}, {}, {}, "PP0"},
    {"fr@out", "fr_out", Write_fr_out_18, {"FIN", "SIN", "o_bi", "MULTIPLY"}, {}, {},
     "GEN GENH GENL GEN2 GEN2H PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4 PP4H PP5 PP5H PP6 PP6H "
     "PP7 PP7H"},
    {"dtmf@o", "dtmf_o", Write_dtmf_o_18, {"fr_out", "DELAYMS"}, {}, {},
     "GEN4 GEN4H PP0 PP1 PP1H PP2H PP7 PP7H"},
    {"a@bit", "a_bit", Write_a_bit_18, {"CONV_BIT"}, {}, {}, "PP4"},
    {"c2@fb", "c2_fb", Write_c2_fb_18, {"FIN"}, {}, {}, "PP4"},
    {"inkey", "KEYPAD", Write_inkey_18, {"FIN"}, {}, {}, "PP7"},
    KESTRA_COMPARE_FAMILY_USING(KESTRA_WRITER_18, KESTRA_USES_18),
    KESTRA_COMPARE_ENTRIES_USING(ne, "t_st", KESTRA_WRITER_18, KESTRA_USES_18),
    {"t@st", "t_st", Write_t_st_18, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H GPR"},
    {"c@ntn", "COUNTER", Write_c_ntn_18, {"c_nt"}, "c_nt"},
    {"c@nt", "c_nt", Write_c_nt_18, {"FIN", "i_bi", "MULTIPLY"}, {}, {},
     "GEN GENH GENL PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H"},
    {"lcd@cls", "LCD_CLS", Write_lcd_cls_18, {"ch_snd", "DELAYUS"}, {}, {}, "PP0H BPFH"},
    {"lcd@cur", "LCD_CURSOR", Write_lcd_cur_18, {"ch_snd"}, {}, {}, "GEN PP5 BPFH"},
    {"lcd@crs", "lcd_crs", Write_lcd_crs_18, {"ch_snd"}, {}, {}, "PP5 BPFH"},
    {"valdec@32", "valdec_32", Write_valdec_32_18, {"in_dec32"}, {}, {}, "GEN4H RPFH"},
    {"valhex@32", "valhex_32", Write_valhex_32_18, {"in_hex32"}, {}, {}, "GEN4H RPFH"},
    {"valbin@32", "valbin_32", Write_valbin_32_18, {"in_bin32"}, {}, {}, "GEN4H RPFH"},
    {"in@bin", "in_bin", Write_in_bin_18, {"ch_rcv", "in_bnf"}, {}, {}, "GEN4H PP1 PP2 PP2H GPR"},
    {"in@hex", "in_hex", Write_in_hex_18, {"ch_rcv", "in_bnf"}, {}, {},
     "GEN4H PP1 PP1H PP2 PP2H GPR"},
    {"in@dec", "in_dec", Write_in_dec_18, {"ch_rcv", "in_bnf"}, {}, {},
     "GEN4H PP0 PP0H PP1 PP2 PP2H GPR"},
    {"in@bnf", "in_bnf", Write_in_bnf_18, {"FIN"}, {}, {}, "PP2 PP2H GPR"},
    {"in@bin32", "in_bin32", Write_in_bin32_18, {"ch_rcv", "in_bnf32"}, {}, {},
     "GEN4H PP1 PP2 PP2H PP2HH PP2HHH GPR"},
    {"in@hex32", "in_hex32", Write_in_hex32_18, {"ch_rcv", "in_bnf32"}, {}, {},
     "GEN4H PP1 PP1H PP2 PP2H PP2HH PP2HHH GPR"},
    // Ten times the value by shifts and adds, quick enough between two
    // characters of a software serial line.
    {"in@dec32", "in_dec32", Write_in_dec32_18, {"ch_rcv", "in_bnf32"}, {}, {},
     "GEN4H PP0 PP0H PP0HH PP0HHH PP1 PP2 PP2H PP2HH PP2HHH GPR"},
    {"in@bnf32", "in_bnf32", Write_in_bnf32_18, {"FIN"}, {}, {}, "PP2 PP2H PP2HH PP2HHH GPR"},
    // The byte entries request nothing: the item generators request the
    // routine each one runs into along with it.
    {"out@sbin32", "out_sbin32", Write_out_sbin32_18, {"OUTBIN32", "out_sign32"}, "OUTBIN32"},
    {"out@bin32", "OUTBIN32", Write_out_bin32_18, {"send_it"}, {}, {},
     "GEN4 GEN4H PP7 PP7H PP7HH PP7HHH BPF"},
    {"out@sbinb", "out_sbinb", Write_out_sbinb_18, {}, "out_sbin", {"out_sbin"}, "GEN4H PP2 PP2H"},
    {"out@sbin", "out_sbin", Write_out_sbin_18, {"OUTBIN", "out_sign"}},
    {"out@binb", "out_binb", Write_out_binb_18, {}, "OUTBIN", {"OUTBIN"}, "GEN4H PP2 PP2H"},
    {"out@bin", "OUTBIN", Write_out_bin_18, {"send_it"}, {}, {}, "GEN4 GEN4H PP2 PP2H BPF"},
    {"out@shex32", "out_shex32", Write_out_shex32_18, {"OUTHEX32", "out_sign32"}, "OUTHEX32"},
    {"out@hex32", "OUTHEX32", Write_out_hex32_18, {"send_it", "h_dig"}, {}, {},
     "GEN4 GEN4H PP7 PP7H PP7HH PP7HHH BPF"},
    {"out@shexb", "out_shexb", Write_out_shexb_18, {}, "out_shex", {"out_shex"}, "GEN4H PP2 PP2H"},
    {"out@shex", "out_shex", Write_out_shex_18, {"OUTHEX", "out_sign"}},
    {"out@hexb", "out_hexb", Write_out_hexb_18, {}, "OUTHEX", {"OUTHEX"}, "GEN4H PP2 PP2H"},
    {"out@hex", "OUTHEX", Write_out_hex_18, {"send_it", "h_dig"}, "h_dig", {},
     "GEN4 GEN4H PP2 PP2H BPF"},
    {"h@dig", "h_dig", Write_h_dig_18, {"send_it"}},
    {"out@sdecb", "out_sdecb", Write_out_sdecb_18, {}, "out_sdec", {"out_sdec"}, "GEN4H PP2 PP2H"},
    {"out@sdec", "out_sdec", Write_out_sdec_18, {"OUTDEC", "out_sign"}},
    {"out@decb", "out_decb", Write_out_decb_18, {}, "OUTDEC", {"OUTDEC"}, "GEN4H PP2 PP2H"},
    {"out@dec", "OUTDEC", Write_out_dec_18, {"DIVIDE", "send_it"}, "send_it", {},
     "GEN4 GEN4H PP0 PP0H PP1 PP1H PP2 PP2H BPF"},
    {"send@it", "send_it", Write_send_it_18, {"ch_snd"}, {}, {}, "GEN4 GEN4H PP0 BPF"},
    {"out@sign", "out_sign", Write_out_sign_18, {"ch_snd"}, {}, {}, "PP2 PP2H"},
    {"out@float", "out_float", Write_out_float_18, {"FIN", "ch_snd", "OUTDEC32"}, {}, {},
     "GEN4H PP7 PP7H PP7HH PP7HHH _AEXP _BEXP KVL_AARG KVL_AARGH KVL_AARGHH KVL_AARGHHH"},
    {"out@sdec32", "out_sdec32", Write_out_sdec32_18, {"OUTDEC32", "out_sign32"}, "OUTDEC32"},
    {"out@dec32", "OUTDEC32", Write_out_dec32_18, {"ch_snd", "FIN", "LONG_DIVIDE"}, {}, {},
     "GEN4 GEN4H PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP7 PP7H PP7HH PP7HHH BPF"},
    {"out@sign32", "out_sign32", Write_out_sign32_18, {"ch_snd"}, {}, {}, "PP7 PP7H PP7HH PP7HHH"},
    {"sb@strout", "sb_strout", Write_sb_strout_18, {"FIN", "ch_snd"}, {}, {}, "GEN4 PP2 PP2H"},
    {"rep", "rep", Write_rep_18, {"FIN", "ch_snd"}, {}, {}, "GEN4 GEN4H"},
    // Its font reader, chosen by the settings, is requested with it
    // (Graphic_Print_Requests).
    {"print", kGraphic, Write_glcd_print_18,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "read_status"}, {}, {},
     "PP0 PP2 PP2H PP3H PP6 GEN3 GEN3H GLCD_XPOS"},
    {"print", kAlphanumeric, Write_print_18, {"ch_snd", "FIN", "DELAYUS"}, {}, {},
     "PP0H PP3 PP3H BPF"},
    {"lcd@plot", "LCD_PLOT", Write_lcd_plot_18, {"FIN", "LCD_GETPOS", "read_status"}, {}, {},
     "BPF GEN PP4H PP5"},
    {"p@xl", "LCD_PIXEL_REQ", Write_p_xl_18, {"FIN", "LCD_GETPOS"}, {}, {}, "GEN PP5 PP7"},
    {"getbit@pos", "LCD_GETPOS", Write_getbit_pos_18,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "LCD_READBYTE"}, {}, {},
     "GEN PP3H PP4"},
    {"glcd@g", "LCD_GETBYTE", Write_glcd_g_18,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "LCD_READBYTE", "read_status"}, {}, {},
     "GEN PP3H PP7"},
    {"glcd@p", "LCD_PUTBYTE", Write_glcd_p_18,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "read_status"}, {}, {}, "GEN GENH PP4"},
    // The read delay, when one is declared, waits in dl@us.
    {"read@Byte", "LCD_READBYTE", Write_read_byte_18, {"FIN", "LCD_STROBE", "read_status"}, {},
     {}, "PP0H PP5 PP5H GLCD_XPOS"},
    {"setup@lcd", "LCD_SETUP", Write_setup_lcd_18, {"LCD_STROBE", "read_status"}, {}, {},
     "BPF PP5H GLCD_XPOS"},
    {"check@page", "LCD_CHECK_PAGE", Write_check_page_18, {}, {}, {}, "GPR"},
    {"tg@l", "LCD_STROBE", Write_tg_l_18, {}, {}, {}, "PP0H"},
    {"read@status", "read_status", Write_read_status_18, {"DELAYUS"}, {}, {}, "PP0"},
    // The cursor and clear blocks stand after the routines they call: the
    // pre-pass requests those; i@nt, which comes last, they request when
    // written.
    {"glcd_cur", "GLCD_CURSOR", Write_glcd_cur_18,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "read_status"}, {}, {},
     "GEN BPF GLCD_XPOS"},
    {"glcd@cls", "glcd_cls", Write_glcd_cls_18, {"FIN", "LCD_SETUP", "LCD_STROBE", "read_status"},
     {}, {}, "BPF PP6 PP6H"},
    {"srin@f", "srin_f", Write_srin_f_18, {"FIN", "b_hi", "b_lo", "serin"}, {}, {},
     "GEN2 GEN2H GEN2L PP0"},
    {"srin@ft", "srin_ft", Write_srin_ft_18, {"FIN", "b_hi", "b_lo", "srin_t"}, {}, {},
     "GEN2 GEN2H GEN2L PP0"},
    {"srin@t", "srin_t", Write_srin_t_18, {"FIN", "srin_s"}, {}, {},
     "GEN GENL GEN3 GEN3H PP0 PP0H PP1 PP1H"},
    {"serin", "serin", Write_serin_18, {"srin_s"}, "srin_s", {}, "GEN GENL"},
    {"srin@s", "srin_s", Write_srin_s_18, {"FIN", "srin_sd"}, {}, {},
     "GEN GENH PP1 PP1H PP4 PP5H"},
    {"sro@t", "sro_t", Write_sro_t_18, {"FIN", "sro_gf", "sro_x"}, {}, {},
     "GEN2 GEN2L PP0 PP0H PP1 PP1H PP3 PP7 PP7H"},
    {"sro@f", "sro_f", Write_sro_f_18, {"sro_gf", "sro_x"}, {}, {}, "GEN2 GEN2L PP3"},
    {"serout", "serout", Write_serout_18, {"sro_x"}, "sro_x", {}, "PP3"},
    {"sro@x", "sro_x", Write_sro_x_18, {"FIN", "DELAYMS", "srin_sd"}, {}, {},
     "GEN GENH GENL GEN3 GEN3H PP1H PP3 PP3H PP5H GPR"},
    {"sro@gf", "sro_gf", Write_sro_gf_18, {}, {}, {}, "GEN2 GEN2H PP5H"},
    // The start delay is a quarter bit shifted in place: no shift routine.
    {"srin@sd", "srin_sd", Write_srin_sd_18, {"DELAYUS"}, {}, {}, "PP0 PP0H PP5 PP5H GPR"},
    {"rsout@", kAlways, Write_rsout_label_18},
    {"rsout", "RSOUT", Write_rsout_18, {"FIN", "sr_dly", "DELAYUS", "ch_snd"}, {}, {},
     "PP0H PP1 PP1H GPR"},
    {"rsin2", "RSINTO", Write_rsin2_18, {"FIN", "rsin_st"}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"rsin", "RSIN", Write_rsin_18, {"FIN", "rsin_st"}, "rsin_st"},
    {"rsin@st", "rsin_st", Write_rsin_st_18, {"FIN", "sr_dly", "DELAYUS"}, {}, {},
     "PP0H PP1 PP1H"},
    {"sr@dly", "sr_dly", Write_sr_dly_18, {"DELAYUS"}, {}, {}, "PP0H"},
    {"hrsin2", "hrsin2", Write_hrsin2_18, {"FIN", "h_rsin"}, {}, {},
     "GEN GENH PP0 PP0H PP1 PP1H"},
    {"hrsin", "HRSIN", Write_hrsin_18, {"h_rsin"}, "h_rsin"},
    // With a parity they call hs@par, which the frame requests then.
    {"h@rsin", "h_rsin", Write_h_rsin_18, {"FIN"}},
    {"hrsout", "HRSOUT", Write_hrsout_18, {"FIN"}},
    {"hs@par", "hs_par", Write_hs_par_18, {}, {}, {}, "PP0 PP0H PP4"},
    // The dispatchers jump only to routines their callers requested.
    {"ch@snd", "ch_snd", Write_ch_snd_18, {}, {}, {}, "BPFH"},
    {"ch@rcv", "ch_rcv", Write_ch_rcv_18, {}, {}, {}, "RPFH"},
    {"h@pwm", "HPWM", Write_h_pwm_18, {"DIVIDE", "FIN", "MULTIPLY"}, {}, {},
     "GEN PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4H"},
    {"but@n", "BUTTON", Write_but_n_18, {"FIN", "DELAYMS"}, {}, {},
     "GEN GENH GENL PP1H PP2 PP5 PP5H PP6 PP6H"},
    {"pwm@n", "pwm_n", Write_pwm_n_18, {"p_gen", "PWM"}, "PWM"},
    {"pwm", "PWM", Write_pwm_18, {"FIN", "i_bi", "o_bi", "NEGATE"}, {}, {},
     "GEN GENH GENL PP0 PP0H PP1 PP1H PP2"},
    {"potn", "POT", Write_potn_18, {"p_gen", "pot_core"}, "pot_core"},
    {"pot", "pot_core", Write_pot_18, {"FIN", "b_hi", "DELAYMS"}, {}, {},
     "GEN GENH GENL PP0 PP0H PP2"},
    {"p@inn", "PULSIN", Write_p_inn_18, {"p_gen", "p_in"}, "p_in"},
    {"p@in", "p_in", Write_p_in_18, {"FIN", "i_bi", "fl_st"}, {}, {}, "GEN GENH GENL PP0 PP1"},
    {"p@outn", "PULSOUT", Write_p_outn_18, {"p_gen", "p_out"}, "p_out"},
    {"p@out", "p_out", Write_p_out_18, {"FIN", "o_bi", "NEGATE"}, {}, {},
     "GEN GENH GENL PP0 PP0H"},
    {"rc@inn", "RCIN", Write_rc_inn_18, {"p_gen", "rc_in"}, "rc_in"},
    {"rc@in", "rc_in", Write_rc_in_18, {"FIN", "i_bi", "fl_st"}, {}, {}, "GEN GENH GENL PP0 PP1"},
    {"fl@st", "fl_st", Write_fl_st_18, {}, {}, {}, "GENH PP0 PP0H PP1"},
    {"ee_rd", "EREAD", Write_ee_rd_18, {"FIN"}},
    {"ee_wr", "EWRITE", Write_ee_wr_18, {"FIN"}},
    {"c@strout", "CSTR", nullptr, {"CREAD", "FIN", "ch_snd"}},
    {"c@read", "CREAD", Write_c_read_18, {"FIN"}},
    {"c@write", "CWRITE", Write_c_write_18, {"FIN"}},
    {"c@erase", "CERASE", Write_c_erase_18, {"FIN"}},
    // dl@us is requested whatever the acquisition wait, so that its
    // variables are declared before the library is written.
    {"rd@ad", "ADIN", Write_rd_ad_18, {"FIN", "DELAYUS"}, {}, {}, "PP0H PP7 PP7H"},
    {"noise", "SOUND", Write_noise_18, {"FIN", "o_bi"}, {}, {"RANDOM"},
     "GEN GENH GENL PP0 PP1 PP1H PP2 PP2H KVL@RND"},
    {"snd@2", "SOUND2", Write_snd_2_18, {"FIN", "MULTIPLY"}, {}, {},
     "GEN GENH GENL GEN2 GEN2H GEN2L PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4 PP4H PP5 PP5H PP6 "
     "PP6H PP7 PP7H"},
    {"rn@dm", "RANDOM", Write_rn_dm_18, {"FIN"}, {}, {}, "KVL@RND KVL@RNDH"},
    // x@in2 runs into x@in; x@otlt is written only when XOUT translates.
    {"x@in2", "x_in2", Write_x_in2_18, {"x_in"}, "x_in", {}, "GPR"},
    {"x@in", "x_in", Write_x_in_18, {"x_insl"}, "x_insl", {}, "GPR"},
    {"x@insl", "x_insl", Write_x_insl_18, {"FIN", "DELAYUS", "i_bi", "x_zn"}, {}, {},
     "GEN GENH GENL PP0 PP1 PP1H PP2 PP2H PP6 PP6H GPR"},
    {"x@out2", "x_out2", Write_x_out2_18, {"FIN", "b_lo", "DELAYUS", "x_otlt", "x_zn"}, {}, {},
     "GEN GENH GENL PP0H PP2 PP2H PP3 PP3H PP5 PP5H"},
    {"x@otlt", kTranslatedCodes, Write_x_otlt_18, {}, {}, {}, "PP0"},
    {"x@zn", "x_zn", Write_x_zn_18, {}, {}, {}, "GEN2 GEN2H GEN2L PP0"},
    {"sn@ze", "SNOOZE", Write_sn_ze_18, {"FIN"}},
    {"dl@s", "SLEEP", Write_dl_s_18, {"FIN", "MULTIPLY"}},
    {"dl@ms", "DELAYMS", Write_dl_ms_18, {"FIN", "DELAYUS"}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"dl@us", "DELAYUS", Write_dl_us_18, {}, {}, {}, "PP0 PP0H"},
    {"l@kl", "LOOKUPL", Write_l_kl_18, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"p@gen", "p_gen", Write_p_gen_18, {"c_pin"}, {}, {}, "GEN GENH GENL PP4"},
    {"p@gen2", "p_gen2", Write_p_gen2_18, {"c_pin"}, {}, {}, "GEN2 GEN2H GEN2L PP4"},
    {"t@gl", "TOGGLE", Write_t_gl_18, {"c_pin", "out_t"}, {}, {}, "PP4"},
    {"c@pin", "c_pin", Write_c_pin_18, {"CONV_BIT"}, "CONV_BIT", {}, "PP4"},
    Setter<Writer18>("DCD", "CONV_BIT"),
    {"c@bt", "CONV_BIT", Write_c_bt_18, {}, {}, {}, "PP4"},
    {"dig", "DIG", Write_dig_18, {"DIVIDE"}, {}, {}, "PP1 PP1H PP2 PP3H"},
    {"dig@32", "DIG32", Write_dig_32_18, {"LONG_DIVIDE", "FIN"}, {}, {},
     "GEN3H PP2 PP2H PP2HH PP2HHH"},
    {"l@div", kSignedDivide, Write_l_div_signed_18, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP3 PPZ PPZH PPZHH PPZHHH"},
    {"l@div", kUnsignedDivide, Write_l_div_18, {"NEGATE32", "FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP3 PPZ PPZH PPZHH PPZHHH"},
    {"dv@32", "DIV32", Write_dv_32_18, {"dv_32w"}, "dv_32w", {}, "PP1H"},
    // Its last jump is relative, into d@vd2 past d@vd's first two lines.
    {"dv@32w", "dv_32w", Write_dv_32w_18, {"DIVIDE"}, "DIVIDE", {}, "PP0 PP0H PP1 PP2 PP2H PP3"},
    {"d@vd", "DIVIDE", Write_d_vd_18, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"al@mul", kSignedMultiply, Write_al_mul_signed_18, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PPZ PPZH PPZHH PPZHHH"},
    {"al@mul", kUnsignedMultiply, Write_al_mul_18, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP3 PPZ PPZH PPZHH PPZHHH"},
    {"m@py", "MULTIPLY", Write_m_py_18, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H"},
    {"r@bs32", "REVERSE32", Write_r_bs32_18, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH"},
    {"r@bs", "REVERSE", Write_r_bs_18, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"abs@w32", "ABS32", Write_abs_w32_18, {"FIN", "NEGATE32"}, {}, {}, "PP0 PP0HHH"},
    {"ab@s", "ABS", Write_ab_s_18, {"abs_w"}, "abs_w", {}, "PP0H"},
    {"abs@w", "abs_w", Write_abs_w_18, {"FIN", "NEGATE"}, {}, {}, "PP0 PP0H"},
    {"n@gt32", "NEGATE32", Write_n_gt32_18, {}, {}, {}, "PP0 PP0H PP0HH PP0HHH"},
    {"n@gt", "NEGATE", Write_n_gt_18, {"i_pp0"}, "i_pp0", {}, "PP0 PP0H"},
    {"i@pp0", "i_pp0", Write_i_pp0_18, {}, {}, {}, "PP0 PP0H"},
    {"dc@d", "DCD", Write_dc_d_18, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"nc@d", "NCD", Write_nc_d_18, {"ncd_w"}, "ncd_w", {}, "PP0H"},
    {"ncd@w", "ncd_w", Write_ncd_w_18, {"FIN"}, {}, {}, "PP0 PP0H"},
    // The MAX and MIN generators request ma@x or mi@n with every entry, so
    // that the setters among the compares see them.
    {"max@b", "max_b", Write_max_b_18, {"max_w"}, "max_w", {"MAX"}, "PP0H"},
    {"max@w", "max_w", Write_max_w_18, {"MAX"}, "MAX", {"MAX"}, "PP1H"},
    {"ma@x", "MAX", Write_ma_x_18, {"t_lt", "max_min"}},
    {"min@b", "min_b", Write_min_b_18, {"min_w"}, "min_w", {"MIN"}, "PP0H"},
    {"min@w", "min_w", Write_min_w_18, {"MIN"}, "MIN", {"MIN"}, "PP1H"},
    {"mi@n", "MIN", Write_mi_n_18, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min", Write_max_min_18, {}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"sq@r", "sq_r", Write_sq_r_18, {"SQRL"}, "SQRL", {}, "PP0H"},
    {"sqr@w", "SQRL", Write_sqr_w_18, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"sqr@32", "sqr_32", Write_sqr_32_18, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP1 PP1H PP2 PP2H PP3 PP3H PP4H"},
    {"ll@sll", "LEFTSHIFT32", Write_ll_sll_18, {"FIN"}, {}, {}, "PP2 PP2H PP2HH PP2HHH PP4"},
    {"ll@slr", "RIGHTSHIFT32", Write_ll_slr_18, {"FIN"}, {}, {}, "PP2 PP2H PP2HH PP2HHH PP4"},
    {"l@sh", "LEFTSHIFT", Write_l_sh_18, {"FIN"}, {}, {}, "PP0 PP0H"},
    {"r@sh", "RIGHTSHIFT", Write_r_sh_18, {"FIN"}, {}, {}, "PP0 PP0H"},
    // HIGH, LOW, INPUT and OUTPUT by number request c@pin themselves: it
    // stands before them.
    {"high@n", "high_n", Write_high_n_18, {"c_pin", "b_hi"}, "b_hi", {"c_pin"}, "PP4"},
    {"b@hi", "b_hi", Write_b_hi_18, {"o_bi", "out_t"}},
    {"low@n", "low_n", Write_low_n_18, {"c_pin", "b_lo"}, "b_lo", {"c_pin"}, "PP4"},
    {"b@lo", "b_lo", Write_b_lo_18, {"o_bi"}},
    {"input", "input", Write_input_18, {"c_pin", "i_bi"}, "i_bi", {"c_pin"}, "PP4"},
    {"i@bi", "i_bi", Write_i_bi_18, {"FIN"}},
    {"output", "output", Write_output_18, {"c_pin", "out_t"}, "out_t", {"c_pin"}, "PP4"},
    {"out@t", "out_t", Write_out_t_18, {"o_bi"}, "o_bi"},
    {"o@bi", "o_bi", Write_o_bi_18, {"FIN"}, "FIN"},
    {"i@nt", "FIN", Write_i_nt_18},
};

}  // namespace

// The span points at a constexpr array with static storage, so it stays valid for the whole run
// and nobody has to free it. The sequence is part of the result: a block that runs into another
// has no jump at its end, so its target must be the next block written. For example output runs
// into out@t, that into o@bi, and that into i@nt, which is why FIN is the last entry. A new block
// must not be put between such a pair, and one that others request should stand below them, or be
// requested along with them.
std::span<const RoutineBlock<Writer18>> Routine_Order_18() { return kOrder; }

}  // namespace kestra
