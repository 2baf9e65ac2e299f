// Checks a core's routine order against the rules the library writers
// rely on, from the rows alone: every block named by a relation exists;
// a block that runs into another stands right before it and makes sure it
// is written; a setter requests a block that comes after it; and, for every
// block that a generator may request, writing the order as the writer does
// (pre-pass, setters, each written block's requests) writes every routine
// that the written blocks need.
#pragma once

#include <set>
#include <span>
#include <string>
#include <vector>

#include "library/frame/routine_selection.h"

namespace library_test {

enum class Rows { Complete, Some };

template <class Writer>
class OrderCheck {
 public:
  using Block = kestra::RoutineBlock<Writer>;

  OrderCheck(std::span<const Block> order, Rows rows)
      : order_(order), rows_(rows), prepass_(kestra::Prepass_Requests(order)) {}

  std::vector<std::string> faults() {
    for (size_t i = 0; i < order_.size(); ++i) {
      const Block& b = order_[i];
      if (b.label.empty()) {
        check_setter(i);
        continue;
      }
      for (kestra::Routine r : b.requests) check_known(b, r);
      for (kestra::Routine r : b.requested_with) check_known(b, r);
      check_known(b, b.falls_into);
      check_fall_through(i);
      check_variants(i);
    }
    for (const Block& b : order_)
      if (!b.label.empty() && !b.when.routine.empty())
        for (bool graphic : {false, true})
          for (bool signed_terms : {false, true}) simulate(b, graphic, signed_terms);
    return faults_;
  }

 private:
  using Names = std::set<std::string_view>;

  size_t position(kestra::Routine r) const { return kestra::Order_Position(order_, r); }

  void fault(const std::string& text) {
    for (const auto& f : faults_)
      if (f == text) return;
    faults_.push_back(text);
  }

  void check_known(const Block& b, kestra::Routine r) {
    if (r.empty() || rows_ == Rows::Some || position(r) != kestra::kNotInOrder) return;
    fault(std::string(b.label) + ": no block for " + std::string(r.name()));
  }

  void check_setter(size_t i) {
    const Block& s = order_[i];
    for (kestra::Routine r : s.requests) {
      if (r.empty()) continue;
      const size_t at = position(r);
      if (at != kestra::kNotInOrder && at < i)
        fault("setter for " + std::string(s.when.routine.name()) + " stands after " +
              std::string(r.name()));
    }
  }

  void check_fall_through(size_t i) {
    const Block& b = order_[i];
    if (b.falls_into.empty()) return;
    size_t next = i + 1;
    while (next < order_.size() && order_[next].label.empty() && !order_[next].write) ++next;
    const std::string into(b.falls_into.name());
    if (next == order_.size() || order_[next].when.routine != b.falls_into)
      fault(std::string(b.label) + " runs into " + into + ", which does not follow it");
    if (!kestra::Contains(b.requests, b.falls_into) &&
        !kestra::Contains(b.requested_with, b.falls_into))
      fault(std::string(b.label) + " runs into " + into + " without requesting it");
  }

  // Two blocks of one routine are two forms of it, next to each other.
  void check_variants(size_t i) {
    const Block& b = order_[i];
    if (b.when.routine.empty()) return;
    const size_t first = position(b.when.routine);
    if (first == i) return;
    if (first + 1 != i || b.when.variant == kestra::Variant::Any ||
        order_[first].when.variant == kestra::Variant::Any)
      fault(std::string(b.label) + ": a second block for " + std::string(b.when.routine.name()));
  }

  bool selected(const kestra::BlockSelector& s, const Names& on, bool graphic,
                bool signed_terms) const {
    if (!s.routine.empty() && !on.contains(s.routine.name())) return false;
    switch (s.variant) {
      case kestra::Variant::Any: return true;
      case kestra::Variant::Alphanumeric_Lcd: return !graphic;
      case kestra::Variant::Graphic_Lcd: return graphic;
      case kestra::Variant::Unsigned_Dword_Terms: return !signed_terms;
      case kestra::Variant::Signed_Dword_Terms: return signed_terms;
      case kestra::Variant::Xout_Translate: return true;
    }
    return false;
  }

  // A generator requests `first` and what it requests along with it; the
  // order is then written as the writer writes it, every block as if it
  // were built.
  void simulate(const Block& first, bool graphic, bool signed_terms) {
    Names on;
    std::vector<kestra::Routine> asked{first.when.routine};
    while (!asked.empty()) {
      kestra::Routine r = asked.back();
      asked.pop_back();
      if (!on.insert(r.name()).second) continue;
      const size_t at = position(r);
      if (at == kestra::kNotInOrder) continue;
      for (kestra::Routine w : order_[at].requested_with)
        if (!w.empty()) asked.push_back(w);
    }
    for (bool more = true; more;) {
      more = false;
      for (const auto& [when, r] : prepass_)
        if (selected(when, on, graphic, signed_terms) && on.insert(r.name()).second) more = true;
    }
    Names written;
    std::vector<const Block*> blocks;
    for (const Block& b : order_) {
      if (!selected(b.when, on, graphic, signed_terms)) continue;
      for (kestra::Routine r : b.requests)
        if (!r.empty()) on.insert(r.name());
      if (b.label.empty() || b.when.routine.empty()) continue;
      written.insert(b.when.routine.name());
      blocks.push_back(&b);
    }
    for (const Block* b : blocks) {
      std::vector<kestra::Routine> needs(b->requests.begin(), b->requests.end());
      needs.insert(needs.end(), b->requested_with.begin(), b->requested_with.end());
      needs.push_back(b->falls_into);
      for (kestra::Routine n : needs)
        if (!n.empty() && position(n) != kestra::kNotInOrder && !written.contains(n.name()))
          fault("with " + std::string(first.when.routine.name()) + " requested: " +
                std::string(b->label) + " needs " + std::string(n.name()) +
                ", requested after its place");
    }
  }

  std::span<const Block> order_;
  Rows rows_;
  std::vector<std::pair<kestra::BlockSelector, kestra::Routine>> prepass_;
  std::vector<std::string> faults_;
};

template <class Writer>
std::vector<std::string> Order_Faults(std::span<const kestra::RoutineBlock<Writer>> order,
                                      Rows rows) {
  return OrderCheck<Writer>(order, rows).faults();
}

}  // namespace library_test
