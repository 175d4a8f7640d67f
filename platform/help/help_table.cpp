// Help tables from resources and from memory.
#include "help/help_table.h"

#include "resources/resource_table.h"

namespace pm::help {
namespace {

// Tables and subtables longer than this are taken for ones that lack their end.
constexpr std::size_t kMaxEntries = 0xFFFF;

}  // namespace

// The first match wins when an id occurs twice. 0 stands for no panel, so an item listed with
// panel 0 looks the same to callers as one not listed.
USHORT HelpTableWindow::panelOf(USHORT id) const {
  for (const auto& [item, panel] : items) {
    if (item == id) {
      return panel;
    }
  }
  return 0;
}

// The pointer leads into windows, so it holds only until the table is changed or replaced.
const HelpTableWindow* HelpTable::find(USHORT idWindow) const {
  for (const HelpTableWindow& w : windows) {
    if (w.idWindow == idWindow) {
      return &w;
    }
  }
  return nullptr;
}

// 0xFFFF0064 gives id 100, while a bare 0x64 gives nothing. The first test refuses wider values,
// whose upper bits the mask would ignore.
std::optional<USHORT> helpTableResourceId(std::uintptr_t value) {
  if (value > 0xFFFFFFFFU || (value & 0xFFFF0000U) != 0xFFFF0000U) {
    return std::nullopt;
  }
  return static_cast<USHORT>(value & 0xFFFFU);
}

std::optional<HelpTable> loadHelpTable(HMODULE hmod, USHORT id) {
  const res::ResourceEntry* entry = res::findResource(hmod, res::kTypeHelpTable, id);
  if (!entry || !entry->data) {
    return std::nullopt;
  }
  const auto* table = static_cast<const res::HelpTableTemplate*>(entry->data);
  HelpTable out;
  for (ULONG i = 0; i < table->count; ++i) {
    const res::HelpTableEntry& e = table->entries[i];
    HelpTableWindow w{e.idAppWindow, e.idExtPanel, {}};
    const res::ResourceEntry* sub =
        e.idSubTable != 0 ? res::findResource(hmod, res::kTypeHelpSubTable, e.idSubTable) : nullptr;
    // A window whose subtable is absent is still kept, with no items, so its extended help panel
    // can be found.
    if (sub && sub->data) {
      const auto* subTable = static_cast<const res::HelpSubTableTemplate*>(sub->data);
      for (ULONG j = 0; j < subTable->count; ++j) {
        w.items.emplace_back(subTable->items[j].idWindow, subTable->items[j].idPanel);
      }
    }
    out.windows.push_back(std::move(w));
  }
  return out;
}

// The table must not be null and ends at an entry whose idAppWindow is 0. error is written only
// for a bad item size.
std::optional<HelpTable> readHelpTable(const HELPTABLE* table, ULONG* error) {
  HelpTable out;
  for (std::size_t i = 0; i < kMaxEntries && table[i].idAppWindow != 0; ++i) {
    HelpTableWindow w{table[i].idAppWindow, table[i].idExtPanel, {}};
    if (const HELPSUBTABLE* sub = table[i].phstHelpSubTable) {
      const USHORT wordsPerItem = sub[0];
      // The loop below reads an id and a panel from each item, and a size of 0 would never move it
      // forward.
      if (wordsPerItem < 2) {
        *error = HMERR_INVALID_HELPSUBITEM_SIZE;
        return std::nullopt;
      }
      // Words past the first two of an item are skipped: 3, 10, 100, 0, 11, 101, 0, 0 gives 10
      // with panel 100 and 11 with panel 101, then stops at the last 0.
      for (const HELPSUBTABLE* item = sub + 1; w.items.size() < kMaxEntries && item[0] != 0;
           item += wordsPerItem) {
        w.items.emplace_back(item[0], item[1]);
      }
    }
    out.windows.push_back(std::move(w));
  }
  return out;
}

}  // namespace pm::help
