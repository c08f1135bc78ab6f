// The directory listing of the portfolio folder, from the cursor.
#pragma once

#include "console/console.h"
#include "platform/disk.h"

namespace sevranto {

// Every file of the folder, sorted, each entry cut to 8.3 and padded, as many
// to a line as fit. Throws Failure("File not found") when there is none.
void showDirectoryListing(Console& con, Disk& disk);

}  // namespace sevranto
