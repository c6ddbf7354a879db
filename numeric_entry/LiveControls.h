#pragma once

// Inside the library only: the count of live controls behind DllCanUnloadNow.
namespace kelvo::registry {
void controlCreated();
void controlDestroyed();
}  // namespace kelvo::registry
