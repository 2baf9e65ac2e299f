// What the compiler shows of itself: the status and report "windows". The
// terminal drawing lives in the driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

enum class GaugeColour { Lime, Yellow, Red };
enum class MessageColour { Blue, Red };

inline constexpr const char* kTitle = "KESTRA+ Compiler Ver 2.0";

// What the compiler shows of itself. The base class shows nothing; message
// boxes go to stderr.
class Ui {
 public:
  virtual ~Ui() = default;
  virtual void set_program_name(const std::string&) {}
  virtual void set_device(const std::string&) {}
  virtual void set_words(const std::string&) {}
  virtual void set_vars(const std::string&) {}
  virtual void set_message(const std::string&) {}
  virtual void set_message_colour(MessageColour) {}
  virtual void set_gauge_max(int32_t) {}
  virtual void set_gauge_progress(int32_t) {}
  virtual void set_gauge_colour(GaugeColour) {}
  // Handles pending input; true once the user asked to cancel (Esc, Ctrl-C).
  virtual bool process_messages() { return false; }
  virtual void message_box(const std::string& text);
  // The report window's lines, shown after a failed compile.
  virtual void show_report(const std::vector<std::string>&) {}
  // The status window closes: erase it, or leave it on screen.
  virtual void close(bool /*erase*/) {}
};

Ui& null_ui();

}  // namespace kestra
