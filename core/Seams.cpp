/*
 * Keeps one process-wide, mutex-guarded list of reset callbacks, added to by Register and run in
 * registration order by ResetSeams.
 */
#include "core/Seams.h"

#include <mutex>
#include <vector>

namespace tavix {

namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::function<void()>> resets;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

namespace seams {
void Register(std::function<void()> reset)
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.resets.push_back(std::move(reset));
}
}  // namespace seams

void ResetSeams()
{
    Registry& r = registry();
    std::vector<std::function<void()>> resets;
    {
        const std::lock_guard<std::mutex> hold(r.lock);
        // Copied so the callbacks run unlocked: one that builds another seam calls Register, which
        // takes this same lock.
        resets = r.resets;
    }
    for (const auto& reset : resets)
        reset();
}

}  // namespace tavix
