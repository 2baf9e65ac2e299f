/*
 * Keeps a panel of program details, message and gauge on the terminal and watches for a cancel by
 * Esc or SIGINT. Setters store a value and call draw, which rewrites the panel over its last copy
 * by moving the cursor up drawn_lines_ lines. Output that scrolls past the panel must set that
 * count to 0, so that the next draw starts a new panel below. Without a TTY draw does nothing, and
 * close prints the stored values instead.
 */
#include "driver/terminal_ui.h"

#include <csignal>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kestra {

namespace {

// The handler only sets this flag, and process_messages picks it up later. Nothing sets it back to
// 0.
volatile std::sig_atomic_t g_interrupted = 0;

void on_sigint(int) { g_interrupted = 1; }

// Text for a line that may hold tabs and control characters.
std::string printable(const std::string& s) {
  // A tab becomes four spaces whatever its column, and other bytes below 32 are dropped, so an
  // escape byte in the text cannot start a terminal sequence. The unsigned cast keeps UTF-8 bytes,
  // which are negative where char is signed.
  std::string out;
  for (char c : s) {
    if (c == '\t') out += "    ";
    else if (static_cast<unsigned char>(c) >= 32) out += c;
  }
  return out;
}

class TerminalUi : public Ui {
 public:
  explicit TerminalUi(bool tty) : tty_(tty) {
    std::signal(SIGINT, on_sigint);
    if (tty_ && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios raw = saved_;
      // Without ICANON a key arrives before Enter is pressed. ISIG is left as it was, so Ctrl-C
      // can still raise SIGINT.
      raw.c_lflag &= ~(ICANON | ECHO);
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      // True only when the mode was really changed; both the key polling and the restore in the
      // destructor depend on it.
      raw_input_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    draw(true);
  }
  ~TerminalUi() override {
    if (raw_input_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    std::signal(SIGINT, SIG_DFL);
  }

  void set_program_name(const std::string& s) override { set(program_, s); }
  void set_device(const std::string& s) override { set(device_, s); }
  void set_words(const std::string& s) override { set(words_, s); }
  void set_vars(const std::string& s) override { set(vars_, s); }
  void set_message(const std::string& s) override { set(message_, s); }
  void set_message_colour(MessageColour c) override { message_colour_ = c; draw(true); }
  // draw divides by the maximum, so zero and negative values become 1.
  void set_gauge_max(int32_t m) override { gauge_max_ = m > 0 ? m : 1; draw(false); }
  void set_gauge_progress(int32_t p) override { gauge_pos_ = p; draw(false); }
  void set_gauge_colour(GaugeColour c) override { gauge_colour_ = c; draw(true); }

  bool process_messages() override {
    if (raw_input_) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      // The zero timeout makes poll return at once, and the loop drains every waiting key so none
      // is left for a later call.
      while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
        char c;
        if (read(STDIN_FILENO, &c, 1) != 1) break;
        if (c == 27) cancel_ = true;
      }
    }
    // cancel_ is never cleared, so once set each later call returns true.
    if (g_interrupted) cancel_ = true;
    draw(false);
    return cancel_;
  }

  void message_box(const std::string& text) override {
    Ui::message_box(text);
    if (tty_) drawn_lines_ = 0;  // the box scrolled the panel away
    draw(true);
  }

  void show_report(const std::vector<std::string>& lines) override {
    // Kept for close, which prints it when there is no TTY.
    report_ = lines;
    if (!tty_) return;
    for (const auto& l : report_) std::cout << printable(l) << '\n';
    std::cout.flush();
    drawn_lines_ = 0;
  }

  // Without a TTY the final state is printed once, as plain lines.
  void close(bool erase) override {
    if (tty_) {
      if (erase && drawn_lines_ > 0) std::cout << "\x1b[" << drawn_lines_ << "F\x1b[J";
      drawn_lines_ = 0;
    } else if (!erase) {
      std::cout << kTitle << '\n';
      if (!program_.empty()) std::cout << "Program Name: " << printable(program_) << '\n';
      if (!device_.empty()) std::cout << "Device Used: " << device_ << '\n';
      if (!words_.empty()) std::cout << "Code Used: " << words_ << '\n';
      if (!vars_.empty()) std::cout << "Variables Used: " << vars_ << '\n';
      if (!message_.empty()) std::cout << message_ << '\n';
      for (const auto& l : report_) std::cout << printable(l) << '\n';
    }
    std::cout.flush();
  }

 private:
  void set(std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    draw(true);
  }

  void draw(bool force) {
    if (!tty_) return;
    auto now = std::chrono::steady_clock::now();
    // Unforced draws closer than 40 ms to the last one are dropped; the stored values show at the
    // next draw that goes through.
    if (!force && now - last_draw_ < std::chrono::milliseconds(40)) return;
    last_draw_ = now;
    const int width = 40;
    int32_t pos = gauge_pos_ < 0 ? 0 : (gauge_pos_ > gauge_max_ ? gauge_max_ : gauge_pos_);
    // Position 30 of 100 fills 12 of the 40 cells and shows 30%. The 64-bit product keeps large
    // positions from overflowing.
    int fill = int(int64_t(pos) * width / gauge_max_);
    int pct = int(int64_t(pos) * 100 / gauge_max_);
    const char* gc = gauge_colour_ == GaugeColour::Lime ? "\x1b[92m"
                     : gauge_colour_ == GaugeColour::Yellow ? "\x1b[93m" : "\x1b[91m";
    const char* mc = message_colour_ == MessageColour::Blue ? "\x1b[1;94m" : "\x1b[1;91m";
    std::string out;
    if (drawn_lines_ > 0) out += "\x1b[" + std::to_string(drawn_lines_) + "F";
    auto line = [&](const std::string& s) { out += "\x1b[2K" + s + "\n"; };
    line(std::string("\x1b[1m ") + kTitle + "\x1b[0m");
    line(std::string(" Program Name:   \x1b[1;34m") + printable(program_) + "\x1b[0m");
    line(std::string(" Device Used:    \x1b[1;34m") + device_ + "\x1b[0m");
    line(std::string(" Code Used:      \x1b[1;34m") + words_ + "\x1b[0m");
    line(std::string(" Variables Used: \x1b[1;34m") + vars_ + "\x1b[0m");
    line(std::string(" ") + mc + message_ + "\x1b[0m");
    line(std::string(" ") + gc + std::string(fill, '#') + "\x1b[2m" +
         std::string(width - fill, '-') + "\x1b[0m " + std::to_string(pct) + "%");
    line(" \x1b[2m[Esc] Cancel\x1b[0m");
    // Must equal the number of line() calls above, or the next draw starts at the wrong row.
    drawn_lines_ = 8;
    std::cout << out << std::flush;
  }

  bool tty_;
  bool raw_input_ = false;
  termios saved_{};
  bool cancel_ = false;
  std::string program_, device_, words_, vars_, message_;
  std::vector<std::string> report_;
  MessageColour message_colour_ = MessageColour::Blue;
  GaugeColour gauge_colour_ = GaugeColour::Lime;
  int32_t gauge_max_ = 100, gauge_pos_ = 0;
  int drawn_lines_ = 0;
  std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace

std::unique_ptr<Ui> make_terminal_ui(bool tty) { return std::make_unique<TerminalUi>(tty); }

}  // namespace kestra
