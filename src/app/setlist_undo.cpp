/*
 * Holds a single removal as two copies of the setlist, from before and just after it. The offer
 * stands only while the live setlist still equals the second copy, so putting back the first
 * cannot wipe out a later edit. A new removal replaces the one held.
 */
#include "app/setlist_undo.h"

#include <utility>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "platform/clock.h"
#include "show/show_state.h"

namespace {

bool SameSetlist(const Setlist& a, const Setlist& b) {
  // Moving the current entry counts as a change too, and ends the offer.
  if (a.currentIndex != b.currentIndex || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const SetlistItem& x = a.items[i];
    const SetlistItem& y = b.items[i];
    if (x.regionId != y.regionId || x.isPause != y.isPause || x.autoStart != y.autoStart) return false;
  }
  return true;
}

}  // namespace

void OfferRemovalUndo(const Setlist& before) {
  RemovalUndo& undo = TheInterface().removalUndo;
  undo.held = true;
  undo.removedAtMs = platform::TickMs();
  undo.before = before;
  // Copied from the live setlist, so the removal must already be done when this is called.
  undo.after = TheApp().show.setlist;
}

bool RemovalUndoOffered(std::uint64_t nowMs) {
  const RemovalUndo& undo = TheInterface().removalUndo;
  return undo.held && nowMs >= undo.removedAtMs && nowMs - undo.removedAtMs < kRemovalUndoMs &&
         SameSetlist(undo.after, TheApp().show.setlist);
}

bool RemovalUndoWithdrawn(std::uint64_t nowMs) {
  RemovalUndo& undo = TheInterface().removalUndo;
  if (!undo.held || RemovalUndoOffered(nowMs)) return false;
  undo = RemovalUndo{};
  return true;
}

std::optional<Setlist> TakeRemovalUndo(std::uint64_t nowMs) {
  if (!RemovalUndoOffered(nowMs)) return std::nullopt;
  RemovalUndo& undo = TheInterface().removalUndo;
  Setlist before = std::move(undo.before);
  undo = RemovalUndo{};
  return before;
}
