#pragma once
// A callable held by value, like std::function, that keeps callables of up
// to kCapacity bytes in place. The standard one puts anything larger than
// two pointers, or anything holding an Engine::Ref, on the heap; tweens and
// delayed calls made every few frames (a coin's flight, a hand's blend) hold
// such closures, and this keeps them off the heap. Larger callables still go
// to the heap. An empty std::function or null function pointer given to it
// makes it empty, so callers may test it before calling.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature>
class SmallFunction;

template <class R, class... A>
class SmallFunction<R(A...)> {
 public:
  // Room for three references and a vector: the largest closures the game
  // hands to tweens.
  static constexpr std::size_t kCapacity = 64;

  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SmallFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
  SmallFunction(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
      if (!f) return;
    if constexpr (FitsInPlace<D>()) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &kInPlace<D>;
    } else {
      *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
      ops_ = &kOnHeap<D>;
    }
  }
  SmallFunction(const SmallFunction& other) {
    if (other.ops_) other.ops_->copy(other.storage_, storage_);
    ops_ = other.ops_;
  }
  SmallFunction(SmallFunction&& other) noexcept : ops_(other.ops_) {
    if (ops_) ops_->move(other.storage_, storage_);
    other.ops_ = nullptr;
  }
  SmallFunction& operator=(const SmallFunction& other) {
    if (this != &other) *this = SmallFunction(other);
    return *this;
  }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    ops_ = other.ops_;
    if (ops_) ops_->move(other.storage_, storage_);
    other.ops_ = nullptr;
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(A... args) const { return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<A>(args)...); }

 private:
  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class S>
  struct IsStdFunction<std::function<S>> : std::true_type {};

  struct Ops {
    R (*invoke)(void* storage, A&&... args);
    void (*copy)(const void* from, void* to);
    void (*move)(void* from, void* to) noexcept;  // leaves `from` empty
    void (*destroy)(void* storage) noexcept;
  };

  template <class D>
  static constexpr bool FitsInPlace() {
    return sizeof(D) <= kCapacity && alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  }
  template <class D>
  static D& InPlace(void* storage) {
    return *std::launder(reinterpret_cast<D*>(storage));
  }
  template <class D>
  static D*& OnHeap(void* storage) {
    return *reinterpret_cast<D**>(storage);
  }

  template <class D>
  static constexpr Ops kInPlace{
      [](void* s, A&&... args) -> R { return std::invoke(InPlace<D>(s), std::forward<A>(args)...); },
      [](const void* from, void* to) { ::new (to) D(InPlace<D>(const_cast<void*>(from))); },
      [](void* from, void* to) noexcept {
        ::new (to) D(std::move(InPlace<D>(from)));
        InPlace<D>(from).~D();
      },
      [](void* s) noexcept { InPlace<D>(s).~D(); }};
  template <class D>
  static constexpr Ops kOnHeap{
      [](void* s, A&&... args) -> R { return std::invoke(*OnHeap<D>(s), std::forward<A>(args)...); },
      [](const void* from, void* to) { OnHeap<D>(to) = new D(*OnHeap<D>(const_cast<void*>(from))); },
      [](void* from, void* to) noexcept { OnHeap<D>(to) = OnHeap<D>(from); },
      [](void* s) noexcept { delete OnHeap<D>(s); }};

  void Reset() noexcept {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[kCapacity];
  const Ops* ops_ = nullptr;
};

}  // namespace Engine
