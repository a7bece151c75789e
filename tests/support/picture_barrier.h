#pragma once

#include "support/barrier.h"
#include "ui/image_box.h"

namespace warmika::test {

// Lets the pictures decoded in the background arrive, without a clock: every
// decode under way ends, then the GUI thread's queue is drained (the results
// reach their boxes, or are dropped for boxes that are gone).
inline void settlePictures()
{
    ImageBox::waitForDecodes();
    drainEvents();
}

} // namespace warmika::test
