// The step layer of the arithmetic operator members and the member tables.
//
// A unit is a table from key to shape: own code, swap, narrowing, widening
// of a BIT, or constant folding. Own-code members are short functions on a
// Member_Steps, whose calls are the steps of the member's sequence one by
// one: an instruction (Movfw, Addwf_W, Skpnc ...) or a named step
// (store_byte, carry_add, borrow_link ...).
//
// Skip rule: a skip instruction is followed directly by the instruction it
// skips, never by a bank switch. Steps that skip select the bank of the
// skipped instruction's register first, test Same_Ram_Bank, or jump.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "operators/operator_members.h"

namespace kestra {

struct CompileContext;

using Jump_Labels = std::array<std::string, 6>;

class Member_Steps {
 public:
  Member_Steps(CompileContext& ctx, const Arith_Key& key, const Member_Operands& ops);

  CompileContext& ctx;
  const Arith_Key key;
  // Left, right and destination texts and bit numbers as passed.
  const std::string L, R, D;
  const int bL, bR, bD;
  // The constant operand (the left one of two): text as passed, value
  // modulo 2^32, its bytes, and hi = (k & 65535) >> 8.
  std::string K;
  uint32_t k = 0;
  uint32_t lo = 0, b1 = 0, b2 = 0, b3 = 0, hi = 0;

  int core() const;
  bool core12() const { return core() == 12; }
  bool core14() const { return core() == 14; }
  bool core18() const { return core() == 18; }
  bool one_page() const;

  // Byte parts: x + "H", "HH", "HHH".
  static std::string H(const std::string& x) { return x + "H"; }
  static std::string HH(const std::string& x) { return x + "HH"; }
  static std::string HHH(const std::string& x) { return x + "HHH"; }
  // "1" for the number 1: literal operands are written in decimal.
  static std::string dec(int64_t v) { return std::to_string(v); }

  // Same RAM address (aliases included), same bank of the device.
  bool same_address(const std::string& a, const std::string& b);
  bool same_bank(const std::string& a, const std::string& b);
  bool dest_at(const std::string& operand) { return same_address(D, operand); }
  // A skip on the bit's byte may guard an instruction on `reg` written
  // after selecting reg's bank: the byte is unbanked or in that bank.
  bool bit_reachable_from(const std::string& bit_byte, const std::string& reg);

  // ---- one instruction each (bank-selecting where they name a register) ----
  void Movfw(const std::string& r);
  void Movwf(const std::string& r);
  void Clrf(const std::string& r);
  void Clrw();
  void Comf_W(const std::string& r);
  void Rlf_F(const std::string& r);
  void Rrf_W(const std::string& r);
  void Addwf_W(const std::string& r);
  void Addwf_F(const std::string& r);
  void Subwf_W(const std::string& r);
  void Subwf_F(const std::string& r);
  void Incf_W(const std::string& r);
  void Incf_F(const std::string& r);
  void Decf_W(const std::string& r);
  void Decf_F(const std::string& r);
  void Addwfc_W(const std::string& r);  // 16-bit core
  void Addwfc_F(const std::string& r);
  void Subwfb_F(const std::string& r);
  void Movlw(const std::string& text);
  void Movlw(int64_t v) { Movlw(dec(v)); }
  void Addlw(const std::string& text);  // 14- and 16-bit cores
  void Addlw(int64_t v) { Addlw(dec(v)); }
  void Sublw(const std::string& text);  // 14- and 16-bit cores
  void Sublw(int64_t v) { Sublw(dec(v)); }
  void Xorlw(int64_t v);
  void Btfsc(const std::string& r, int bit);
  void Btfss(const std::string& r, int bit);
  void Btfsc_Nobank(const std::string& r, int bit);
  void Btfss_Nobank(const std::string& r, int bit);
  void Bsf_Nobank(const std::string& r, int bit);
  void Bcf_Nobank(const std::string& r, int bit);
  // "Btfsc STATUS,0" / "Btfss STATUS,0" as written on every core.
  void Btfsc_C();
  void Btfss_C();
  // STATUS macros (bit instructions on STATUS on the 12-bit core).
  void Skpc();
  void Skpnc();
  void Skpz();
  void Skpnz();
  void Skpdc();
  void Skpndc();
  void Clrc();
  void Setc();
  void Clrz();
  void Clrdc();
  void Setdc();
  // A line written as it stands, without bank selection.
  void line(const std::string& text);

