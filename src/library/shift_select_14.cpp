// Shift, bit-reversal, MAX and MIN blocks of the 14-bit library (DIG
// stands with the value-function blocks).
// The counted loops of l@sh, r@sh, r@bs and r@bs32 count with W itself:
// "addlw 255" takes 1 off and leaves the carry set while W was at least 1,
// so the body runs exactly count times and a count of 0 changes nothing.
#include "library/arithmetic_steps.h"
#include "library/writer_14.h"
#include "state/context.h"

namespace kestra {

void Write_l_sh(Writer14& w) { Word_Shift(w, "sh@lp", "l@sh", true, '\t'); }
void Write_r_sh(Writer14& w) { Word_Shift(w, "sr@lp", "r@sh", false, '\t'); }
// The Incf before the loop makes the first Decf test the count itself.
void Write_ll_sll(Writer14& w) { Dword_Shift(w, "ll@sll", true, "clrc"); }
void Write_ll_slr(Writer14& w) { Dword_Shift(w, "ll@slr", false, "clrc"); }

// The result is built in PP1:PP1H, then copied over the value.
void Write_r_bs(Writer14& w) { Reverse_Word(w, ""); }
void Write_r_bs32(Writer14& w) { Reverse_Dword(w); }

void Write_max_b(Writer14& w) { w.entry("max@b", "clrf " + w.reg("PP0H")); }
void Write_max_w(Writer14& w) { w.entry("max@w", "clrf " + w.reg("PP1H")); }
void Write_min_b(Writer14& w) { w.entry("min@b", "clrf " + w.reg("PP0H")); }
void Write_min_w(Writer14& w) { w.entry("min@w", "clrf " + w.reg("PP1H")); }

void Write_ma_x(Writer14& w) { Max_Entry(w); }
void Write_mi_n(Writer14& w) { w.entry("mi@n", "call t@gt"); }
void Write_max_min(Writer14& w) { Max_Min_Tail(w, false); }

}  // namespace kestra
