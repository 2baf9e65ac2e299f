// FREQOUT, SOUND and SOUND2 measured in gpsim on the 16F877A and the
// 18F452 at 4 and 20 MHz: each statement stands between two writes of a
// marker byte, and the pin's writes between them, stamped with the cycle,
// give its pitch and length.
//
// FREQOUT writes the pin once a pass as a sigma-delta stream; its pitch is
// the phase drift of the stream against the nominal frequency, block by
// block. gpsim counts a table read as one cycle where the 18F452 takes two
// (the sine is two table reads), so there a pass takes two cycles more on
// the device than in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

struct Case {
  const char* device;
  uint32_t mhz;
};

std::string name(const testing::TestParamInfo<Case>& info) {
  return std::string("D") + info.param.device + "_" + std::to_string(info.param.mhz) + "MHz";
}

const Case kCases[] = {{"16F877A", 4}, {"16F877A", 20}, {"18F452", 4}, {"18F452", 20}};

bool sixteen_bit(const Case& c) { return std::string(c.device) == "18F452"; }

sim::Outcome run(const Case& c, const std::string& body, uint64_t cycles) {
  const std::string program = "DEVICE " + std::string(c.device) + "\r\nDECLARE XTAL " +
                              std::to_string(c.mhz) +
                              "\r\nDIM MARK AS BYTE\r\nDIM NUM AS WORD\r\n" + body +
                              "test_done:\r\nGOTO test_done\r\n";
  sim::Plan plan;
  plan.device = c.device;
  plan.mhz = c.mhz;
  plan.cycles = cycles;
  plan.log = {"MARK", "PORTB"};
  return sim::run_text(program, "sound.bas", plan);
}

double cycles_per_second(const Case& c) { return c.mhz * 1e6 / 4; }

// The writes to the pin between two marker writes.
std::vector<sim::Write> between(const std::vector<sim::Write>& writes, uint64_t from,
                                uint64_t to) {
  std::vector<sim::Write> out;
  for (const auto& w : writes)
    if (w.cycle > from && w.cycle < to) out.push_back(w);
  return out;
}

// The frequency, in cycles per sample, of the level of `bit` in samples
// taken once a write: the slope of the phase of consecutive blocks of
// `periods` periods against a nominal frequency, which must lie within
// 1 / (2 periods) of the true one.
double phase_slope(const std::vector<sim::Write>& writes, int bit, double nominal,
                   double periods) {
  std::vector<double> x;
  for (const auto& w : writes) x.push_back((w.value >> bit) & 1);
  double mean = 0;
  for (double v : x) mean += v;
  mean /= double(x.size());
  const size_t block = size_t(periods / nominal);
  std::vector<double> centre, phase;
  for (size_t start = 0; start + block <= x.size(); start += block) {
    double re = 0, im = 0;
    for (size_t n = start; n < start + block; ++n) {
      const double a = 2 * std::numbers::pi * nominal * double(n);
      re += (x[n] - mean) * std::cos(a);
      im -= (x[n] - mean) * std::sin(a);
    }
    double p = std::atan2(im, re);
    if (!phase.empty()) {
      while (p - phase.back() > std::numbers::pi) p -= 2 * std::numbers::pi;
      while (p - phase.back() < -std::numbers::pi) p += 2 * std::numbers::pi;
    }
    phase.push_back(p);
    centre.push_back(double(start) + double(block) / 2);
  }
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = double(phase.size());
  for (size_t i = 0; i < phase.size(); ++i) {
    sx += centre[i];
    sy += phase[i];
    sxx += centre[i] * centre[i];
    sxy += centre[i] * phase[i];
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return nominal + slope / (2 * std::numbers::pi);
}

// Short blocks first, which tell frequencies 10 % apart, then long ones
// around that estimate.
double stream_frequency(const std::vector<sim::Write>& writes, int bit, double nominal) {
  return phase_slope(writes, bit, phase_slope(writes, bit, nominal, 4), 20);
}

class Tones : public testing::TestWithParam<Case> {};

// 1000 Hz and 697 Hz for 100 ms each: the pitch within 0.5 %, the length
// within 2 % (a millisecond is a whole number of passes).
TEST_P(Tones, FreqoutHasItsPitchAndLength) {
  const Case c = GetParam();
  const sim::Outcome o = run(c,
                             "MARK = 1\r\nFREQOUT PORTB.0, 100, 1000\r\nMARK = 2\r\n"
                             "NUM = 697\r\nFREQOUT PORTB.0, 100, NUM\r\nMARK = 3\r\n",
                             c.mhz * 250000);
  ASSERT_TRUE(o.passed) << o.report;
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), 3u);
  const auto pin = o.writes("PORTB");
  for (int tone = 0; tone < 2; ++tone) {
    const double hz = tone == 0 ? 1000 : 697;
    const auto stream = between(pin, marks[tone].cycle, marks[tone + 1].cycle);
    ASSERT_GT(stream.size(), 100u);
    // The pass from the log, and on the device.
    const double logged = double(stream.back().cycle - stream.front().cycle) /
                          double(stream.size() - 1);
    const double pass = logged + (sixteen_bit(c) ? 2 : 0);
    const double per_sample = stream_frequency(stream, 0, hz * pass / cycles_per_second(c));
    EXPECT_NEAR(per_sample * cycles_per_second(c) / pass, hz, hz / 200) << "tone " << tone;
    const double ms = double(marks[tone + 1].cycle - marks[tone].cycle) * pass / logged /
                      cycles_per_second(c) * 1000;
    EXPECT_NEAR(ms, 100, 2) << "tone " << tone;
  }
}

