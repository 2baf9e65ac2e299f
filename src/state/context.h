// One compile's state, grouped by owner. Every owner's type has its header
// in state/; this header only names them, so a change to one owner rebuilds
// the files that use that owner. A compile can run in-process more than once
// (tests do this): nothing survives between compiles unless it is kept here
// on purpose.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kestra {

struct Files;
struct Switches;
struct Buffers;
struct DriverState;
struct DeviceState;
struct RamState;
struct SymbolTables;
struct OperandState;
struct NumberState;
struct ExpressionState;
struct LabelCounters;
struct Diagnostics;
struct SettingsState;
struct DeclarationState;
struct EmitterState;
struct LibraryRequestFlags;
struct LibraryInputs;
struct SourceFiles;
struct LineState;
struct ScannerState;
struct DispatchState;
struct ConditionState;
struct BranchState;
class Ui;

struct CompileContext {
  CompileContext();
  ~CompileContext();
  // Copies and assignments take every owner's value; the references stay
  // bound to this context's own owners.
  CompileContext(const CompileContext& other);
  CompileContext& operator=(const CompileContext& other);

 private:
  struct Owners;
  explicit CompileContext(std::unique_ptr<Owners> owners);
  void copy_loose_fields(const CompileContext& other);
  std::unique_ptr<Owners> owners_;

 public:
  Files& files;                    // state/compile_state.h
  Switches& switches;              // state/compile_state.h
  Buffers& buf;                    // state/compile_state.h
  DriverState& drv;                // state/compile_state.h
  DeviceState& dev;                // state/device.h
  RamState& ram;                   // state/compile_state.h
  SymbolTables& sym;               // state/symbol_tables.h
  OperandState& operand;           // state/source_state.h
  NumberState& num;                // state/number_state.h
  ExpressionState& expr;           // state/expression_state.h
  LabelCounters& counters;         // state/compile_state.h
  Diagnostics& diag;               // state/diagnostics.h
  SettingsState& settings;         // state/settings.h
  DeclarationState& decl;          // state/declaration_state.h
  EmitterState& emit;              // state/emitter_state.h
  LibraryRequestFlags& requests;   // state/request_flags.h
  LibraryInputs& lib;              // state/library_inputs.h
  SourceFiles& sources;            // state/source_state.h
  LineState& line;                 // state/source_state.h
  ScannerState& scan;              // state/source_state.h
  DispatchState& dispatch;         // state/source_state.h
  ConditionState& cond;            // state/condition_state.h
  BranchState& branch;             // state/branch_state.h
  Ui* ui;                          // state/ui_state.h
  // The statement being compiled and the position of its source line.
  std::string Statement_Word;
  uint32_t Current_Line_Number = 0;  // within its file, from 0
  std::string Current_File_Name;     // without folder
  int32_t Eeprom_Data_Count = 0;
};

}  // namespace kestra
