// The message boxes shown so far, as the channel's `boxes` command reports them.
#ifndef PM_CONTROL_BOXES_H
#define PM_CONTROL_BOXES_H

#include <string>
#include <vector>

#include "frame/msgbox_record.h"

namespace pm::control {

// The boxes as one line of JSON: the box's window and whether it is still open, owner, parent, title, text,
// id, style, the buttons' texts (mnemonic marks removed) and the answer given.
std::string boxesJson(const std::vector<frame::MessageBoxRecord>& boxes);

}  // namespace pm::control

#endif