// The key 5 for 100 ms, then 20 ms of silence: its row tone 770 Hz and its
// column tone 1336 Hz, each within 0.5 %, and the length of tone and pause.
TEST_P(Tones, DtmfoutPlaysTheKeysPair) {
  const Case c = GetParam();
  const sim::Outcome o =
      run(c, "MARK = 1\r\nDTMFOUT PORTB.0, 100, 20, [5]\r\nMARK = 2\r\n", c.mhz * 150000);
  ASSERT_TRUE(o.passed) << o.report;
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), 2u);
  const auto stream = between(o.writes("PORTB"), marks[0].cycle, marks[1].cycle);
  ASSERT_GT(stream.size(), 100u);
  // Passes follow each other closely until the pause.
  size_t end = 1;
  while (end < stream.size() && stream[end].cycle - stream[end - 1].cycle < 1000) ++end;
  const std::vector<sim::Write> tone(stream.begin(), stream.begin() + long(end));
  const double logged =
      double(tone.back().cycle - tone.front().cycle) / double(tone.size() - 1);
  const double pass = logged + (sixteen_bit(c) ? 2 : 0);
  for (const double hz : {770.0, 1336.0}) {
    const double per_sample = stream_frequency(tone, 0, hz * pass / cycles_per_second(c));
    EXPECT_NEAR(per_sample * cycles_per_second(c) / pass, hz, hz / 200);
  }
  const double tone_ms = double(tone.size()) * pass / cycles_per_second(c) * 1000;
  EXPECT_NEAR(tone_ms, 100, 2);
  const double total_ms = double(marks[1].cycle - marks[0].cycle) / cycles_per_second(c) * 1000;
  EXPECT_NEAR(total_ms - double(tone.back().cycle - marks[0].cycle) / cycles_per_second(c) * 1000,
              20, 0.5);
}

