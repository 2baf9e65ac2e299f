// The fixed order of the 14-bit library's routine blocks, with what each
// block requests, the block it runs into and what the generators request
// along with it. Blocks whose writer is nullptr are not written by this
// build yet; their relations already count for the pre-pass.
#include "state/context.h"
#include "library/frame/writer_14.h"

namespace kestra {

namespace {

using Row = RoutineBlock<Writer14>;

// The serial output entry label stands in every library.
void write_rsout_label(Writer14& w) { w.label("rsout@"); }

// Pastes the entry's spelling onto a fixed prefix, so ne gives Write_t_ne. The macro is handed by
// name to the two comparison macros in kOrder, which lets them fill the writer column with this
// core's functions. The result has to be a function already declared at that point: an entry
// without one stops the compilation and does not turn into a nullptr row. Because ## takes its
// operand unexpanded, an argument that is itself a macro name is pasted as written.
#define KESTRA_WRITER_14(entry) Write_t_##entry
// The byte entry clears PP0H, the word entry PP1H, the base entry stores
// the right operand in PP1.
#define KESTRA_USES_14(width) KESTRA_USES_14_##width
// KESTRA_USES_14 pastes the width onto its own name and the preprocessor scans the result again,
// so KESTRA_USES_14(b) first becomes KESTRA_USES_14_b and then the string "PP0H". These names must
// therefore keep exactly that prefix and differ only in the suffix. A width with no matching
// define would stay behind as an undeclared identifier and stop the compilation, so a new width
// needs its own line here.
#define KESTRA_USES_14_b "PP0H"
// The string has the same form as the last column of kOrder: system variable names separated by
// single blanks, as in "PP0 PP4" for a@bit. A word entry that comes to use a second variable gets
// it added inside these quotes, since the text has to agree with what the entry's writer names.
#define KESTRA_USES_14_w "PP1H"
// The trailing underscore is part of the name. The base entry passes an empty width, and pasting
// nothing after KESTRA_USES_14_ leaves exactly this identifier, which then expands to "PP1".
// Without the underscore it would collide with the function-like macro above, and the empty case
// would find no definition.
#define KESTRA_USES_14_ "PP1"

// Two rows of kOrder carry the label print and answer to the request name PRINT, so the name alone
// can't tell them apart; the variant does. Only one of the two may be written into a library, or
// the label print would be defined twice. The choice also decides what is pulled in: the graphic
// row requests LCD_SETUP, LCD_CHECK_PAGE, LCD_STROBE, mul_8x8 and read_status, which the
// alphanumeric row does without. The selectors are constexpr because kOrder, itself constexpr, is
// built from them.
constexpr BlockSelector kGraphic{"PRINT", Variant::Graphic_Lcd};
// Counterpart of kGraphic with the same request name, which must stay spelled alike in both so
// that a single PRINT request serves either display. Its row sends through ch_snd and waits in
// DELAYUS, and both of those blocks stand further down the table. It names PP3 and PP3H among its
// variables, where the graphic row names PP3H but not PP3.
constexpr BlockSelector kAlphanumeric{"PRINT", Variant::Alphanumeric_Lcd};
// The rows out@dec32 and dig@32 ask for LONG_DIVIDE without saying which form they want; the
// variant settles that for the whole library, and both forms define the same label l@div. A caller
// therefore has to work with either one. The signed row requests only FIN and names PP3 but not
// PP3H, so its needs can't be copied from the unsigned row.
constexpr BlockSelector kSignedDivide{"LONG_DIVIDE", Variant::Signed_Dword_Terms};
// The unsigned form brings one block more than the signed one, NEGATE32. For example, out@float
// requests OUTDEC32, whose row requests LONG_DIVIDE; with this variant that leads on to NEGATE32
// and FIN, while with signed terms it ends at FIN. Each block in that chain stands below the one
// that requests it, so the need is known before the pass gets there. Keep that order when moving
// the l@div or n@gt32 rows.
constexpr BlockSelector kUnsignedDivide{"LONG_DIVIDE", Variant::Unsigned_Dword_Terms};
// Works as the division pair does: two rows share the label al@mul and the name LONG_MULTIPLY, and
// the variant lets one of them through. Here both forms request just FIN, so the choice changes
// the text written and the variables declared, but not which other blocks come along.
// LONG_MULTIPLY is a separate request from MULTIPLY, which selects m@py.
constexpr BlockSelector kSignedMultiply{"LONG_MULTIPLY", Variant::Signed_Dword_Terms};
// The unsigned row names PP3 in addition to the variables of the signed row. That difference has
// to stay in the table, because a variable named in the routine's text but left out of its row
// would not be counted among the row's needs.
constexpr BlockSelector kUnsignedMultiply{"LONG_MULTIPLY", Variant::Unsigned_Dword_Terms};
// Unlike the selectors above, this one has no partner for the opposite case. The row x@out2
// requests x_otlt whether or not codes are translated, and the variant holds the block back when
// they are not. The request alone is therefore no sign that the label x@otlt exists; code that
// refers to it has to depend on the same condition.
constexpr BlockSelector kTranslatedCodes{"x_otlt", Variant::Xout_Translate};

// label, selected by, writer, requests, falls into, requested along with
// it, system variables its text names
constexpr Row kOrder[] = {
    {"cos", "COS", Write_cos, {"SIN"}, "SIN"},
    {"sin", "SIN", Write_sin, {}, {}, {}, "PP0"},
    {"fr@out", "fr_out", Write_fr_out, {"FIN", "SIN", "MULTIPLY"}, {}, {},
     "GEN GENH GEN2 GEN2H PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4 PP4H PP5 PP5H PP6 PP6H PP7 "
     "PP7H"},
    {"dtmf@o", "dtmf_o", Write_dtmf_o, {"fr_out", "DELAYMS"}, {}, {},
     "GEN4 GEN4H PP0 PP1H PP2H PP7 PP7H"},
    {"a@bit", "a_bit", Write_a_bit, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP4"},
    {"c2@fb", "c2_fb", Write_c2_fb, {"FIN"}, {}, {}, "PP4"},
    {"find@address", "find_address", Write_find_address, {"FIN"}, {}, {}, "PP3H PP6 PP6H"},
    {"inkey", "KEYPAD", Write_inkey, {"FIN"}, {}, {}, "PP7"},
    KESTRA_COMPARE_FAMILY_USING(KESTRA_WRITER_14, KESTRA_USES_14),
    KESTRA_COMPARE_ENTRIES_USING(ne, "t_st", KESTRA_WRITER_14, KESTRA_USES_14),
    {"t@st", "t_st", Write_t_st, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H GPR"},
    {"c@ntn", "COUNTER", Write_c_ntn, {"c_nt", "c_pin"}, "c_nt", {}, "PP4"},
    {"c@nt", "c_nt", Write_c_nt, {"FIN", "MULTIPLY"}, {}, {},
     "GENH PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H"},
    {"glcd@cls", "glcd_cls", Write_glcd_cls, {"FIN", "LCD_SETUP", "LCD_STROBE", "read_status"},
     {}, {}, "BPF PP6 PP6H"},
    {"cls", "LCD_CLS", Write_lcd_cls, {"ch_snd", "DELAYUS"}, {}, {}, "PP0H BPFH"},
    {"glcd_cur", "GLCD_CURSOR", Write_glcd_cur,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "mul_8x8", "read_status"}, {}, {},
     "GEN BPF PP6 PP6H GLCD_XPOS"},
    {"cursor", "LCD_CURSOR", Write_lcd_cur, {"ch_snd"}, {}, {}, "GEN PP5 BPFH"},
    {"lcd@crs", "lcd_crs", Write_lcd_crs, {"ch_snd"}, {}, {}, "PP5 BPFH"},
    {"in@bin", "in_bin", Write_in_bin, {"ch_rcv", "FIN", "in_bnf"}, {}, {},
     "GEN4H PP1 PP2 PP2H GPR"},
    {"in@hex", "in_hex", Write_in_hex, {"ch_rcv", "in_bnf"}, {}, {}, "GEN4H PP1 PP1H PP2 PP2H GPR"},
    {"in@dec", "in_dec", Write_in_dec, {"ch_rcv", "in_bnf"}, "in_bnf", {},
     "GEN4H PP0 PP0H PP1 PP2 PP2H GPR"},
    {"in@bnf", "in_bnf", Write_in_bnf, {"FIN"}, {}, {}, "PP2 PP2H GPR"},
    {"in@bin32", "in_bin32", Write_in_bin32, {"ch_rcv", "FIN", "in_bnf32"}, {}, {},
     "GEN4H PP1 PP2 PP2H PP2HH PP2HHH GPR"},
    {"in@hex32", "in_hex32", Write_in_hex32, {"ch_rcv", "in_bnf32"}, {}, {},
     "GEN4H PP1 PP1H PP2 PP2H PP2HH PP2HHH GPR"},
    // Ten times the value by shifts and adds, fast enough between two
    // characters of a software serial line.
    {"in@dec32", "in_dec32", Write_in_dec32, {"ch_rcv", "in_bnf32"}, "in_bnf32", {},
     "GEN4H PP0 PP0H PP0HH PP0HHH PP1 PP2 PP2H PP2HH PP2HHH GPR"},
    {"in@bnf32", "in_bnf32", Write_in_bnf32, {"FIN"}, {}, {}, "PP2 PP2H PP2HH PP2HHH GPR"},
    // The byte entries request nothing: the item generators request the
    // routine each one runs into along with it.
    {"out@sbin32", "out_sbin32", Write_out_sbin32, {"OUTBIN32", "out_sign32"}, "OUTBIN32"},
    {"out@bin32", "OUTBIN32", Write_out_bin32, {"send_it"}, {}, {},
     "GEN4 GEN4H PP7 PP7H PP7HH PP7HHH BPF"},
    {"out@sbinb", "out_sbinb", Write_out_sbinb, {}, "out_sbin", {"out_sbin"}, "GEN4H PP2 PP2H"},
    {"out@sbin", "out_sbin", Write_out_sbin, {"OUTBIN", "out_sign"}},
    {"out@binb", "out_binb", Write_out_binb, {}, "OUTBIN", {"OUTBIN"}, "GEN4H PP2 PP2H"},
    {"out@bin", "OUTBIN", Write_out_bin, {"send_it"}, {}, {}, "GEN4 GEN4H PP2 PP2H BPF"},
    {"out@shex32", "out_shex32", Write_out_shex32, {"OUTHEX32", "out_sign32"}, "OUTHEX32"},
    {"out@hex32", "OUTHEX32", Write_out_hex32, {"send_it", "h_dig"}, {}, {},
     "GEN4 GEN4H PP7 PP7H PP7HH PP7HHH BPF"},
    {"out@shexb", "out_shexb", Write_out_shexb, {}, "out_shex", {"out_shex"}, "GEN4H PP2 PP2H"},
    {"out@shex", "out_shex", Write_out_shex, {"OUTHEX", "out_sign"}},
    {"out@hexb", "out_hexb", Write_out_hexb, {}, "OUTHEX", {"OUTHEX"}, "GEN4H PP2 PP2H"},
    {"out@hex", "OUTHEX", Write_out_hex, {"send_it", "h_dig"}, "h_dig", {},
     "GEN4 GEN4H PP2 PP2H BPF"},
    {"h@dig", "h_dig", Write_h_dig},
    {"out@sdecb", "out_sdecb", Write_out_sdecb, {}, "out_sdec", {"out_sdec"}, "GEN4H PP2 PP2H"},
    {"out@sdec", "out_sdec", Write_out_sdec, {"OUTDEC", "out_sign"}},
    {"out@decb", "out_decb", Write_out_decb, {}, "OUTDEC", {"OUTDEC"}, "GEN4H PP2 PP2H"},
    {"out@dec", "OUTDEC", Write_out_dec, {"DIVIDE", "send_it"}, "send_it", {},
     "GEN4 GEN4H PP0 PP0H PP1 PP1H PP2 PP2H BPF"},
    {"send@it", "send_it", Write_send_it, {"ch_snd"}, {}, {}, "GEN4 GEN4H PP0 BPF"},
    {"out@sign", "out_sign", Write_out_sign, {"ch_snd"}, {}, {}, "PP2 PP2H"},
    {"out@float", "out_float", Write_out_float, {"FIN", "ch_snd", "OUTDEC32"}, {}, {},
     "GEN4H PP7 PP7H PP7HH PP7HHH _AEXP _BEXP KVL_AARG KVL_AARGH KVL_AARGHH KVL_AARGHHH"},
    {"out@sdec32", "out_sdec32", Write_out_sdec32, {"OUTDEC32", "out_sign32"}, "OUTDEC32"},
    {"out@dec32", "OUTDEC32", Write_out_dec32, {"ch_snd", "FIN", "LONG_DIVIDE"}, {}, {},
     "GEN4 GEN4H PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP7 PP7H PP7HH PP7HHH BPF"},
    {"out@sign32", "out_sign32", Write_out_sign32, {"ch_snd"}, {}, {}, "PP7 PP7H PP7HH PP7HHH"},
    // Any STR item brings get@array, whose own needs stand early.
    {"sb@strout", "sb_strout", Write_sb_strout, {"get_array", "FIN", "ch_snd"}, {}, {},
     "GEN4 PP2 PP2H"},
    {"mb@strout", "mb_strout", Write_mb_strout, {"get_array", "FIN", "ch_snd"}, {}, {},
     "GEN3H GEN4 GEN4H PP2 PP2H"},
    {"somb@st", "somb_st", Write_somb_st, {"get_array", "FIN", "ch_snd"}, {},
    {"get_array"}, "GEN3H GEN4 GEN4H PP2 PP2H PP4H"},
    {"rep", "rep", Write_rep, {"FIN", "ch_snd"}, {}, {}, "GEN4 GEN4H"},
    // Its font reader, chosen by the settings, is requested with it
    // (Graphic_Print_Requests).
    {"print", kGraphic, Write_glcd_print,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "mul_8x8", "read_status"}, {}, {},
     "PP0 PP2 PP2H PP3H PP6 PP6H GEN3 GEN3H GLCD_XPOS"},
    {"print", kAlphanumeric, Write_print, {"ch_snd", "FIN", "DELAYUS"}, {}, {},
     "PP0H PP3 PP3H BPF"},
    {"lcd@plot", "LCD_PLOT", Write_lcd_plot, {"FIN", "LCD_GETPOS", "LCD_SETUP", "read_status"},
     {}, {}, "BPF GEN PP4H PP5"},
    {"p@xl", "LCD_PIXEL_REQ", Write_p_xl, {"FIN", "LCD_GETPOS", "LCD_SETUP"}, {}, {},
     "GEN PP5 PP7"},
    {"getbit@pos", "LCD_GETPOS", Write_getbit_pos,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "LCD_READBYTE", "read_status"}, {}, {},
     "GEN PP3H PP4"},
    {"glcd@g", "LCD_GETBYTE", Write_glcd_g,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "LCD_READBYTE", "read_status"}, {}, {},
     "GEN PP3H PP7"},
    {"glcd@p", "LCD_PUTBYTE", Write_glcd_p,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "read_status"}, {}, {}, "GEN GENH PP4"},
    // The read delay, when one is declared, waits in dl@us.
    {"read@Byte", "LCD_READBYTE", Write_read_byte, {"FIN", "LCD_STROBE", "read_status"}, {}, {},
     "PP0H PP5 PP5H GLCD_XPOS"},
    {"setup@lcd", "LCD_SETUP", Write_setup_lcd, {"LCD_STROBE", "read_status"}, {}, {},
     "BPF PP5H GLCD_XPOS"},
    {"check@page", "LCD_CHECK_PAGE", Write_check_page, {}, {}, {}, "GPR"},
    {"tg@l", "LCD_STROBE", Write_tg_l, {}, {}, {}, "PP0H"},
    {"read@status", "read_status", Write_read_status, {}, {}, {}, "PP0"},
    {"mul@8x8", "mul_8x8", Write_mul_8x8, {}, {}, {}, "PP0 PP6 PP6H"},
    {"but@n", "BUTTON", Write_but_n, {"FIN", "DELAYMS"}, {}, {},
     "GEN GENH PP1H PP2 PP5 PP5H PP6 PP6H"},
    {"hbusinb", "HBUSINB", Write_hbusinb, {"HBUSIN"}, {}, {}, "BPF"},
    {"hbusin", "HBUSIN", Write_hbusin, {"HBUSOUT", "FIN"}, {}, {}, "BPF PP1"},
    {"hbusoutb", "HBUSOUTB", Write_hbusoutb, {"HBUSOUT"}, {}, {}, "BPF"},
    {"hbusout", "HBUSOUT", Write_hbusout, {"HBSTART", "HBRESTART", "FIN"}, {}, {},
     "BPF GPR PP1 PP3 PP4"},
    {"hbus@strt", "HBSTART", Write_hbus_strt, {"FIN"}},
    {"hbus@restrt", "HBRESTART", Write_hbus_restrt, {"FIN"}},
    {"businb", "BUSINB", Write_businb, {"BUSIN"}, {}, {}, "BPF"},
    {"busin", "BUSIN", Write_busin, {"BUSOUT", "FIN"}, {}, {}, "BPF PP1 PP1H"},
    {"busoutb", "BUSOUTB", Write_busoutb, {"BUSOUT"}, {}, {}, "BPF"},
    {"busout", "BUSOUT", Write_busout, {"FIN"}, {}, {}, "BPF GPR PP1 PP1H PP3 PP4"},
    {"srin@f", "srin_f", Write_srin_f, {"b_hi", "b_lo", "serin"}, {}, {}, "GEN2 GEN2H PP1 PP5H"},
    {"srin@ft", "srin_ft", Write_srin_ft, {"b_hi", "b_lo", "srin_t"}, {}, {},
     "GEN2 GEN2H PP1 PP5H"},
    {"srin@t", "srin_t", Write_srin_t, {"FIN", "srin_s"}, {}, {},
     "GEN3 GEN3H PP0 PP0H PP1 PP1H"},
    {"serin", "serin", Write_serin, {"srin_s"}, "srin_s"},
    {"srin@s", "srin_s", Write_srin_s, {"srin_sd"}, {}, {}, "GEN GENH PP1 PP1H PP4 PP5H"},
    {"sro@t", "sro_t", Write_sro_t, {"FIN", "sro_gf", "sro_x"}, {}, {},
     "PP0 PP0H PP1 PP1H PP3 PP7 PP7H"},
    {"sro@f", "sro_f", Write_sro_f, {"sro_gf", "sro_x"}, {}, {}, "PP3"},
    {"serout", "serout", Write_serout, {"sro_x"}, "sro_x", {}, "PP3"},
    {"sro@x", "sro_x", Write_sro_x, {"FIN", "DELAYMS", "srin_sd"}, {}, {},
     "GEN GENH GEN3 GEN3H PP1H PP3 PP3H PP5H GPR"},
    {"sro@gf", "sro_gf", Write_sro_gf, {}, {}, {}, "GEN2 GEN2H PP5H"},
    {"srin@sd", "srin_sd", Write_srin_sd, {"DELAYUS"}, {}, {}, "PP0 PP0H PP4 PP5 PP5H"},
    {"rsout@", kAlways, write_rsout_label},
    {"rsout", "RSOUT", Write_rsout, {"FIN", "sr_dly", "DELAYUS", "ch_snd"}, {}, {}, "PP1 PP1H GPR"},
    {"rsin2", "RSINTO", Write_rsin2, {"FIN", "rsin_st"}, {}, {}, "PP0 PP0H PP1"},
    {"rsin", "RSIN", Write_rsin, {"FIN", "rsin_st"}, "rsin_st"},
    {"rsin@st", "rsin_st", Write_rsin_st, {"FIN", "sr_dly"}, {}, {}, "PP0H PP1 PP1H"},
    {"sr@dly", "sr_dly", Write_sr_dly, {"DELAYUS"}, {}, {}, "PP0H"},
    {"hrsin2", "hrsin2", Write_hrsin2, {"FIN", "h_rsin"}, {}, {}, "GEN GENH PP0 PP0H PP1"},
    {"hrsin", "HRSIN", Write_hrsin, {"h_rsin"}, "h_rsin"},
    // With a parity they test the count in PP4 that hs@par, then written
    // too, leaves.
    {"h@rsin", "h_rsin", Write_h_rsin, {"FIN"}},
    {"hrsout", "HRSOUT", Write_hrsout, {"FIN"}},
    {"hs@par", "hs_par", Write_hs_par, {}, {}, {}, "PP0 PP0H PP4"},
    // The dispatchers jump only to routines their callers requested.
    {"ch@snd", "ch_snd", Write_ch_snd, {}, {}, {}, "BPFH"},
    {"ch@rcv", "ch_rcv", Write_ch_rcv, {}, {}, {}, "RPFH"},
    {"h@pwm", "HPWM", Write_h_pwm, {"DIVIDE", "FIN", "MULTIPLY"}, {}, {},
     "GEN PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4H"},
    {"ow@out", "OWRITE", Write_ow_out, {"FIN", "DELAYUS"}, {}, {}, "GEN GENH GPR PP1 PP1H"},
    {"ow@in", "OREAD", Write_ow_in, {"FIN", "DELAYUS"}, {}, {}, "GEN GENH GPR PP1 PP1H"},
    {"ow@rst1", "OWRESET1", Write_ow_rst1, {"FIN", "ow_rst"}, {}, {}, "GPR"},
    {"ow@rst2", "OWRESET2", Write_ow_rst2, {"FIN", "ow_rst"}, "ow_rst", {}, "GPR"},
    {"ow@rst", "ow_rst", Write_ow_rst, {"FIN", "DELAYUS"}, {}, {}, "GEN GENH PP0H"},
    {"pwm@n", "pwm_n", Write_pwm_n, {"PWM", "c_pin"}, "PWM", {}, "PP4"},
    {"p@wm", "PWM", Write_pwm, {"FIN", "NEGATE"}, {}, {}, "GEN PP0 PP0H PP1 PP1H PP2"},
    {"p@outn", "PULSOUT", Write_p_outn, {"p_out", "c_pin"}, "p_out", {}, "PP4"},
    {"p@out", "p_out", Write_p_out, {"FIN", "NEGATE"}, {}, {}, "GEN PP0 PP0H"},
    {"p@inn", "PULSIN", Write_p_inn, {"p_in", "c_pin"}, "p_in", {}, "PP4"},
    {"p@in", "p_in", Write_p_in, {"FIN", "fl_st"}, {}, {}, "GEN PP0 PP1"},
    {"potn", "POT", Write_potn, {"pot_core", "c_pin"}, "pot_core", {}, "PP4"},
    {"pot", "pot_core", Write_pot, {"FIN", "b_hi", "DELAYUS"}, {}, {}, "GEN PP0 PP0H PP2"},
    {"rc@inn", "RCIN", Write_rc_inn, {"rc_in", "c_pin"}, "rc_in", {}, "PP4"},
    {"rc@in", "rc_in", Write_rc_in, {"fl_st"}, "fl_st", {}, "GEN PP0 PP1"},
    {"fl@st", "fl_st", Write_fl_st, {}, {}, {}, "GEN PP0 PP0H PP1"},
    {"ee_rd", "EREAD", Write_ee_rd, {"FIN"}},
    {"ee_wr", "EWRITE", Write_ee_wr, {"FIN"}},
    {"c@strout", "CSTR", Write_c_strout, {"CREAD", "ch_snd", "FIN"}, {}, {}, "CSTR@CT GEN4 GEN4H"},
    {"c@read", "CREAD", Write_c_read, {"FIN"}},
    {"c@write", "CWRITE", Write_c_write, {"FIN"}},
    // dl@us is requested whatever the sample time, so that its variables
    // are declared before the library is written.
    {"rd@ad", "ADIN", Write_rd_ad, {"FIN", "DELAYUS"}, {}, {}, "PP0H PP3 PP7 PP7H"},
    {"noise", "SOUND", Write_noise, {"FIN"}, {}, {"RANDOM"},
     "GEN GENH PP0 PP1 PP1H PP2 PP2H KVL@RND"},
    {"snd@2", "SOUND2", Write_snd_2, {"FIN", "MULTIPLY"}, {}, {},
     "GPR GEN GENH GEN2 GEN2H PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP4 PP4H PP5 PP5H PP6 PP6H PP7 "
     "PP7H"},
    {"cl@rh", "cl_rh", Write_cl_r, {"FIN"}},
    {"rn@dm", "RANDOM", Write_rn_dm, {"FIN"}, {}, {}, "KVL@RND KVL@RNDH"},
    {"sh@in", "SHIN", Write_sh_in, {"FIN", "REVERSE", "b_sht"}, {}, {},
     "GEN GENH GEN2 GEN2H GPR PP0 PP0H PP3 PP3H"},
    {"sh@ot", "SHOUT", Write_sh_ot, {"FIN", "b_hi", "b_lo", "REVERSE", "b_sht"}, {}, {},
     "GEN GENH GEN2 GEN2H GPR PP0 PP0H PP3"},
    // With SHIFT_DELAYUS the pulse waits in dl@us, which it requests then.
    {"b@sht", "b_sht", Write_b_sht, {}, {}, {}, "GEN2 GEN2H PP0 PP0H PP1 PP1H"},
    // x@in2 runs into x@in; x@otlt is written only when XOUT translates.
    {"x@in2", "x_in2", Write_x_in2, {"x_in"}, "x_in", {}, "GPR"},
    {"x@in", "x_in", Write_x_in, {"x_insl"}, "x_insl", {}, "GPR"},
    {"x@insl", "x_insl", Write_x_insl, {"FIN", "DELAYUS", "x_zn"}, {}, {},
     "GEN GENH PP0 PP1 PP1H PP2 PP2H PP6 PP6H GPR"},
    {"x@out2", "x_out2", Write_x_out2, {"FIN", "DELAYUS", "b_lo", "x_otlt", "x_zn"}, {}, {},
     "GEN GENH PP0H PP2 PP2H PP3 PP3H PP5 PP5H"},
    {"x@otlt", kTranslatedCodes, Write_x_otlt, {}, {}, {}, "PP0"},
    {"x@zn", "x_zn", Write_x_zn, {}, {}, {}, "GEN2 GEN2H PP0"},
    {"sn@ze", "SNOOZE", Write_sn_ze, {"FIN"}},
    {"dl@s", "SLEEP", Write_dl_s, {"MULTIPLY", "FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP3 PP3H"},
    {"dl@ms", "DELAYMS", Write_dl_ms, {"DELAYUS", "FIN"}, {}, {}, "PP0H PP1 PP1H"},
    {"dl@us", "DELAYUS", Write_dl_us, {}, {}, {}, "PP0 PP0H"},
    {"l@kl", "LOOKUPL", Write_l_kl, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"p@gen", "p_gen", Write_p_gen, {"c_pin"}, {}, {}, "GEN GENH"},
    {"p@gen2", "p_gen2", Write_p_gen2, {"c_pin"}, {}, {}, "GEN2 GEN2H"},
    {"t@gl", "TOGGLE", Write_t_gl, {"c_pin", "out_t"}},
    {"c@pin", "c_pin", Write_c_pin, {"CONV_BIT"}, "CONV_BIT", {}, "PP4"},
    // dc@d, later, calls c@bt.
    Setter<Writer14>("DCD", "CONV_BIT"),
    {"c@bt", "CONV_BIT", Write_c_bt, {}, {}, {}, "PP4"},
    {"dig", "DIG", Write_dig, {"DIVIDE"}, {}, {}, "PP1 PP1H PP2 PP3H"},
    {"dig@32", "DIG32", Write_dig_32, {"LONG_DIVIDE", "FIN"}, {}, {},
     "GEN3H PP2 PP2H PP2HH PP2HHH"},
    {"l@div", kSignedDivide, Write_l_div_signed, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP3 PPZ PPZH PPZHH PPZHHH"},
    {"l@div", kUnsignedDivide, Write_l_div, {"NEGATE32", "FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP3 PP3H PPZ PPZH PPZHH PPZHHH"},
    {"dv@32", "DIV32", Write_dv_32, {"dv_32w"}, "dv_32w", {}, "PP1H"},
    // Its last jump is relative, into d@vd2 past d@vd's first two lines.
    {"dv@32w", "dv_32w", Write_dv_32w, {"DIVIDE"}, "DIVIDE", {}, "PP0 PP0H PP1 PP2 PP2H PP3"},
    {"d@vd", "DIVIDE", Write_d_vd, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"al@mul", kSignedMultiply, Write_al_mul_signed, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PPZ PPZH PPZHH PPZHHH"},
    {"al@mul", kUnsignedMultiply, Write_al_mul, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH PP3 PPZ PPZH PPZHH PPZHHH"},
    {"m@py", "MULTIPLY", Write_m_py, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3 PP3H PP6H"},
    {"r@bs32", "REVERSE32", Write_r_bs32, {"FIN"}, {}, {},
     "PP0 PP0H PP0HH PP0HHH PP2 PP2H PP2HH PP2HHH"},
    {"r@bs", "REVERSE", Write_r_bs, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"abs@w32", "ABS32", Write_abs_w32, {"FIN", "NEGATE32"}, {}, {}, "PP0 PP0HHH"},
    {"ab@s", "ABS", Write_ab_s, {"abs_w"}, "abs_w", {}, "PP0H"},
    {"abs@w", "abs_w", Write_abs_w, {"FIN", "NEGATE"}, {}, {}, "PP0 PP0H"},
    {"n@gt32", "NEGATE32", Write_n_gt32, {}, {}, {}, "PP0 PP0H PP0HH PP0HHH"},
    {"n@gt", "NEGATE", Write_n_gt, {"i_pp0"}, "i_pp0", {}, "PP0 PP0H"},
    {"i@pp0", "i_pp0", Write_i_pp0, {}, {}, {}, "PP0 PP0H"},
    {"dc@d", "DCD", Write_dc_d, {"CONV_BIT", "FIN"}, {}, {}, "PP0 PP0H PP4"},
    {"nc@d", "NCD", Write_nc_d, {"ncd_w"}, "ncd_w", {}, "PP0H"},
    {"ncd@w", "ncd_w", Write_ncd_w, {"FIN"}, {}, {}, "PP0 PP0H"},
    // The MAX and MIN generators request ma@x or mi@n with every entry, so
    // that the setters above see them.
    {"max@b", "max_b", Write_max_b, {"max_w"}, "max_w", {"MAX"}, "PP0H"},
    {"max@w", "max_w", Write_max_w, {"MAX"}, "MAX", {"MAX"}, "PP1H"},
    {"ma@x", "MAX", Write_ma_x, {"t_lt", "max_min"}},
    {"min@b", "min_b", Write_min_b, {"min_w"}, "min_w", {"MIN"}, "PP0H"},
    {"min@w", "min_w", Write_min_w, {"MIN"}, "MIN", {"MIN"}, "PP1H"},
    {"mi@n", "MIN", Write_mi_n, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min", Write_max_min, {}, {}, {}, "PP0 PP0H PP1 PP1H"},
    {"sq@r", "sq_r", Write_sq_r, {"SQRL"}, "SQRL", {}, "PP0H"},
    {"sqr@w", "SQRL", Write_sqr_w, {"FIN"}, {}, {}, "PP0 PP0H PP1 PP1H PP2 PP2H PP3"},
    {"ll@sll", "LEFTSHIFT32", Write_ll_sll, {"FIN"}, {}, {}, "PP2 PP2H PP2HH PP2HHH PP4"},
    {"ll@slr", "RIGHTSHIFT32", Write_ll_slr, {"FIN"}, {}, {}, "PP2 PP2H PP2HH PP2HHH PP4"},
    {"l@sh", "LEFTSHIFT", Write_l_sh, {"FIN"}, {}, {}, "PP0 PP0H"},
    {"r@sh", "RIGHTSHIFT", Write_r_sh, {"FIN"}, {}, {}, "PP0 PP0H"},
    // The HIGH, LOW, INPUT and OUTPUT generators request c@pin themselves:
    // it stands too early for these blocks' requests.
    {"high@n", "high_n", Write_high_n, {"c_pin", "b_hi"}, "b_hi", {"c_pin"}},
    {"b@hi", "b_hi", Write_b_hi, {"o_bi", "out_t"}},
    {"low@n", "low_n", Write_low_n, {"c_pin", "b_lo"}, "b_lo", {"c_pin"}},
    {"b@lo", "b_lo", Write_b_lo, {"o_bi"}},
    {"input", "input", Write_input, {"c_pin", "i_bi"}, "i_bi", {"c_pin"}},
    {"i@bi", "i_bi", Write_i_bi, {"FIN"}},
    {"output", "output", Write_output, {"c_pin", "out_t"}, "out_t", {"c_pin"}},
    {"out@t", "out_t", Write_out_t, {"o_bi"}, "o_bi"},
    {"o@bi", "o_bi", Write_o_bi, {"FIN"}, "FIN"},
    {"i@nt", "FIN", Write_i_nt},
    // The floating-point include and the returned size; the blocks after it
    // are written but lie outside that size.
    {"", kAlways, Write_Float_Include},
    {"put@array", "put_array", Write_put_array, {"find_address", "FIN"}, {}, {},
     "GEN4 GEN4H PP3 PP3H"},
    {"get@array", "get_array", Write_get_array, {"find_address", "FIN"}, {}, {}, "GEN3H PP3 PP3H"},
    {"put@warray", "put_warray", Write_put_warray, {"find_address", "FIN"}, {}, {},
     "GEN4 GEN4H PP0 PP3 PP3H"},
    {"get@warray", "get_warray", Write_get_warray, {"find_address", "FIN"}, {}, {},
     "GEN3H PP0 PP0H PP3 PP3H"},
    {"read@dat", "READIT", Write_read_dat, {}, {}, {}, "PP8 PP8H"},
    {"valdec@32", "valdec_32", Write_valdec_32, {"FIN", "in_dec32"}, {}, {}, "GEN4H RPFH"},
    {"valhex@32", "valhex_32", Write_valhex_32, {"FIN", "in_hex32"}, {}, {}, "GEN4H RPFH"},
    {"valbin@32", "valbin_32", Write_valbin_32, {"FIN", "in_bin32"}, {}, {}, "GEN4H RPFH"},
};

}  // namespace

// Gives code outside this file a view of kOrder, which is private to it. The array has static
// storage, so the span stays valid for the whole run and copies nothing. Position in the array is
// position in the library, and two rules hang on it. A block that runs into another has to be
// directly followed by it in the written text: ow@rst2 ends without a jump and continues in
// ow@rst. And a block should stand below those that request it, as FIN does for nearly all the
// routines, or be requested ahead of the pass by the generators, as c@pin is for high@n.
std::span<const RoutineBlock<Writer14>> Routine_Order_14() { return kOrder; }

}  // namespace kestra
