/*
 * Builds, copies and assigns the state of one compile. A single heap block holds the values of the
 * owner types, and the context's references are bound to that block at construction. The public
 * constructors make or clone a block and pass it to the private one, while assignment writes into
 * the block already there.
 */
#include "state/context.h"

#include "state/branch_state.h"
#include "state/compile_state.h"
#include "state/condition_state.h"
#include "state/declaration_state.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/emitter_state.h"
#include "state/expression_state.h"
#include "state/library_inputs.h"
#include "state/number_state.h"
#include "state/request_flags.h"
#include "state/settings.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "state/ui_state.h"

namespace kestra {

// A new owner needs a member here and a reference bound in the private constructor; copying then
// covers it without further code.
struct CompileContext::Owners {
  Files files;
  Switches switches;
  Buffers buf;
  DriverState drv;
  DeviceState dev;
  RamState ram;
  SymbolTables sym;
  OperandState operand;
  NumberState num;
  ExpressionState expr;
  LabelCounters counters;
  Diagnostics diag;
  SettingsState settings;
  DeclarationState decl;
  EmitterState emit;
  LibraryRequestFlags requests;
  LibraryInputs lib;
  SourceFiles sources;
  LineState line;
  ScannerState scan;
  DispatchState dispatch;
  ConditionState cond;
  BranchState branch;
};

CompileContext::CompileContext() : CompileContext(std::make_unique<Owners>()) {}

CompileContext::CompileContext(const CompileContext& other)
    : CompileContext(std::make_unique<Owners>(*other.owners_)) {
  copy_loose_fields(other);
}

// Assigns values into the existing block, because replacing the block would leave the references
// dangling.
CompileContext& CompileContext::operator=(const CompileContext& other) {
  if (this != &other) {
    *owners_ = *other.owners_;
    copy_loose_fields(other);
  }
  return *this;
}

// owners_ is declared before the references, so it is already set when they bind through it; the
// parameter is empty by then.
CompileContext::CompileContext(std::unique_ptr<Owners> owners)
    : owners_(std::move(owners)),
      files(owners_->files),
      switches(owners_->switches),
      buf(owners_->buf),
      drv(owners_->drv),
      dev(owners_->dev),
      ram(owners_->ram),
      sym(owners_->sym),
      operand(owners_->operand),
      num(owners_->num),
      expr(owners_->expr),
      counters(owners_->counters),
      diag(owners_->diag),
      settings(owners_->settings),
      decl(owners_->decl),
      emit(owners_->emit),
      requests(owners_->requests),
      lib(owners_->lib),
      sources(owners_->sources),
      line(owners_->line),
      scan(owners_->scan),
      dispatch(owners_->dispatch),
      cond(owners_->cond),
      branch(owners_->branch),
      ui(&null_ui()) {}

// Defaulted here because unique_ptr needs the complete Owners type to delete it.
CompileContext::~CompileContext() = default;

// Fields outside Owners must be listed here, or a copy misses them. The Ui itself is shared, as
// only its pointer is copied.
void CompileContext::copy_loose_fields(const CompileContext& other) {
  ui = other.ui;
  Statement_Word = other.Statement_Word;
  Current_Line_Number = other.Current_Line_Number;
  Current_File_Name = other.Current_File_Name;
  Eeprom_Data_Count = other.Eeprom_Data_Count;
}

}  // namespace kestra
