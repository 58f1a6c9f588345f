// Putting back a removed setlist entry: for a while after "×" the setup page offers UNDO (and Ctrl+Z),
// which brings the setlist back as it was before the removal, as long as nothing else changed it since.
#pragma once

#include <cstdint>
#include <optional>

#include "show/setlist.h"

class AppState;

constexpr std::uint64_t kRemovalUndoMs = 10000;

struct RemovalUndo {
  bool held = false;
  std::uint64_t removedAtMs = 0;
  Setlist before;  // the setlist before the removal
  Setlist after;   // and right after it: the undo applies only while the setlist is still this
};

// Remembers a removal that just changed the show's setlist from `before`.
void OfferRemovalUndo(AppState& app, const Setlist& before);
// True while the undo is offered at monotonic `nowMs`: within its time and with the setlist unchanged.
bool RemovalUndoOffered(const AppState& app, std::uint64_t nowMs);
// True (once) when an offer was withdrawn by time or by another change: the page hides its button.
bool RemovalUndoWithdrawn(AppState& app, std::uint64_t nowMs);
// The setlist as it was before the removal, when the undo is offered at `nowMs`; the offer is used up.
std::optional<Setlist> TakeRemovalUndo(AppState& app, std::uint64_t nowMs);
