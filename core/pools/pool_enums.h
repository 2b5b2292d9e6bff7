#pragma once
// Pool keys: an enumeration names a container of the PoolsManager (its type
// name) and the pools in it (its value names). Declare such an enumeration as
// usual and list it once with TW_POOL_KEYS in its namespace:
//
//   enum class FX_Hits { Spark = 0, Dust = 1 };
//   TW_POOL_KEYS(FX_Hits, Spark, Dust)
//
// PoolsManager::GetPool(FX_Hits::Dust) is then the pool "Dust" of the
// container asset "FX_Hits".
#include "platform/engine/enum.h"

#include <concepts>
#include <string_view>

namespace Core {

template <class E>
concept PoolKey = Engine::NamedEnum<E> && requires(E e) {
  { TwPoolKeyContainer(e) } -> std::convertible_to<std::string_view>;
};

// The container name of a pool-key enumeration.
template <PoolKey E>
constexpr std::string_view PoolKeyContainer() {
  return TwPoolKeyContainer(E{});
}

}  // namespace Core

#define TW_POOL_KEYS(E, ...) \
  TW_ENUM(E, __VA_ARGS__)    \
  [[maybe_unused]] constexpr std::string_view TwPoolKeyContainer(E) { return #E; }

namespace Core::PoolEnums {

// The super shot's effects, one pool per kill effect (the selected bow skin
// picks the value).
enum class FX_SuperShoot {
  DefaultSuperShootEffect = 0,
  ElectroSuperShootEffect = 1,
  FrostSuperShootEffect = 2,
  PoisonSuperShootEffect = 3,
  CupidSuperShootEffect = 4,
  NanoShootEffectNano = 5,
};
TW_POOL_KEYS(FX_SuperShoot, DefaultSuperShootEffect, ElectroSuperShootEffect, FrostSuperShootEffect,
             PoisonSuperShootEffect, CupidSuperShootEffect, NanoShootEffectNano)

}  // namespace Core::PoolEnums
