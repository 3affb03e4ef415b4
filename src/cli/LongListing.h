#pragma once
// The long form of "list": one row per item with its sizes, date, colour and flags in aligned
// columns, then the totals.

#include "model/Container.h"

#include <ostream>
#include <vector>

namespace pyxa::cli {

void PrintLongListing(std::ostream& out, const TContainer& container, const std::vector<TTreeNode*>& nodes);

}  // namespace pyxa::cli
