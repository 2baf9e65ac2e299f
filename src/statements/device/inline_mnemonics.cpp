// The words of the in-line PIC mnemonics: the instructions of the three
// cores, the MPASM special mnemonics (MOVFW, SKPZ ...) and JUMP, SCALL, LGOTO
// and LJUMP.
#include <algorithm>
#include <string_view>

#include "statements/device/device_statements.h"

namespace kestra {

namespace {

constexpr std::string_view kMnemonics[] = {
    "ANDWF",  "ANDLW",  "ADDWF",  "ADDLW",  "BCF",    "BSF",    "BTFSC",  "BTFSS",  "CLRF",
    "CLRW",   "CLRWDT", "COMF",   "DECF",   "DECFSZ", "INCF",   "INCFSZ", "IORLW",  "IORWF",
    "MOVLW",  "MOVF",   "MOVWF",  "NOP",    "OPTION", "RETFIE", "RET",    "RETLW",  "RLF",
    "RRF",    "SUBLW",  "SUBWF",  "SWAPF",  "TRIS",   "XORLW",  "XORWF",  "SETF",   "RCALL",
    "BRA",    "BN",     "BNN",    "BOV",    "BNOV",   "BTG",    "TSTFSZ", "MULLW",  "LFSR",
    "MULWF",  "MOVLB",  "CPFSEQ", "CPFSLT", "CPFSGT", "INFSNZ", "DCFSNZ", "RLNCF",  "RRNCF",
    "RLCF",   "RRCF",   "ADDWFC", "SUBFWB", "SUBWFB", "MOVFF",  "TBLRD",  "TBLWT",  "DAW",
    "RESET",  "PUSH",   "POP",    "MOVFW",  "TSTF",   "BC",     "BNC",    "BZ",     "BNZ",
    "BDC",    "BNDC",   "CLRC",   "CLRDC",  "CLRZ",   "SETC",   "SETDC",  "SETZ",   "SKIP",
    "SKPC",   "SKPDC",  "SKPZ",   "SKPNC",  "SKPNDC", "SKPNZ",  "JUMP",   "SCALL",  "LGOTO",
    "LJUMP",
};

}  // namespace

bool Is_Inline_Mnemonic(std::string_view word) {
  return std::find(std::begin(kMnemonics), std::end(kMnemonics), word) != std::end(kMnemonics);
}

}  // namespace kestra
