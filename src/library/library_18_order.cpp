// The 16-bit library's order: every block with what it requests, the block
// it runs into and what the generators request along with it. Blocks whose
// writer is nullptr are not written by this build yet; their relations
// already count for the pre-pass.
#include "library/writer_18.h"

namespace kestra {

namespace {

// label, selected by, writer, requests, falls into, requested along with it
constexpr RoutineBlock<Writer18> kOrder[] = {
    {"cos", "COS", nullptr, {"SIN"}},
    {"sin", "SIN"},
    {"fr@out", "fr_out", nullptr, {"FIN", "SIN", "o_bi"}},
    {"dtmf@o", "dtmf_o", nullptr, {"fr_out", "DELAYMS"}},
    KESTRA_COMPARE_FAMILY,
    {"t@st", "t_st", nullptr, {"FIN"}},
    {"setup@lcd", "LCD_SETUP", nullptr, {"LCD_STROBE", "read_status"}},
    {"check@page", "LCD_CHECK_PAGE"},
    {"tg@l", "LCD_STROBE"},
    {"read@status", "read_status", nullptr, {"DELAYUS"}},
    // The cursor and clear blocks stand after the routines they call: the
    // pre-pass requests those; i@nt, which comes last, they request when
    // written.
    {"glcd_cur", "GLCD_CURSOR", nullptr,
     {"FIN", "LCD_SETUP", "LCD_CHECK_PAGE", "LCD_STROBE", "read_status"}},
    {"glcd@cls", "glcd_cls", nullptr, {"FIN", "LCD_SETUP", "LCD_STROBE", "read_status"}},
    {"ch@snd", "ch_snd"},
    {"ee_rd", "EREAD", Write_ee_rd_18, {"FIN"}},
    {"ee_wr", "EWRITE", Write_ee_wr_18, {"FIN"}},
    {"c@strout", "CSTR", nullptr, {"CREAD", "FIN", "ch_snd"}},
    {"c@read", "CREAD", Write_c_read_18, {"FIN"}},
    {"c@write", "CWRITE", Write_c_write_18, {"FIN"}},
    {"c@erase", "CERASE", Write_c_erase_18, {"FIN"}},
    // dl@us is requested whatever the acquisition wait, so that its
    // variables are declared before the library is written.
    {"rd@ad", "ADIN", Write_rd_ad_18, {"FIN", "DELAYUS"}, {}, {}, "PP0H PP7 PP7H"},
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
    {"m@py", "MULTIPLY"},
    {"dc@d", "DCD", nullptr, {"CONV_BIT", "FIN"}},
    {"ma@x", "MAX", nullptr, {"t_lt", "max_min"}},
    {"mi@n", "MIN", nullptr, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min"},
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

std::span<const RoutineBlock<Writer18>> Routine_Order_18() { return kOrder; }

}  // namespace kestra