// The half period of the note n is (128 - n) passes of 50 us, a unit 240
// passes: SOUND PORTB.0, [100, 10] toggles every 1.4 ms for 120 ms; a rest
// of 5 units is 60 ms of a still pin; noise for 3 units lasts 36 ms. Each
// within 1 %.
void check_sound(const Case& c) {
  const sim::Outcome o = run(c,
                             "MARK = 1\r\nSOUND PORTB.0, [100, 10]\r\nMARK = 2\r\n"
                             "SOUND PORTB.0, [0, 5]\r\nMARK = 3\r\n"
                             "SOUND PORTB.0, [200, 3]\r\nMARK = 4\r\n",
                             c.mhz * 250000);
  ASSERT_TRUE(o.passed) << o.report;
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), 4u);
  auto ms = [&](uint64_t from, uint64_t to) {
    return double(to - from) / cycles_per_second(c) * 1000;
  };
  const auto pin = o.writes("PORTB");
  const auto note = between(pin, marks[0].cycle, marks[1].cycle);
  ASSERT_GT(note.size(), 50u);
  for (size_t i = 1; i < note.size(); ++i) {
    EXPECT_NEAR(ms(note[i - 1].cycle, note[i].cycle), 1.4, 0.014) << "toggle " << i;
    EXPECT_NE(note[i].value & 1, note[i - 1].value & 1);
  }
  EXPECT_NEAR(ms(marks[0].cycle, marks[1].cycle), 120, 1.2);
  for (const auto& w : between(pin, marks[1].cycle, marks[2].cycle))
    EXPECT_EQ(w.value & 1, note.back().value & 1) << "a rest moves the pin";
  EXPECT_NEAR(ms(marks[1].cycle, marks[2].cycle), 60, 0.6);
  EXPECT_NEAR(ms(marks[2].cycle, marks[3].cycle), 36, 0.4);
  // Noise: at each of the 12 wraps (every 56 passes) the pin turns on a
  // random bit, so some wraps turn it and some do not.
  int turns = 0, level = note.back().value & 1;
  for (const auto& w : between(pin, marks[2].cycle, marks[3].cycle)) {
    turns += (w.value & 1) != level;
    level = w.value & 1;
  }
  EXPECT_GT(turns, 0);
  EXPECT_LT(turns, 13);
}

TEST_P(Tones, SoundNotesHaveTheirPitchAndLength) { check_sound(GetParam()); }

// Two square waves, 1000 Hz on RB1 and 250 Hz on RB2, for 40 units: 40 ms,
// or 80 ms below 8 MHz, then a duration of 0, which returns at once. The
// pitch from the toggles of each pin over the sound, within 1 %.
TEST_P(Tones, Sound2PlaysTwoSquareWaves) {
  const Case c = GetParam();
  const sim::Outcome o = run(c,
                             "MARK = 1\r\nSOUND2 PORTB.1, PORTB.2, [1000 \\ 250 \\ 40]\r\n"
                             "MARK = 2\r\nSOUND2 PORTB.1, PORTB.2, [1000 \\ 250 \\ 0]\r\n"
                             "MARK = 3\r\n",
                             c.mhz * 250000);
  ASSERT_TRUE(o.passed) << o.report;
  const auto marks = o.writes("MARK");
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_LT(marks[2].cycle - marks[1].cycle, uint64_t(c.mhz) * 250);
  const double unit_ms = c.mhz < 8 ? 2 : 1;
  const double ms = double(marks[1].cycle - marks[0].cycle) / cycles_per_second(c) * 1000;
  EXPECT_NEAR(ms, 40 * unit_ms, 0.02 * 40 * unit_ms);
  const auto pin = between(o.writes("PORTB"), marks[0].cycle, marks[1].cycle);
  for (const auto& [bit, hz] : {std::pair{1, 1000.0}, std::pair{2, 250.0}}) {
    std::vector<uint64_t> toggles;
    for (size_t i = 1; i < pin.size(); ++i)
      if (((pin[i].value ^ pin[i - 1].value) >> bit) & 1) toggles.push_back(pin[i].cycle);
    ASSERT_GT(toggles.size(), 10u) << "RB" << bit;
    const double half_periods = double(toggles.size() - 1);
    const double seconds = double(toggles.back() - toggles.front()) / cycles_per_second(c);
    EXPECT_NEAR(half_periods / seconds / 2, hz, hz * 0.01) << "RB" << bit;
  }
}

INSTANTIATE_TEST_SUITE_P(Crystals, Tones, testing::ValuesIn(kCases), name);

// The 12-bit SOUND at every crystal of the core.
class Sound12 : public testing::TestWithParam<Case> {};
TEST_P(Sound12, NotesHaveTheirPitchAndLength) { check_sound(GetParam()); }
const Case kCases12[] = {{"16F505", 4},  {"16F505", 8},  {"16F505", 12},
                         {"16F505", 16}, {"16F505", 20}, {"16F505", 24}};
INSTANTIATE_TEST_SUITE_P(Crystals, Sound12, testing::ValuesIn(kCases12), name);

}  // namespace KESTRA_UNITY_ID
}  // namespace
