// The decimal formatters of the 16-bit library in gpsim on the 18F452: the
// blocks as the writer writes them, in a program whose ch@snd logs each
// character and whose d@vd and l@div are plain shift-and-subtract stand-ins
// for the division routines, against the digits each value must print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/library_14_fixture.h"
#include "library/frame/writer_18.h"
#include "sim/sim.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/request_flags.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using library_test::Library14Test;

// 16-bit: PP0H:PP0 / PP1H:PP1, quotient in PP0H:PP0, remainder in PP2H:PP2.
// 32-bit: PP0.. / PP2.., quotient in PP0.., remainder in PP2...
const char* const kDivisions = R"(d@vd
	clrf PP2
	clrf PP2H
	movlw 16
	movwf CNT
dv@l	bcf STATUS,0
	rlcf PP0,f
	rlcf PP0H,f
	rlcf PP2,f
	rlcf PP2H,f
	movf PP1,w
	subwf PP2,w
	movwf T0
	movf PP1H,w
	subwfb PP2H,w
	bnc dv@n
	movwf PP2H
	movff T0,PP2
	bsf PP0,0
dv@n	decfsz CNT,f
	bra dv@l
	movf PP0,w
	return
l@div
	movff PP2,D0
	movff PP2H,D1
	movff PP2HH,D2
	movff PP2HHH,D3
	clrf PP2
	clrf PP2H
	clrf PP2HH
	clrf PP2HHH
	movlw 32
	movwf CNT
ld@l	bcf STATUS,0
	rlcf PP0,f
	rlcf PP0H,f
	rlcf PP0HH,f
	rlcf PP0HHH,f
	rlcf PP2,f
	rlcf PP2H,f
	rlcf PP2HH,f
	rlcf PP2HHH,f
	movf D0,w
	subwf PP2,w
	movwf T0
	movf D1,w
	subwfb PP2H,w
	movwf T1
	movf D2,w
	subwfb PP2HH,w
	movwf T2
	movf D3,w
	subwfb PP2HHH,w
	bnc ld@n
	movwf PP2HHH
	movff T2,PP2HH
	movff T1,PP2H
	movff T0,PP2
	bsf PP0,0
ld@n	decfsz CNT,f
	bra ld@l
	return
)";

// Picks the entry point a case calls and so where its value is loaded: PP2H:PP2 for words, W for
// bytes, PP7HHH down to PP7 for dwords.
enum class Entry { Word, SignedWord, Byte, SignedByte, Dword, SignedDword };

struct DecimalCase {
  Entry entry;
  // The raw bit pattern, also for signed entries: 65535 through SignedWord stands for -1, 251
  // through SignedByte for 251 - 256 = -5.
  uint32_t value;
  // A count keeps the low digits and pads with zeros: 12345 at 3 prints 345, 7 at 3 prints 007.
  // Words stop at five digits, so 12 at 8 prints 00012.
  uint32_t count;  // 0: no digit count
  const char* printed;
};

// The cases run in this order within one program, and the log is matched to them by index.
const DecimalCase kCases[] = {
    {Entry::Word, 0, 0, "0"},
    {Entry::Word, 65535, 0, "65535"},
    {Entry::Word, 7, 3, "007"},
    {Entry::Word, 12345, 3, "345"},
    {Entry::Word, 12, 8, "00012"},
    {Entry::SignedWord, 65535, 0, "-1"},
    {Entry::SignedWord, 32768, 0, "-32768"},
    {Entry::SignedWord, 32767, 0, "32767"},
    {Entry::Byte, 255, 0, "255"},
    {Entry::Byte, 9, 2, "09"},
    {Entry::SignedByte, 251, 0, "-5"},     // sign-extended from bit 7
    {Entry::SignedByte, 128, 0, "-128"},
    {Entry::SignedByte, 127, 0, "127"},
    {Entry::Dword, 2147483647, 0, "2147483647"},
    {Entry::Dword, 4294967295u, 0, "4294967295"},
    {Entry::Dword, 0, 0, "0"},
    {Entry::Dword, 123, 5, "00123"},
    {Entry::Dword, 987, 2, "87"},
    {Entry::SignedDword, 4294967295u, 0, "-1"},
    {Entry::SignedDword, 70000, 0, "70000"},
};

