#pragma once
// An allocator for the programs' large fixed tables of plain numbers: the
// memory comes zeroed from calloc, and an element made without a value is
// left as it is, so a table starts as zeros without its pages being written
// (the system hands out fresh pages zeroed, and maps them when first used).
// A vector with it must keep the size it was made with: elements added
// later without a value are not zeroed.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace lit {

template <typename T>
struct ZeroedAllocator {
  static_assert(std::is_trivial_v<T>, "a zeroed table holds plain values");
  using value_type = T;

  ZeroedAllocator() = default;
  template <typename U>
  explicit ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

  // Made without a value: the zero calloc gave stays.
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace lit
