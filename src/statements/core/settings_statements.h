// The settings block: compiler switches, the ports, pins, modes and timings
// of the library routines, written by DECLARE, SET_DEFAULTS files, REMARKS
// and MACRO_PARAMS. Device facts that DECLARE may override (core, banks,
// pages, crystal ...) live in DeviceState; the key table reaches both.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <optional>
#include <string>
#include <string_view>

#include "state/operand.h"
#include "state/settings.h"

namespace kestra {

struct CompileContext;
struct CoreTarget;


// Pass reset: every setting back to its default, the seen flags cleared.
// The USB names, the device facts and the crystal stay. From pass 2 on, a
// program whose pass before had a SLEEP with a period or a SNOOZE (they
// wake through the watchdog), no CONFIG and no DECLARE WATCHDOG starts with
// the watchdog on; called before the requests and library inputs are reset.
void Reset_Settings(CompileContext& ctx);

// DECLARE key [=] value, or a key used as the statement word.
enum class DeclareForm : uint8_t {
  KeyAsStatement,  // the key is Statement_Word
  AfterDeclare,    // the key is read after the word DECLARE
};
void Declare_Statement(CompileContext& ctx, DeclareForm form);
// At the pass's end: a DECLARE inside conditional assembly whose value some
// arm of the outermost conditional around it does not give is refused at
// its line, once for each key and conditional.
void Refuse_Declarations_In_Some_Arms(CompileContext& ctx);
// SET_DEFAULTS [=] name: reads INC/DEFAULTS/<name>.INI.
void Set_Defaults_Statement(CompileContext& ctx);
// REMARKS [=] ON|OFF: the per-line source markers of the program file.
void Remarks_Directive(CompileContext& ctx);

// "ON", "TRUE", "1" give true; "OFF", "FALSE", "0" false; an empty word is
// error 15 and any other "Invalid switch" (both false).
bool Parse_Switch_Value(CompileContext& ctx, const std::string& word);
// A port and bit at the cursor: the pin, a BIT; empty when refused.
std::optional<Operand> Read_Pin_Declaration(CompileContext& ctx);
// True when the device has the port; otherwise reports why.
bool Check_Port_Name(CompileContext& ctx, const std::string& name);
// The settings of a defaults file (every key of the file format assigned).
void Read_Defaults_File(CompileContext& ctx, const std::string& path);

// Crystal frequencies that DECLARE XTAL accepts on the core.
bool Is_Supported_Xtal(const CoreTarget& core, uint32_t mhz);

// Timings the library computes from the settings. Each returns an empty text
// when the value works at the present crystal, else the error to report.
std::string Serial_Baud_Problem(const CompileContext& ctx, uint32_t baud);
std::string Hserial_Baud_Problem(const CompileContext& ctx, uint32_t baud);
// A statement whose routine times with dlus@w (the delays, the software
// serial bit): a crystal the core's delays do not serve is refused at its
// line (false).
bool Check_Delay_Crystal(CompileContext& ctx, std::string_view statement);
// SERIN's and SEROUT's mode written as a constant: its rate judged as
// RSOUT's; refused at the statement's line (false) when the routine
// cannot make it at this crystal.
bool Check_Serial_Mode(CompileContext& ctx, std::string_view statement, uint32_t mode);
std::string Hbus_Bitrate_Problem(const CompileContext& ctx, uint32_t kbits);
// At the end of a pass, once every setting is known: a declared
// HSERIAL_BAUD that the crystal and TXSTA cannot give is reported on the
// line that declares it (unless HSERIAL_SPBRG was declared).
void Judge_Declared_Rates(CompileContext& ctx);

// The DECLARE keys.
enum class DeclareValue : uint8_t {
  Switch,    // ON/OFF, TRUE/FALSE, 1/0
  Constant,  // a constant expression
  Pin,       // PORTB.0, or a BYTE variable with a bit
  Port,      // PORTA ... PORTE, GPIO
  FileName,  // a name in double quotes
  Word,      // one of the row's own words
  None,      // nothing read
  Special,   // the row's own reader
};

enum class DeclareRepeat : uint8_t {
  Once,      // a second one in the pass is ignored with a warning
  Again,     // every one is read and stored
  Override,  // a second one warns and is read and stored
};

// What a constant key does with a value its check refuses.
enum class RefusedValue : uint8_t {
  StoreAndFlag,  // stored, key counted as given
  Store,         // stored, key not counted as given
  Drop,          // not stored, key not counted as given
  DropAndFlag,   // not stored, key counted as given
};

struct DeclareKey;
// A row's own work after the repeat rule; returns true to mark the key seen.
using DeclareReader = bool (*)(CompileContext& ctx, const DeclareKey& key);

struct PinField {
  std::string* port;
  uint32_t* bit;
};

struct WordValue {
  std::string_view word;
  uint32_t value;
};

struct DeclareKey {
  std::string_view name;
  DeclareValue value;
  DeclareRepeat repeat;
  bool has_seen_flag = true;
  // Switch, Constant, Word: where the value goes.
  void (*store)(CompileContext&, uint32_t) = nullptr;
  // Pin, Port, FileName.
  PinField (*pin)(CompileContext&) = nullptr;
  std::string* (*text)(CompileContext&) = nullptr;
  // Constant: the error for a refused value, empty when accepted.
  std::string (*check)(CompileContext&, uint32_t) = nullptr;
  RefusedValue refused = RefusedValue::StoreAndFlag;
  // Word: the accepted words.
  std::span<const WordValue> words = {};
  // Special: the reader; others: a refusal before the repeat rule (true = go on).
  DeclareReader special = nullptr;
  bool (*gate)(CompileContext&) = nullptr;
  // Called after a value has been stored (cross-checks).
  void (*after)(CompileContext&) = nullptr;
  std::string_view override_text = {};
  std::string_view seen_as = {};  // seen flag shared with another key
  // Read only after DECLARE; the others may also begin a statement.
  bool after_declare_only = false;
};

std::span<const DeclareKey> Declare_Key_Table();
const DeclareKey* Find_Declare_Key(std::string_view name);
// A key that is a statement by itself, without DECLARE.
bool Is_Settings_Statement_Word(std::string_view word);

}  // namespace kestra
