#include "app/setlist_undo.h"

#include <utility>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "platform/clock.h"
#include "show/show_state.h"

namespace {

bool SameSetlist(const Setlist& a, const Setlist& b) {
  if (a.currentIndex != b.currentIndex || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const SetlistItem& x = a.items[i];
    const SetlistItem& y = b.items[i];
    if (x.regionId != y.regionId || x.isPause != y.isPause || x.autoStart != y.autoStart) return false;
  }
  return true;
}

}  // namespace

void OfferRemovalUndo(AppState& app, const Setlist& before) {
  RemovalUndo& undo = app.ui.removalUndo;
  undo.held = true;
  undo.removedAtMs = platform::TickMs();
  undo.before = before;
  undo.after = app.show.setlist;
}

bool RemovalUndoOffered(const AppState& app, std::uint64_t nowMs) {
  const RemovalUndo& undo = app.ui.removalUndo;
  return undo.held && nowMs >= undo.removedAtMs && nowMs - undo.removedAtMs < kRemovalUndoMs &&
         SameSetlist(undo.after, app.show.setlist);
}

bool RemovalUndoWithdrawn(AppState& app, std::uint64_t nowMs) {
  RemovalUndo& undo = app.ui.removalUndo;
  if (!undo.held || RemovalUndoOffered(app, nowMs)) return false;
  undo = RemovalUndo{};
  return true;
}

std::optional<Setlist> TakeRemovalUndo(AppState& app, std::uint64_t nowMs) {
  if (!RemovalUndoOffered(app, nowMs)) return std::nullopt;
  RemovalUndo& undo = app.ui.removalUndo;
  Setlist before = std::move(undo.before);
  undo = RemovalUndo{};
  return before;
}
