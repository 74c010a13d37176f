// Work cut into parts that run at once, a thread a part, on the processors the system has.
#pragma once

#include <cstddef>
#include <functional>

namespace wrf {

// The processors this program may run on; asked of the system once, as the
// answer is read from its files each time.
unsigned ProcessorCount();

// Runs `work(part)` for each part in [0, parts): part 0 on the calling thread,
// each other part on a thread of its own, and returns once all have ended.
// The first exception a part threw is thrown again here, after the others ended.
void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& work);

// Writes into each page of the fresh memory [begin, begin + bytes), which
// holds no object yet, from `parts` threads at once. A page's first write
// costs more than filling it (on a virtual machine several times more): this
// spreads that cost over the processors before one thread fills the memory.
void FaultInPages(void* begin, std::size_t bytes, std::size_t parts);

}  // namespace wrf
