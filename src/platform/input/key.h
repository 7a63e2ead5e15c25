#pragma once
namespace pitfolk {

// The keys the game reads: development keys only.
enum class Key { Space, W, H, Count };

}  // namespace pitfolk
