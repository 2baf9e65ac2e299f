/*
 * Emits the assembler text that the 12-, 14- and 16-bit arithmetic writers share, line by line
 * through a RoutineWriter. The emitted routines hand values on in the PP registers, W and the
 * carry and zero flags, so the order of the lines matters as much as their content. Some blocks
 * end without a return, or in the middle of a comparison, and need a particular continuation.
 * Cores with branches() get labels to jump to; elsewhere the same jumps use word offsets counted
 * by hand, so adding a line inside such a span means changing its offset.
 */
#include "library/arithmetic/arithmetic_steps.h"

#include "library/frame/library_frame.h"
#include "state/context.h"
#include "state/settings.h"

namespace kestra {

// Low byte first. A byte without a register of its own is written as its address when `addresses`
// is set, otherwise by its bare name.
Dword_Bytes Dword_Bytes_Of(RoutineWriter& w, const std::string& name, bool addresses) {
  Dword_Bytes b{name, name + "H", name + "HH", name + "HHH"};
  for (auto& n : b) n = w.has_register(n) ? w.reg(n) : addresses ? w.address_of(n) : n;
  return b;
}

// `words` counts from the jump instruction itself, negative going back, and has to agree with the
// place where Mark_Place would put `label`.
std::string Jump_Place(const RoutineWriter& w, const std::string& label, int words) {
  return w.core.branches() ? label : w.relative(words);
}

void Mark_Place(RoutineWriter& w, const std::string& label, bool own_line) {
  if (!w.core.branches()) return;
  if (own_line) w.label(label);
  else w.label_next(label);
}

// The registers form one chain through the carry: the old carry enters the first, and the bit
// leaving the last ends in the carry. A left shift therefore lists the low byte first, a right
// shift the high byte.
void Rotate(RoutineWriter& w, bool left, std::span<const std::string> regs) {
  const std::string op = left ? w.rotate_left() : w.rotate_right();
  for (const auto& r : regs) w.ins(op + " " + r + ",f");
}

void Rotate(RoutineWriter& w, bool left, std::initializer_list<std::string> regs) {
  Rotate(w, left, std::span<const std::string>(regs.begin(), regs.size()));
}

// to += from for addwf, to -= from for subwf, low byte first. At the end the carry is set after an
// addition that overflowed or a subtraction that did not borrow. Two bytes take 4 words with
// addwfc and 6 without, which callers' offsets depend on.
void Carry_Chain(RoutineWriter& w, const std::string& op, std::span<const std::string> from,
                 std::span<const std::string> to) {
  const bool add = op == "addwf";
  w.ins("movfw " + from[0]);
  w.ins(op + " " + to[0] + ",f");
  for (size_t i = 1; i < from.size(); ++i) {
    w.ins("movfw " + from[i]);
    if (w.core.has(Op::Addwfc)) {
      w.ins((add ? "addwfc " : "subwfb ") + to[i] + ",f");
      continue;
    }
    w.ins(add ? "skpnc" : "skpc");
    // The pending carry or borrow is added to the source byte. If 255 wraps to 0 the operation is
    // skipped: the target byte would not change, and the flag is already right for the next byte.
    w.ins("incfsz " + from[i] + ",w");
    w.ins(op + " " + to[i] + ",f");
  }
}

// Computes ~(v - 1), adding 255 to a byte to take 1 off and going on to the next byte only while
// the carry shows a borrow. For 256 the low byte goes 0, 255, 0 and borrows; the next goes 1, 0,
// 255, and the upper two are just complemented, giving -256. W is left at 255.
void Negate_Dword(RoutineWriter& w, const Dword_Bytes& v) {
  w.ins("clrc");
  w.ins("movlw 255");
  for (int i = 0; i < 4; ++i) {
    if (i > 0) w.ins("skpc");
    w.ins("addwf " + v[i] + ",f");
    w.ins("comf " + v[i] + ",f");
  }
}

void Watchdog_Clear(RoutineWriter& w) {
  if (w.ctx.settings.Watchdog_Enabled != 0) w.ins("clrwdt");
}

void Div32_Include(RoutineWriter& w, uint32_t words) {
  const std::string path = Support_File_Path(w.ctx, "DIV32_SRC.INC");
  // Without the include file there is no division to emit, so the problem is reported and the
  // writer marked as stopped.
  if (path.empty()) {
    Report_Missing_Support_File(w.ctx, "DIV32_SRC.INC");
    w.stopped = true;
    return;
  }
  w.counted(Include_Line(path), words);
}

// ---- value functions --------------------------------------------------------

void Abs_Entries(RoutineWriter& w, const std::string& suffix, const std::string& sign) {
  const std::string pp0 = w.reg("PP0");
  w.entry("abs@w" + suffix, "movwf " + pp0);
  // A clear sign bit skips the call, which therefore has to be a single instruction. The most
  // negative value negates to itself, so a word of -32768 comes back as 32768 read unsigned.
  w.entry("abs@p" + suffix, "btfsc " + sign);
  w.near_call("n@gt" + suffix);
  if (w.core.results_in_w) w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

// Complement plus 1. `wrapped` is the skip that passes over the next increment unless the byte
// before it wrapped to 0; once one increment is skipped the flag stays as it is, so the later ones
// are skipped too.
void Negate_Dword_Value(RoutineWriter& w, const std::string& wrapped) {
  const Dword_Bytes b{w.reg("PP0"), w.reg("PP0H"), "PP0HH", "PP0HHH"};
  w.entry("n@gt32", "comf " + b[0] + ",f");
  for (int i = 1; i < 4; ++i) w.ins("comf " + b[i] + ",f");
  w.ins("incf " + b[0] + ",f");
  for (int i = 1; i < 4; ++i) {
    w.ins(wrapped);
    w.ins("incf " + b[i] + ",f");
  }
  w.ret();
}

// Only complements and has no return: i@pp0 must follow to add the 1, as in 5 to 65530 to 65531.
void Negate_Word(RoutineWriter& w) {
  w.entry("n@gt", "comf " + w.reg("PP0") + ",f");
  w.ins("comf " + w.reg("PP0H") + ",f");
}

void Increment_Pp0(RoutineWriter& w) {
  w.entry("i@pp0", "incf " + w.reg("PP0") + ",f");
  w.ins("skpnz");
  w.ins("incf " + w.reg("PP0H") + ",f");
  w.ret();
}

// PP4 keeps the bit number across c@bt, and its bit 3 picks the byte that receives the W returned
// from there: 10 goes to PP0H, 2 to PP0. The two clears do not disturb W.
void Decode_Word(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp4 = w.reg("PP4");
  w.entry("dc@d", "movwf " + pp4);
  w.ins("call c@bt");
  w.ins("clrf " + pp0);
  w.ins("clrf " + pp0h);
  w.ins("btfss " + pp4 + ",3");
  w.ins("movwf " + pp0);
  w.ins("btfsc " + pp4 + ",3");
  w.ins("movwf " + pp0h);
  if (w.core.results_in_w) w.ins("movfw " + pp0);
  w.jump("i@nt");
}

void Encode_Word(RoutineWriter& w, const std::string& counter) {
  const std::string pp0 = w.reg("PP0");
  const bool in_w = w.core.has(Op::Addlw);
  w.entry("ncd@w", "movwf " + pp0);
  // Bit p leaves the top on pass 16 - p, when the count stands at p + 1: 1 gives 1 and 32768 gives
  // 16. For 0, the one shifted in on the first pass leaves on the 17th, with the count at 0.
  w.entry("ncd@p", "movlw 17");
  // The decrement leaves the carry set while the count was not 0.
  Mark_Place(w, "nc@lp");
  if (in_w) {
    w.ins("addlw (256 -1)");
  } else {
    w.ins("movwf " + counter);
    w.ins("movlw 255");
    w.ins("addwf " + counter + ",f");
  }
  Rotate(w, true, {pp0, w.reg("PP0H")});
  // Four words back is the addlw where W counts. With a counter register it is the addwf, past the
  // load of 17, and W still holds 255 there.
  w.jump_if_no_carry(Jump_Place(w, "nc@lp", -4));
  if (!in_w) w.ins("movfw " + counter);
  w.ins("movwf " + pp0);
  w.jump("i@nt");
}

void Max_Entry(RoutineWriter& w) {
  w.entry("ma@x", "call t@lt");
  // With a MIN routine in use, MAX jumps to the shared tail; otherwise this block ends open and
  // the tail has to be the next one emitted.
  if (w.need.Need_min_b || w.need.Need_min_w || w.need.Need_MIN) {
    w.need.Max_Min_Shared = 1;
    w.jump("max@min");
  }
}

void Max_Min_Tail(RoutineWriter& w, bool low_first) {
  const std::string pp0 = w.reg("PP0");
  w.label_next("max@min");
  // The zero flag comes from the comparison called before: set, it keeps PP0H:PP0; clear, PP1H:PP1
  // replaces it. The offset 5 spans two copies of two words each.
  w.jump_if_zero(Jump_Place(w, "mx@x", 5));
  const std::array<std::pair<std::string, std::string>, 2> bytes{
      std::pair{w.reg("PP1H"), w.reg("PP0H")}, std::pair{w.reg("PP1"), pp0}};
  for (int i = 0; i < 2; ++i) {
    const auto& [from, to] = bytes[low_first ? 1 - i : i];
    w.copy(from, to);
  }
  Mark_Place(w, "mx@x");
  w.ins("movfw " + pp0);
  w.ret();
}

void Square_Root_Head(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp1 = w.reg("PP1"),
                    pp1h = w.reg("PP1H"), pp2 = w.reg("PP2"), pp2h = w.reg("PP2H"),
                    pp3 = w.reg("PP3");
  w.entry("sqr@w", "movwf " + pp0);
  w.entry("sqr@p", "clrf " + pp1);
  for (const auto& r : {pp1h, pp2, pp2h}) w.ins("clrf " + r);
  Watchdog_Clear(w);
  // Eight passes of two bits use up the 16-bit value.
  w.ins("movlw 8");
  w.ins("movwf " + pp3);
  Mark_Place(w, "sq@lp");
  // PP1H:PP1 holds twice the root r found so far, so shifting in a 1 makes the trial 4r + 1, the
  // amount by which the square grows if the next root bit is 1.
  w.set_carry();
  Rotate(w, true, {pp1, pp1h});
  // No clear of the carry is needed: 16 shifts bring out just the value's own bits, so whatever
  // enters PP0 from below stays there.
  for (int twice = 0; twice < 2; ++twice) Rotate(w, true, {pp0, pp0h, pp2, pp2h});
  w.ins("movfw " + pp1);
  w.ins("subwf " + pp2 + ",w");
  w.ins("movfw " + pp1h);
  // Stops in mid-comparison: W holds PP1H and the carry tells whether the low bytes borrowed. The
  // caller's first instruction is the one skipped, so it must be the step that adds the borrow to
  // W.
  w.skip_if_carry();
}

namespace {
// `reg` := W + 1: after the store where the core adds no literal to W.
void W_Plus_One(RoutineWriter& w, const std::string& label, const std::string& reg) {
  if (w.core.has(Op::Addlw)) {
    w.entry(label, "addlw 1");
    w.ins("movwf " + reg);
  } else {
    w.entry(label, "movwf " + reg);
    w.ins("incf " + reg + ",f");
  }
}

// The division `call`ed again while `counter` counts down, back to
// `loop` `words` words up; then the digit left in PP2, returned in W where
// the library's results are.
void Digit_Passes(RoutineWriter& w, const std::string& call, const std::string& counter,
                  const std::string& loop, int words) {
  w.ins("call " + call);
  // The skip at 0 passes over the jump, which has to be one instruction for the loop to end.
  w.ins("decfsz " + counter + ",f");
  w.jump(Jump_Place(w, loop, -words));
  if (w.core.results_in_w) w.ins("movfw " + w.reg("PP2"));
  w.ret();
}
}  // namespace

// Each pass replaces the value by its quotient, so the last remainder is the wanted digit.
// Position 2 of 1234 takes three divisions: 123 rest 4, 12 rest 3, 1 rest 2, giving 2. An entry at
// d@b brings the divisor in W and the count in PP3H.
void Digit(RoutineWriter& w) {
  const std::string pp3h = w.reg("PP3H");
  W_Plus_One(w, "dig", pp3h);
  w.ins("movlw 10");
  w.entry("d@b", "movwf " + w.reg("PP1"));
  w.ins("clrf " + w.reg("PP1H"));
  Mark_Place(w, "dig@lp");
  Digit_Passes(w, "d@vd", pp3h, "dig@lp", 2);
}

void Dword_Digit(RoutineWriter& w) {
  const std::string gen3h = w.reg("GEN3H");
  w.ins("addlw 1");
  w.ins("movwf " + gen3h);
  // The loop starts at the load of 10, seven words above its jump, because the division overwrites
  // the divisor in PP2 with the remainder.
  Mark_Place(w, "dg32@lp", true);
  w.ins("movlw 10");
  w.entry("d@b32", "movwf " + w.reg("PP2"));
  w.ins("clrf " + w.reg("PP2H"));
  w.ins("clrf PP2HH");
  w.ins("clrf PP2HHH");
  Digit_Passes(w, "l@div", gen3h, "dg32@lp", 7);
}

// ---- multiply and divide ----------------------------------------------------

void Exchange_Dividend_Words(RoutineWriter& w) {
  const std::string pp3 = w.reg("PP3");
  w.entry("dv@32w", "movwf " + w.reg("PP1"));
  w.label_next("dv@32p");
  // PP3 is just the scratch byte of the swap; d@vd2 loads it afterwards with the pass count.
  for (const char* half : {"", "H"}) {
    const std::string low = w.reg(std::string("PP0") + half);
    const std::string high = w.reg(std::string("PP2") + half);
    w.copy(low, pp3);
    w.copy(high, low);
    w.copy(pp3, high);
  }
  // The offset passes over the two clears that open d@vd, so that block has to stand directly
  // after this one.
  w.jump(w.relative(3));
}

void Divide_Start(RoutineWriter& w, const std::string& loop) {
  const std::string pp2 = w.reg("PP2"), pp2h = w.reg("PP2H");
  w.entry("d@vd", "clrf " + pp2h);
  w.ins("clrf " + pp2);
  w.entry("d@vd2", "movlw 16");
  w.ins("movwf " + w.reg("PP3"));
  if (!loop.empty()) w.label_next(loop);
  // Rotating into W copies the dividend's top bit to the carry and leaves PP0H unchanged; the
  // dividend itself moves later, when the quotient bit is shifted in.
  w.ins(w.rotate_left() + " " + w.reg("PP0H") + ",w");
  Rotate(w, true, {pp2, pp2h});
}

void Divide_Word(RoutineWriter& w) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H"), pp3 = w.reg("PP3");
  const std::array<std::string, 2> divisor{w.reg("PP1"), w.reg("PP1H")}, remainder{pp2, pp2h};
  Divide_Start(w, "dv@lp");
  // A carry here is bit 16 of the remainder, which then exceeds any divisor. With divisor 40000 a
  // remainder of 70000 is held as 4464; subtracting wraps to the right 30000 but shows a borrow,
  // so dv@big sets the quotient bit itself.
  w.jump_if_carry("dv@big");
  Carry_Chain(w, "subwf", divisor, remainder);
  w.jump_if_carry("d@k");
  Carry_Chain(w, "addwf", divisor, remainder);
  // Adding the divisor back leaves the carry set, while the quotient bit of a failed subtraction
  // is 0.
  w.ins("clrc");
  w.jump("d@k");
  w.label("dv@big");
  Carry_Chain(w, "subwf", divisor, remainder);
  w.ins("setc");
  w.label_next("d@k");
  Rotate(w, true, {pp0, pp0h});
  w.ins("decfsz " + pp3 + ",f");
  w.jump("dv@lp");
  w.ins("movfw " + pp0);
  w.ins("goto i@nt");
}

void Shift_Add_Multiply(RoutineWriter& w, const std::string& counter) {
  const std::string pp0 = w.reg("PP0"), pp0h = w.reg("PP0H"), pp2 = w.reg("PP2"),
                    pp2h = w.reg("PP2H");
  const std::array<std::string, 2> multiplicand{w.reg("PP1"), w.reg("PP1H")}, high{pp0, pp0h};
  w.entry("m@py", "movlw 16");
  w.ins("movwf " + counter);
  w.ins("clrf " + pp0h);
  w.ins("clrf " + pp0);
  Rotate(w, false, {w.reg("PP3H"), w.reg("PP3")});
  w.ins("skpc");
  // Both offsets rely on Carry_Chain taking six words, so this routine suits cores without addwfc.
  // The jump arrives with the carry clear; after an addition the carry is the sum's bit 16, and
  // either way it is shifted into the top of the product.
  w.jump(w.relative(7));
  Carry_Chain(w, "addwf", multiplicand, high);
  Rotate(w, false, {pp0h, pp0, pp2h, pp2});
  w.ins("decfsz " + counter + ",f");
  w.jump(w.relative(-15));
  if (w.core.results_in_w) w.ins("movfw " + pp2);
  w.ins("goto i@nt");
}

void Signed_Divide_Operands(RoutineWriter& w, bool mod_on_line) {
  const Dword_Bytes p0 = Dword_Bytes_Of(w, "PP0", true), p2 = Dword_Bytes_Of(w, "PP2", true),
                    pz = Dword_Bytes_Of(w, "PPZ", true);
  const std::string pp3 = w.reg("PP3");
  w.label("l@div");
  if (mod_on_line) w.label_next("l@mod");
  else w.label("l@mod");
  // PP3 collects the signs and the pass count: bit 7 for a negative quotient, bit 6 for a negative
  // remainder, bits 0 to 5 for the count. The remainder follows the dividend: -7 / 2 leaves 192,
  // for -3 rest -1, and -7 / -2 leaves 64, for 3 rest -1.
  w.ins("clrf " + pp3);
  w.ins("btfss " + p0[3] + ",7");
  w.jump("chk@vis");
  Negate_Dword(w, p0);
  w.ins("bsf " + pp3 + ",6");
  w.ins("bsf " + pp3 + ",7");
  w.entry("chk@vis", "movfw " + p2[3]);
  w.ins("andlw 128");
  w.ins("xorwf " + pp3 + ",f");
  w.ins("btfss " + p2[3] + ",7");
  w.jump("do@ldiv");
  Negate_Dword(w, p2);
  w.entry("do@ldiv", "clrf " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + pz[i]);
  w.ins("movfw " + p2[0]);
  for (int i = 1; i < 4; ++i) w.ins("iorwf " + p2[i] + ",w");
  // A zero divisor must be caught before the loop, whose first part shifts the divisor until its
  // top bit is 1 and would not end.
  w.jump_if_zero("ret@zero");
  w.ins("movlw 192");
  w.ins("andwf " + pp3 + ",f");
  w.jump("s@lop1");
}

void Zero_Dword_Result(RoutineWriter& w) {
  const Dword_Bytes p0 = Dword_Bytes_Of(w, "PP0", true);
  w.entry("ret@zero", "clrf " + p0[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + p0[i]);
}

void Signed_Divide_Loop(RoutineWriter& w) {
  const Dword_Bytes p0 = Dword_Bytes_Of(w, "PP0", true), p2 = Dword_Bytes_Of(w, "PP2", true),
                    pz = Dword_Bytes_Of(w, "PPZ", true);
  const std::string pp3 = w.reg("PP3");
  // Lines the divisor up with bit 31, counting the shifts; one more pass is added after it. A
  // divisor of 1 takes 31 shifts and 32 passes, which still fits in six bits.
  w.entry("s@loop", "clrc");
  Rotate(w, true, p2);
  w.ins("incf " + pp3 + ",f");
  w.entry("s@lop1", "btfss " + p2[3] + ",7");
  w.jump("s@loop");
  w.ins("incf " + pp3 + ",f");
  w.entry("d@loop", "clrc");
  Rotate(w, true, pz);
  // Compares from the high byte down. The first unequal byte decides, its carry surviving the
  // jump; if all four are equal the carry is set, and the divisor is subtracted.
  for (int i = 3; i > 0; --i) {
    w.ins("movfw " + p2[i]);
    w.ins("subwf " + p0[i] + ",w");
    w.jump_if_not_zero("tes@ted");
  }
  w.ins("movfw " + p2[0]);
  w.ins("subwf " + p0[0] + ",w");
  w.label_next("tes@ted");
  w.jump_if_no_carry("next@one");
  w.ins("bsf " + pz[0] + ",0");
  Carry_Chain(w, "subwf", p2, p0);
  w.entry("next@one", "clrc");
  Rotate(w, false, {p2[3], p2[2], p2[1], p2[0]});
  w.ins("decf " + pp3 + ",f");
  w.ins("movfw " + pp3);
  // Masks off the sign bits. The loop ends when the count reaches 0, so the decrement does not
  // borrow from them.
  w.ins("andlw 63");
  w.jump_if_not_zero("d@loop");
  w.ins("btfss " + pp3 + ",6");
  w.ins("goto neg@quot");
  Negate_Dword(w, p0);
  w.label("neg@quot");
  // The remainder has to move to PP2 before the quotient overwrites PP0. Bit 7 of PP3 is left for
  // the caller, which negates the quotient.
  for (int i = 0; i < 4; ++i) w.copy(p0[i], p2[i]);
  for (int i = 0; i < 4; ++i) w.copy(pz[i], p0[i]);
}

void Unsigned_Dword_Multiply(RoutineWriter& w, bool labels_on_line) {
  const Dword_Bytes p0 = Dword_Bytes_Of(w, "PP0", false), p2 = Dword_Bytes_Of(w, "PP2", false),
                    pz = Dword_Bytes_Of(w, "PPZ", false);
  const std::string pp3 = w.reg("PP3");
  auto place = [&](const std::string& label) {
    if (labels_on_line) w.label_next(label);
    else w.label(label);
  };
  w.entry("al@mul", "clrf " + pz[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + pz[i]);
  // PP0 gives up multiplier bits at the bottom and takes in finished product bits at the top. The
  // 33rd rotation brings in the last product bit and pushes out the stray carry that entered on
  // the first, so no clear is needed before the loop.
  w.ins("movlw 33");
  w.ins("movwf " + pp3);
  place("mul32@1");
  Rotate(w, false, {p0[3], p0[2], p0[1], p0[0]});
  // A count that keeps the carry the rotation left: dcfsnz where the core
  // has it (its decf sets the carry), decf and skpnz elsewhere.
  if (w.core.has(Op::Dcfsnz)) {
    w.ins("dcfsnz " + pp3 + ",f");
  } else {
    w.ins("decf " + pp3 + ",f");
    w.ins("skpnz");
  }
  w.ins("goto i@nt");
  w.jump_if_no_carry("mul32@2");
  Carry_Chain(w, "addwf", p2, pz);
  place("mul32@2");
  // The carry is the overflow of the addition, or 0 if none was made. The bit that leaves here
  // enters PP0 at the start of the next pass.
  Rotate(w, false, {pz[3], pz[2], pz[1], pz[0]});
  w.jump("mul32@1");
}

// ---- shifts and reversal ----------------------------------------------------

void Word_Shift(RoutineWriter& w, const std::string& loop, const std::string& label, bool left,
                char separator) {
  const std::string lo = w.reg("PP0"), hi = w.reg("PP0H");
  Mark_Place(w, loop);
  w.ins("clrc");
  if (left) Rotate(w, true, {lo, hi});
  else Rotate(w, false, {hi, lo});
  // Callers enter below the shift, so the count is tested before the first pass: W = 3 shifts at
  // 2, 1 and 0 and stops at 255. Counts of 16 and more leave 0.
  w.label_next(label, separator);
  w.ins("addlw 255");
  w.jump_if_carry(Jump_Place(w, loop, -5));
  w.ins("movfw " + lo);
  w.jump("i@nt");
}

void Dword_Shift(RoutineWriter& w, const std::string& label, bool left,
                 const std::string& clear_carry) {
  const Dword_Bytes b{w.reg("PP2"), w.reg("PP2H"), "PP2HH", "PP2HHH"};
  const std::string pp4 = w.reg("PP4");
  const std::string rotate = left ? w.rotate_left() : w.rotate_right();
  w.label(label);
  Watchdog_Clear(w);
  w.ins("movwf " + pp4);
  // The loop counts down before it tests, so the count starts one higher; 255 wraps to 0 here and
  // back to 255 on the first decrement.
  w.ins("incf " + pp4 + ",f");
  Mark_Place(w, label + "l", true);
  w.ins("decf " + pp4 + ",f");
  w.ins("btfsc " + w.reg("STATUS") + ",Z");
  w.jump("i@nt");
  w.ins(clear_carry);
  for (int i = 0; i < 4; ++i) w.ins(rotate + "\t" + b[left ? i : 3 - i] + ",f");
  // The eight words back include `clear_carry`, which therefore has to be a single instruction.
  w.jump(Jump_Place(w, label + "l", -8));
}

// The low bit of `value` leaves through the carry and enters `result` from below, once per count:
// 6 with a count of 3 gives the bits 0, 1, 1 and the result 3. The first jump goes to the test, so
// a count of 0 moves nothing.
void Reversal_Loop(RoutineWriter& w, const std::string& loop, const std::string& test,
                   std::span<const std::string> value, std::span<const std::string> result,
                   const std::string& counter) {
  const int body = int(1 + value.size() + result.size());
  w.jump(Jump_Place(w, test, body + 1));
  Mark_Place(w, loop);
  w.ins("clrc");
  for (auto v = value.rbegin(); v != value.rend(); ++v) Rotate(w, false, {*v});
  Rotate(w, true, result);
  Mark_Place(w, test);
  if (!w.core.has(Op::Addlw)) {
    w.ins("decfsz " + w.reg(counter) + ",f");
    return w.jump(w.relative(-(body + 1)));
  }
  w.ins("addlw 255");
  w.jump_if_carry(Jump_Place(w, loop, -(body + 2)));
}

void Reverse_Word(RoutineWriter& w, const std::string& counter) {
  const std::string p0 = w.reg("PP0"), p0h = w.reg("PP0H"), p1 = w.reg("PP1"),
                    p1h = w.reg("PP1H");
  const std::array<std::string, 2> value{p0, p0h}, result{p1, p1h};
  w.label_next("r@bs");
  if (!w.core.has(Op::Addlw)) {
    // The count one up, so that decfsz tests it first.
    w.ins("movwf " + counter);
    w.ins("incf " + w.reg(counter) + ",f");
  }
  w.ins("clrf " + p1);
  w.ins("clrf " + p1h);
  Reversal_Loop(w, "rv@lp", "rv@f", value, result, counter);
  // The high byte is copied first so that W ends with the low byte of the result.
  w.copy(p1h, p0h);
  w.ins("movfw " + p1);
  w.ins("movwf " + p0);
  w.ins("goto i@nt");
}

void Reverse_Dword(RoutineWriter& w) {
  const Dword_Bytes value{w.reg("PP2"), w.reg("PP2H"), "PP2HH", "PP2HHH"};
  const Dword_Bytes result{w.reg("PP0"), w.reg("PP0H"), "PP0HH", "PP0HHH"};
  w.entry("r@bs32", "clrf " + result[0]);
  for (int i = 1; i < 4; ++i) w.ins("clrf " + result[i]);
  // No counter register is given, so this needs a core with addlw, where W counts; the clears
  // before it leave W alone.
  Reversal_Loop(w, "rv32@lp", "rv32@f", value, result, "");
  w.ins("movfw " + result[0]);
  w.ins("goto i@nt");
}

void Write_Random_Step(RoutineWriter& w) {
  w.entry("rn@dm", "movfw KVL@RNDH");
  w.ins("iorwf KVL@RND,w");
  w.ins("skpnz");
  // A state of 0 would reproduce itself for ever, so it is made 1.
  w.ins("incf KVL@RND,f");
  w.ins("movlw 128");
  for (int bit : {4, 2, 1}) {
    w.ins("btfsc KVL@RND," + std::to_string(bit));
    w.ins("xorwf KVL@RNDH,f");
  }
  const std::string rotate = w.rotate_left();
  // Only copies bit 15, the gathered feedback, to the carry, so that it can enter the low byte
  // before the high byte moves. State 2 has bit 1 set, which turns bit 15 on, and becomes 5.
  w.ins(rotate + " KVL@RNDH,w");
  w.ins(rotate + " KVL@RND,f");
  w.ins(rotate + " KVL@RNDH,f");
  w.ins("movfw KVL@RND");
  w.ins("goto i@nt");
}

}  // namespace kestra
