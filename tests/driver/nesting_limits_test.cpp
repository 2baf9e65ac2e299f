// Block statements and expressions compile by recursion. Nesting as deep as
// the limits allow compiles on a thread with a small stack; one level deeper
// is refused at its own line, and so are 10,000 nested blocks, which would
// otherwise overflow the stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/passes.h"
#include "driver/status_form.h"
#include "state/context.h"
#include "state/ui_state.h"
#include "support/process.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

constexpr size_t kSmallStack = size_t(1) << 20;

class Silent_Ui : public kestra::Ui {
 public:
  void message_box(const std::string&) override {}
};

struct Job {
  fs::path source;
  std::vector<std::string> report;
};

void* compile_job(void* arg) {
  Job& job = *static_cast<Job*>(arg);
  Silent_Ui ui;
  kestra::CompileContext ctx;
  ctx.ui = &ui;
  kestra::Form_Create(ctx, {job.source.string()}, KESTRA_EXE);
  kestra::Compile_Program(ctx);
  std::ifstream in(fs::path(job.source).replace_extension(".KVR"), std::ios::binary);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    job.report.push_back(l);
  }
  return nullptr;
}

// The report of the text compiled in-process on a thread of kSmallStack bytes.
std::vector<std::string> compile_on_small_stack(const std::string& text, const fs::path& dir) {
  Job job{dir / "NEST.bas", {}};
  testing_support::Write_File(job.source, text);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kSmallStack);
  pthread_t thread;
  const int started = pthread_create(&thread, &attr, compile_job, &job);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(started, 0);
  if (started == 0) pthread_join(thread, nullptr);
  return job.report;
}

// Four lines of declarations: the first block statement is on line 5.
constexpr int kFirstBlockLine = 5;
const std::string kHeader =
    "DEVICE 16F877A\nDIM X AS WORD\nDIM Y AS WORD\nDIM I AS BYTE\n";

// n blocks of every kind in turn, one inside the other, around the lines.
std::string nested(int n, const std::vector<std::string>& inner) {
  static const char* const kOpen[] = {"FOR I = 0 TO 1", "IF X < 100 THEN", "WHILE X > 200",
                                      "REPEAT"};
  static const char* const kClose[] = {"NEXT", "ENDIF", "WEND", "UNTIL X > 0"};
  std::string text = kHeader;
  for (int i = 0; i < n; ++i) text += std::string(kOpen[i % 4]) + "\n";
  for (const std::string& l : inner) text += l + "\n";
  for (int i = n - 1; i >= 0; --i) text += std::string(kClose[i % 4]) + "\n";
  return text + "END\n";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Y + (((...(Y + 1)...))) with n groups; Y + ABS (Y + ABS (...)) with n calls.
std::string groups(int n) { return "Y + " + repeat("(", n) + "Y + 1" + repeat(")", n); }
std::string calls(int n) { return repeat("Y + ABS (", n) + "Y + 1" + repeat(")", n); }

const std::string kBlocks =
    "Blocks nested too deeply. At most 64 IF, WHILE, REPEAT and FOR blocks can be open at once";
const std::string kExpression =
    "Expression nested too deeply. At most 32 levels of parentheses, functions and array indexes";

struct Case {
  const char* what;
  std::string text;
  int error_line;  // 0: compiles
  std::string message;
};

TEST(NestingLimits, DeepestCompilesOneDeeperIsRefusedAtItsLine) {
  // 63 blocks and a one-line IF make 64; the expression opens 32 levels
  // (itself and 31 groups), a function's argument two (itself and its group).
  const std::string deepest_condition =
      "IF X = 1 AND " + groups(30) + " = 2 OR NOT Y = 3 THEN X = 2";
  const Case cases[] = {
      {"deepest", nested(63, {"X = " + groups(31), "X = " + calls(15), deepest_condition}), 0, ""},
      {"65 blocks", nested(65, {"X = 1"}), kFirstBlockLine + 64, kBlocks},
      {"one-line IF inside 64", nested(63, {"IF X = 1 THEN IF Y = 1 THEN X = 2"}),
       kFirstBlockLine + 63, kBlocks},
      {"10000 FOR", nested(10000, {"X = 1"}), kFirstBlockLine + 64, kBlocks},
      {"33 expression levels", nested(63, {"X = 1", "X = " + groups(32)}),
       kFirstBlockLine + 64, kExpression},
      {"16 calls", nested(1, {"X = " + calls(16)}), kFirstBlockLine + 1, kExpression},
      // A block begun on the line of another's end compiles inside it.
      {"10000 chained IF", kHeader + "IF X = 1 THEN\n" + repeat("ENDIF : IF X = 1 THEN\n", 10000) +
                               "ENDIF\n",
       kFirstBlockLine + 64, kBlocks},
      // A constant folded on its own, not as an expression's operand.
      {"ORG of 33 groups", kHeader + "ORG " + repeat("(", 33) + "1" + repeat(")", 33) + "\n",
       kFirstBlockLine, kExpression},
  };
  const fs::path dir = testing_support::Make_Temp_Dir("nesting");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto report = compile_on_small_stack(c.text, dir);
    ASSERT_FALSE(report.empty());
    if (c.error_line == 0) {
      EXPECT_NE(report[0], "ERROR") << (report.size() > 1 ? report[1] : "");
      continue;
    }
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], "ERROR");
    EXPECT_EQ(report[1], "Error at Line [" + std::to_string(c.error_line) +
                             "]\tIn file [NEST.bas]\t\t*** " + c.message + "! ***");
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