// The registers of one case and the call.
std::string load_and_call(const DecimalCase& c) {
  // Only the low byte of v is loaded, so callers shift the wanted byte down first. The move goes
  // through W and overwrites it.
  auto put = [](uint32_t v, const std::string& reg) {
    return "\tmovlw " + std::to_string(v & 255) + "\n\tmovwf " + reg + "\n";
  };
  std::string t;
  switch (c.entry) {
    case Entry::Word:
    case Entry::SignedWord:
      // GEN4H is loaded even when the count is 0, so that nothing left there by an earlier case
      // can set the digits.
      t += put(c.value, "PP2") + put(c.value >> 8, "PP2H") + put(c.count, "GEN4H");
      t += c.entry == Entry::Word ? "\tcall out@dec\n" : "\tcall out@sdec\n";
      break;
    case Entry::Byte:
    case Entry::SignedByte:
      if (c.count) t += put(c.count, "GEN4H");
      // W carries the value, so this load has to follow the one of GEN4H, which also passes
      // through W.
      t += "\tmovlw " + std::to_string(c.value) + "\n";
      t += c.entry == Entry::Byte ? (c.count ? "\tcall out@decc\n" : "\tcall out@decb\n")
                                  : "\tcall out@sdecb\n";
      break;
    case Entry::Dword:
    case Entry::SignedDword:
      // Low byte first: 70000 is 0x00011170, giving PP7 = 112, PP7H = 17, PP7HH = 1 and PP7HHH =
      // 0.
      t += put(c.value, "PP7") + put(c.value >> 8, "PP7H") + put(c.value >> 16, "PP7HH") +
           put(c.value >> 24, "PP7HHH") + put(c.count, "GEN4H");
      t += c.entry == Entry::Dword ? "\tcall out@dec32\n" : "\tcall out@sdec32\n";
      break;
  }
  // A 10 written to LOG after the call ends the case's text; the digits and the minus sign never
  // have that value.
  return t + "\tmovlw 10\n\tmovwf LOG\n";
}

TEST_F(Library14Test, DecimalFormattersOfThe16BitLibraryPrintTheirDigits) {
  device("18F452");
  LibraryFile file;
  ASSERT_TRUE(file.open(ctx));
  Writer18 w(ctx, file);
  // The unsigned byte entries stand between out@sdec and out@dec.
  ctx.requests.Need_out_decb = 1;
  // These registers are given to the writer as well as to the assembler, at the same addresses;
  // those in by_name reach the assembly text only as equates.
  const char* const named[] = {"BPF", "GEN4", "GEN4H", "PP0", "PP0H", "PP1",
                               "PP1H", "PP2", "PP2H", "PP7", "PP7H"};
  const char* const by_name[] = {"PP0HH", "PP0HHH", "PP2HH", "PP2HHH", "PP7HH", "PP7HHH", "LOG",
                                 "CNT",   "T0",     "T1",    "T2",     "D0",    "D1",     "D2",
                                 "D3"};
  std::string equates;
  // One counter serves both lists: the named registers take 0x20 to 0x2A, the others 0x2B to 0x39.
  // All lie in the 18F452's access bank, so the hand-written routines need no bank selection.
  uint32_t at = 0x20;
  for (const char* n : named) {
    w.name_register(n, at);
    equates += std::string(n) + " = " + std::to_string(at++) + "\n";
  }
  for (const char* n : by_name) equates += std::string(n) + " = " + std::to_string(at++) + "\n";
  for (auto write : {Write_out_sdecb_18, Write_out_sdec_18, Write_out_decb_18, Write_out_dec_18,
                     Write_send_it_18, Write_out_sign_18, Write_out_sdec32_18, Write_out_dec32_18,
                     Write_out_sign32_18})
    write(w);
  // Closed before the file is read back, so that the text read holds everything the blocks wrote.
  file.close();
  const std::string block = testing_support::Read_File(ctx.files.Library_File_Name);

  // The equates precede their uses, and the goto at address 0 jumps over the library blocks and
  // helper routines to main. Numbers are decimal by r = DEC, matching what std::to_string
  // produces.
  std::string text = "\tLIST P=18F452, r = DEC\n\t#include \"" + std::string(KESTRA_INC_DIR) +
                     "/P18F452.kxd\"\n" + equates + "\torg 0\n\tgoto main\n" + block +
                     "ch@snd\n\tmovwf LOG\n\tsetc\n\treturn\ni@nt\n\treturn\n" + kDivisions +
                     "main\n";
  for (const auto& c : kCases) text += load_and_call(c);
  text += "test_done\n\tgoto test_done\n\tend\n";

  sim::Plan plan;
  plan.device = "18F452";
  plan.cycles = 400000;
  plan.stop = "test_done";
  plan.log = {"LOG"};
  const sim::Outcome out = sim::run_text(text, "out_dec.asm", plan);
  ASSERT_TRUE(out.passed) << out.report;
  // Starts with one empty string for the first case; each 10 opens the next.
  std::vector<std::string> printed(1);
  for (const auto& write : out.writes("LOG")) {
    if (write.value == 10) printed.emplace_back();
    else printed.back() += char(write.value);
  }
  // The last case's 10 leaves an empty string at the end, hence one more than the cases: 21 for
  // 20. Stopping here on a mismatch also keeps the loop below within bounds.
  ASSERT_EQ(printed.size(), std::size(kCases) + 1);
  for (size_t i = 0; i < std::size(kCases); ++i)
    EXPECT_EQ(printed[i], kCases[i].printed) << "case " << i;
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
