// The 16-bit library's order, so far the rows that its pre-pass and its
// setters concern: the tone, compare, graphic-LCD control, character sink,
// CSTR, pin decoder, DCD, MAX and MIN blocks and the common exit.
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
    {"c@strout", "CSTR", nullptr, {"CREAD", "FIN", "ch_snd"}},
    {"c@pin", "c_pin", nullptr, {"CONV_BIT"}, "CONV_BIT"},
    Setter<Writer18>("DCD", "CONV_BIT"),
    {"c@bt", "CONV_BIT"},
    {"dc@d", "DCD", nullptr, {"CONV_BIT", "FIN"}},
    {"ma@x", "MAX", nullptr, {"t_lt", "max_min"}},
    {"mi@n", "MIN", nullptr, {"t_gt", "max_min"}, "max_min"},
    {"max@min", "max_min"},
    {"i@nt", "FIN"},
};

}  // namespace

std::span<const RoutineBlock<Writer18>> Routine_Order_18() { return kOrder; }

}  // namespace kestra