  // ---- named steps ----
  void declare(const std::string& name);
  void declare_pp2_dword();
  void select_bank(const std::string& r);
  void store_byte(const std::string& x);        // Store_W_To_Byte
  void store_bit(const std::string& x, int b);  // bit 0 of W
  void store_word(const std::string& x);        // Clrf xH / Movwf x
  // W holds the result: nothing more for WR, else the destination's store.
  void store_result();
  void copy(const std::string& s, const std::string& t);  // Move_Byte_To_Byte
  void load_byte(uint32_t value, const std::string& x);   // Load_Const_To_Byte

  // Local labels: n fresh "E@LB" labels (the rest bare), copied out of the
  // shared buffers so that nested steps cannot change them.
  Jump_Labels draw(int n);
  void place(const std::string& label);
  // Jumps on the flags; every path reaches its label in bank 0.
  void jnc(const std::string& l);
  void jc(const std::string& l);
  void jz(const std::string& l);
  // Incf S,W then jz l.
  void incjz(const std::string& s, const std::string& l);

  // W holds S, C the carry in: T := T + S + C, C := carry out.
  void carry_add(const std::string& s, const std::string& t, const std::string& la,
                 const std::string& lb);
  // The same, drawing its two labels only when it needs the jump form.
  void carry_add(const std::string& s, const std::string& t);
  // T := T + C, C := carry out.
  void carry_in(const std::string& t);
  // Movfw src, then dst := dst + src + C (carry link) or dst - src - borrow
  // (borrow link), C the carry or no-borrow out.
  void carry_link(const std::string& src, const std::string& dst, const std::string& la,
                  const std::string& lb);
  void borrow_link(const std::string& src, const std::string& dst, const std::string& la,
                   const std::string& lb);
  // dst := dst - borrow.
  void borrow_only(const std::string& dst);
  // T := T + c + C for a constant byte c, C the carry out (no Addlw).
  void add_const_with_carry(const std::string& t, uint32_t c);
  // DHH := 255 when bit 7 of DH is set (DHH cleared before).
  void sign_step(const std::string& dh, const std::string& dhh);
  // Clrf DHH / sign step / copy DHH to DHHH.
  void sign_fill(const std::string& dh, const std::string& dhh, const std::string& dhhh);

  // The text of a byte of the negated constant for Movlw or Addlw: the
  // pattern with N replaced by the constant's text ("low ((-N) >> 8)"), or,
  // for a negative text, where "--5" would be no expression, the decimal
  // value of byte `shift` / 8 of the negated value plus `add`.
  std::string neg(std::string_view pattern, int shift, int add = 0) const;
  static std::string negated(std::string_view pattern, const std::string& n, uint32_t value,
                             int shift, int add);
};

using Own_Code = void (*)(Member_Steps&);

enum class Member_Shape : uint8_t {
  Own,          // the member's own code
  Swap,         // the member of `target` with the operands exchanged
  Narrow,       // the member of `target`, operands unchanged
  Widen_Left,   // the left BIT into "PP3", then `target`
  Widen_Right,  // the right BIT into "PP3", then `target`
  Widen_Both,   // the left BIT into "PP3", the right into "PP3H", then `target`
  Fold,         // two constants, folded and loaded
};

struct Member_Row {
  std::string_view key;
  Member_Shape shape;
  Own_Code own = nullptr;
  std::string_view target = {};
};

struct Unit_Table {
  Arith_Unit unit;
  std::span<const Member_Row> rows;
  // The compile-time rule of the unit for two constants (32-bit wrap).
  uint32_t (*fold)(uint32_t left, uint32_t right);
};

void Run_Member(CompileContext& ctx, const Unit_Table& table, const Arith_Key& key,
                const Member_Operands& ops);

// The unit tables (integer_addition.cpp, integer_subtraction.cpp).
const Unit_Table& Integer_Addition_Table();
const Unit_Table& Integer_Subtraction_Table();

}  // namespace kestra
